#include "Source/Engine/Collision/CollisionCallback.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/StandIn.h"

namespace {
int32_t gPreciseMethod = 0;
}

void CollisionCallback(Ent* first, Ent* second, const vector3*)
{
    StandIn::record("CollisionCallback", (first->getID() << 16) | second->getID());
}

void CollisionPreciseMethodSet(int32_t method) { gPreciseMethod = method; }

int32_t CollisionPreciseMethodGet() { return gPreciseMethod; }
