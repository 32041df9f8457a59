// How far a ring reaches from its centre and the effects it starts when it is born and when it
// dies. This edition has no effect budget: an effect named is always asked for, by its name.
#include "Source/Render/FxGL/FXRing.h"

#include <cmath>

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
    // Its dynamics readied even when the name is empty (creation then refuses).
    HandOn(FXManager::Instance()->ObjectCreateLink(ring().birthSpawnFx.c_str(), BirthDynamics(), self, 0.0f));
}

void Obj::SpawnOnDeath(float dt)
{
    HandOn(FXManager::Instance()->ObjectCreateLink(ring().spawnFx.c_str(), nullptr, self, dt));
}

}  // namespace FXRing
