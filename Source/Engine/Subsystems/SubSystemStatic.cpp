#include "Source/Engine/Subsystems/SubSystemStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

SubSystemStatic::SubSystemStatic(const std::string& name_) : EntWithMeshStatic(EntType::SubSystem, name_)
{
    registerIdentifier();
}

SubSystemStatic::~SubSystemStatic() { releaseIdentifier(); }

SubSystemStatic* SubSystemStatic::Create(const std::string& name, SubSystemStatic* existing)
{
    return staticCreateRecord<SubSystemStatic>(name, existing, &SubSystemStatic::Load,
                                               "SUBSYSTEM ERROR: problem loading the subs file for %s", 0);
}

// Stand-in of the .subs script, which loads the type's model.
bool SubSystemStatic::Load(SubSystemStatic* record, const std::string& name)
{
    return StaticObjLoaderStandIn::RunLoadingModel("SubSystemStatic::Load", record, name);
}
