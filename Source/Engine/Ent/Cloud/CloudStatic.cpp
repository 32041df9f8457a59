/*
 * Hands the shared staticCreateRecord what is particular to cloud types: the solLoadCloud loader,
 * the text for a failed load and the load flags.
 */
#include "Source/Engine/Ent/Cloud/CloudStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

CloudStatic* CloudStatic::Create(const std::string& name, CloudStatic* existing)
{
    return staticCreateRecord<CloudStatic>(name, existing, &solLoadCloud,
                                           "CLOUD ERROR: Could not load non deterministic cloud %s",
                                           SCS_LoadModelFirst | SCS_PostStaticLoad);
}
