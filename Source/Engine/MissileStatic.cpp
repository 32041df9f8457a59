#include "Source/Engine/MissileStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

MissileStatic* MissileStatic::Create(const std::string& name, MissileStatic* existing)
{
    return staticCreateRecord<MissileStatic>(name, existing, &solLoadMissile, "MISSILE ERROR: could not load data for %s",
                                             SCS_PostStaticLoad);
}
