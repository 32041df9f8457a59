#include "Source/Engine/Ent/Pebble/PebbleStatic.h"

#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/StandIn.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

PebbleStatic* PebbleStatic::Create(const std::string& name, PebbleStatic* existing)
{
    return staticCreateRecord<PebbleStatic>(name, existing, &solLoadPebble, "PEBBLE ERROR, could not load data for %s",
                                            SCS_LoadModelFirst | SCS_PostStaticLoad);
}

Pebble* SpawnPebble(const char*, const vector3&)
{
    StandIn::record("SpawnPebble");
    return nullptr;
}
