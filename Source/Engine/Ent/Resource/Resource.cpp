#include "Source/Engine/Ent/Resource/Resource.h"

#include "Source/Engine/StandIn.h"

bool Resource::update(float dt)
{
    StandIn::record("Resource::update", getID());
    Ent::update(dt);
    return true;
}
