/*
 * Creates missile type records through the shared static-record helper, with neutral tactics
 * factors.
 */
#include "Source/Engine/MissileStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

MissileStatic::MissileStatic(const std::string& name_) : EntWithMeshStatic(EntType::Missile, name_)
{
    // The class gives this array no initialiser, so without the loop its factors would start
    // indeterminate.
    for (auto& row : tacticsMults)
        row[0] = row[1] = row[2] = 1.0f;
}

MissileStatic* MissileStatic::Create(const std::string& name, MissileStatic* existing)
{
    return staticCreateRecord<MissileStatic>(name, existing, &solLoadMissile, "MISSILE ERROR: could not load data for %s",
                                             SCS_PostStaticLoad);
}
