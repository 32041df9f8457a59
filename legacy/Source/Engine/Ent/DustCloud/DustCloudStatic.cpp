/*
 * Dust-cloud types are made by the shared record creator; this supplies their loader, their error
 * text and the flags that order the loading steps.
 */
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

DustCloudStatic* DustCloudStatic::Create(const std::string& name, DustCloudStatic* existing)
{
    return staticCreateRecord<DustCloudStatic>(name, existing, &solLoadDustCloud,
                                               "DUST CLOUD ERROR: Could not load dust cloud %s",
                                               SCS_LoadModelFirst | SCS_PostStaticLoad);
}
