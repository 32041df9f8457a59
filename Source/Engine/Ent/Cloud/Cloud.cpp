#include "Source/Engine/Ent/Cloud/Cloud.h"

#include "Source/Engine/StandIn.h"

Cloud* Cloud::Spawn(const char*, const vector3&, const vector4&, float, float)
{
    StandIn::record("Cloud::Spawn");
    return nullptr;
}
