#include "Source/Engine/Ent/Nebula/Nebula.h"

#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

NebulaGroupManager* NebulaGroupManager::instance()
{
    static NebulaGroupManager manager;
    return &manager;
}

void NebulaGroupManager::update(float) { StandIn::record("NebulaGroupManager::update"); }

void NebulaGroupManager::applyMultipliersAndAbilities() { StandIn::record("NebulaGroupManager::applyMultipliersAndAbilities"); }

void Nebula::SetAmbientOverride(bool on, const vector4&) { StandIn::record("Nebula::SetAmbientOverride", on ? 1 : 0); }

bool NebulaGroupManager::startup() { return StandIn::succeeds("NebulaGroupManager::startup"); }

bool NebulaGroupManager::shutdown() { return StandIn::succeeds("NebulaGroupManager::shutdown"); }

bool NebulaGroupManager::saveStatics(SaveGameData*, SaveType) { return StandIn::succeeds("NebulaGroupManager::saveStatics"); }

bool NebulaGroupManager::restoreStatics(SaveGameData*) { return StandIn::succeeds("NebulaGroupManager::restoreStatics"); }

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

Nebula* Nebula::Spawn(const char* name, const char* type, const vector3& position, const vector4& colour, float a,
                      float b, int32_t amount, bool flag)
{
    recordCloudSpawn("Nebula::Spawn", name, type, position, vector3::zero, colour, a, b, amount, flag, false);
    return nullptr;
}
