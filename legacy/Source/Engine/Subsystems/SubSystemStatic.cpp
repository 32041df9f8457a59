#include "Source/Engine/Subsystems/SubSystemStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

SubSystemStatic* SubSystemStatic::Create(const std::string& name, SubSystemStatic* existing)
{
    return staticCreateRecord<SubSystemStatic>(name, existing, &SubSystemStatic::Load,
                                               "SUBSYSTEM ERROR: problem loading the subs file for %s", 0);
}

bool SubSystemStatic::Load(SubSystemStatic* record, const std::string& name)
{
    record->weaponInfo.clear();
    // The definition adds the type's modifier effects again: a reload must not double them.
    record->modifierUIInfo.clear();
    record->modifierApplier.clear();
    return solLoadSubSystem(record, name);
}
