#include "Source/Engine/Ent/Nebula/Nebula.h"

#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

NebulaGroupManager* NebulaGroupManager::instance()
{
    static NebulaGroupManager manager;
    return &manager;
}

// stand-in: qv_players
void NebulaGroupManager::update(float) { StandIn::record("NebulaGroupManager::update"); }

// stand-in: qv_players
void NebulaGroupManager::applyMultipliersAndAbilities() { StandIn::record("NebulaGroupManager::applyMultipliersAndAbilities"); }

// stand-in: qv_players
void Nebula::SetAmbientOverride(bool on, const vector4&) { StandIn::record("Nebula::SetAmbientOverride", on ? 1 : 0); }

// stand-in: qv_players
bool NebulaGroupManager::startup() { return StandIn::succeeds("NebulaGroupManager::startup"); }

// stand-in: qv_players
bool NebulaGroupManager::shutdown() { return StandIn::succeeds("NebulaGroupManager::shutdown"); }

// stand-in: qv_players
bool NebulaGroupManager::saveStatics(SaveGameData*, SaveType) { return StandIn::succeeds("NebulaGroupManager::saveStatics"); }

// stand-in: qv_players
bool NebulaGroupManager::restoreStatics(SaveGameData*) { return StandIn::succeeds("NebulaGroupManager::restoreStatics"); }

// stand-in: qv_players
void Nebula::doCollision(Ent* other) { StandIn::record("Nebula::doCollision", other != nullptr ? other->getID() : 0); }

Nebula* NebulaGroupManager::findNearest(const vector3& point, float& distance) const
{
    Nebula* nearest = nullptr;
    if (universe == nullptr)
        return nullptr;
    Selection& nebulae = universe->getAwakeEntsOfType(EntType::Nebula);
    for (uint32_t i = 0; i < nebulae.count(); ++i) {
        const float d = (nebulae[i]->getPosition() - point).length();
        if (nearest == nullptr || d < distance) {
            nearest = static_cast<Nebula*>(nebulae[i]);
            distance = d;
        }
    }
    return nearest;
}

// stand-in: qv_players
Nebula* Nebula::Spawn(const char* name, const char* type, const vector3& position, const vector4& colour, float a,
                      float b, int32_t amount, bool flag)
{
    recordCloudSpawn("Nebula::Spawn", name, type, position, vector3::zero, colour, a, b, amount, flag, false);
    return nullptr;
}

bool Nebula::latchShip(Ship* ship)
{
    StandIn::record("Nebula::latchShip", getID());
    return harvesterLatch(ship);
}
