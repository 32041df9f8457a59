// How far a ring reaches from its centre (its offset and beam stretch) and the effects it starts
// when it is born and when it dies, within the effect budget.
#include "Source/Render/FxGL/FXRing.h"

namespace FXRing {

float Obj::Reach(float size) const
{
    float reach = (currentOffset * length).length() + size;
    if (ring().beamScale != 0.0f)
        reach += 2.0f * length;
    return reach;
}

void Obj::SetRadius(float radius) { SetCullingRadius(radius); }

void Obj::SpawnOnBirth()
{
    FXManager* manager = FXManager::Instance();
    const FXManager::Type* spawn = manager->TypeGet(ring().birthSpawnFx.c_str(), true);
    if (spawn == nullptr || manager->BudgetForType(spawn, 1) <= 0)
        return;
    FXManager::Dynamics* dynamics = BirthDynamics();
    HandOn(manager->ObjectCreateLink(spawn, dynamics, self, 0.0f));
}

void Obj::SpawnOnDeath(float dt)
{
    FXManager* manager = FXManager::Instance();
    const FXManager::Type* spawn = manager->TypeGet(ring().spawnFx.c_str(), true);
    if (spawn == nullptr || manager->BudgetForType(spawn, 1) <= 0)
        return;
    HandOn(manager->ObjectCreateLink(spawn, nullptr, self, dt));
}

}  // namespace FXRing
