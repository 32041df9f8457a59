/*
 * Makes the static record of a subsystem type and fills it from its script. Create hands Load to
 * the shared record creation as a callback, and Load empties the record's lists before the script
 * runs. The constructor registers the record's identifier and the destructor releases it, so the
 * two must stay paired.
 */
#include "Source/Engine/Subsystems/SubSystemStatic.h"

#include <cctype>

#include "Source/Engine/EntStaticCreate.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Engine/StaticObjLoader.h"

SubSystemStatic::SubSystemStatic(const std::string& name_) : EntWithMeshStatic(EntType::SubSystem, name_)
{
    registerIdentifier();
}

SubSystemStatic::~SubSystemStatic() { releaseIdentifier(); }

int32_t getSubSystemTypeFromString(const char* value, const char* recordName)
{
    std::string upper = value != nullptr ? value : "";
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "WEAPON")
        return SubSystemStatic::SST_Weapon;
    if (upper == "SYSTEM")
        return SubSystemStatic::SST_System;
    if (upper == "HIDDEN")
        return SubSystemStatic::SST_Hidden;
    // An unknown name gives SST_None, not the SST_Hidden that a new record starts with.
    dbFatalfAux("Unknown Subsystem type '%s' on ship/subsystem '%s'", value != nullptr ? value : "",
                recordName != nullptr ? recordName : "");
    return SubSystemStatic::SST_None;
}

SubSystemStatic* SubSystemStatic::Create(const std::string& name, SubSystemStatic* existing)
{
    return staticCreateRecord<SubSystemStatic>(name, existing, &SubSystemStatic::Load,
                                               "SUBSYSTEM ERROR: problem loading the subs file for %s", 0);
}

bool SubSystemStatic::Load(SubSystemStatic* record, const std::string& name)
{
    // A reload must not add to the last load's weapons and modifiers.
    record->weaponInfo.clear();
    // Only the containers are emptied here; Load itself resets no plain field, such as
    // costToBuild.
    record->modifierUIInfo.clear();
    record->modifierApplier.clear();
    return solLoadSubSystem(record, name);
}
