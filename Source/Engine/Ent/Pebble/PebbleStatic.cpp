/*
 * Builds a pebble type's record through the shared creation helper, handing it solLoadPebble as
 * loader and flags for the load steps.
 */
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

PebbleStatic* PebbleStatic::Create(const std::string& name, PebbleStatic* existing)
{
    return staticCreateRecord<PebbleStatic>(name, existing, &solLoadPebble, "PEBBLE ERROR, could not load data for %s",
                                            SCS_LoadModelFirst | SCS_PostStaticLoad);
}
