/*
 * Makes or refills a nebula type through the shared record creator, asking for the model first and
 * no post-load step.
 */
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

NebulaStatic* NebulaStatic::Create(const std::string& name, NebulaStatic* existing)
{
    return staticCreateRecord<NebulaStatic>(name, existing, &solLoadNebula, "NEBULA ERROR: could not load data for %s",
                                            SCS_LoadModelFirst);
}
