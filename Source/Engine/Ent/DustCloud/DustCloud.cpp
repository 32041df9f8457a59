#include "Source/Engine/Ent/DustCloud/DustCloud.h"

#include "Source/Engine/StandIn.h"

DustCloudGroupManager* DustCloudGroupManager::instance()
{
    static DustCloudGroupManager manager;
    return &manager;
}

void DustCloudGroupManager::update(float) { StandIn::record("DustCloudGroupManager::update"); }

void DustCloud::SetAmbientOverride(bool on, const vector4&) { StandIn::record("DustCloud::SetAmbientOverride", on ? 1 : 0); }

bool DustCloudGroupManager::startup() { return StandIn::succeeds("DustCloudGroupManager::startup"); }

bool DustCloudGroupManager::shutdown() { return StandIn::succeeds("DustCloudGroupManager::shutdown"); }

bool DustCloudGroupManager::saveStatics(SaveGameData*, SaveType) { return StandIn::succeeds("DustCloudGroupManager::saveStatics"); }

bool DustCloudGroupManager::restoreStatics(SaveGameData*) { return StandIn::succeeds("DustCloudGroupManager::restoreStatics"); }

bool DustCloudGroupManager::recomputeDustCloudGroups() { return StandIn::succeeds("DustCloudGroupManager::recomputeDustCloudGroups"); }

DustCloud* DustCloud::Spawn(const char* name, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float angle, float size, int32_t amount, bool flag1, bool flag2)
{
    recordCloudSpawn("DustCloud::Spawn", name, type, position, velocity, colour, angle, size, amount, flag1, flag2);
    return nullptr;
}

void DustCloud::doCollision(Ent* other) { StandIn::record("DustCloud::doCollision", other != nullptr ? other->getID() : 0); }

void DustCloud::charge(float amount)
{
    StandIn::record("DustCloud::charge", getID());
    m_charged += amount;
}

bool DustCloud::latchShip(Ship* ship)
{
    StandIn::record("DustCloud::latchShip", getID());
    return harvesterLatch(ship);
}
