#include "Source/Engine/Avoidance/AvoidanceCallback.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/StandIn.h"

void AvoidanceCallback(Ent* first, Ent* second, const vector3*)
{
    StandIn::record("AvoidanceCallback", (first->getID() << 16) | second->getID());
}
