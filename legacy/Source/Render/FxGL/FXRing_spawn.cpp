// How far a ring reaches from its centre and the effects it starts when it is born and when it
// dies. This edition has no effect budget: an effect named is always asked for, by its name.
#include "Source/Render/FxGL/FXRing.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/FxGL/MathHelp.h"

namespace FXRing {

// A billboard reaches no further than its radius.
float Obj::Reach(float size) const
{
    return ring().billboard ? 0.0f : std::fabs((currentOffset * length).length()) + size;
}

// The ring is culled and collides by one radius.
void Obj::SetRadius(float radius)
{
    SetCullingRadius(radius);
    SetCollisionRadius(radius);
}

void Obj::SpawnOnBirth()
{
    FXManager* manager = FXManager::Instance();
    // The local dynamics keep the child with its parent.
    FXManager::Dynamics* dynamics = manager->DynamicsGet(6);
    if (dynamics != nullptr) {
        dynamics->InitialVelocity(vector3(0.0f, 0.0f, 0.0f));
        dynamics->InitialPosition(MathHelp::GetTranslation(transform));
        dynamics->InitialDrag(1.0f);
    }
    HandOn(manager->ObjectCreateLink(ring().birthSpawnFx.c_str(), dynamics, self, 0.0f));
}

void Obj::SpawnOnDeath(float dt)
{
    HandOn(FXManager::Instance()->ObjectCreateLink(ring().spawnFx.c_str(), nullptr, self, dt));
}

}  // namespace FXRing
