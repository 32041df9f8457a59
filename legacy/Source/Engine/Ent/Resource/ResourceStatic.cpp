#include "Source/Engine/Ent/Resource/ResourceStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

AsteroidStatic* AsteroidStatic::Create(const std::string& name, AsteroidStatic* found)
{
    return staticCreateRecord<AsteroidStatic>(
        name, found,
        [](AsteroidStatic* record, const std::string& type) { return solLoadResource(record, type, EntType::Asteroid); },
        "ASTEROID ERROR: Could not load asteroid %s", SCS_LoadModelFirst | SCS_PostStaticLoad);
}

SalvageStatic* SalvageStatic::Create(const std::string& name, SalvageStatic* found)
{
    return staticCreateRecord<SalvageStatic>(
        name, found,
        [](SalvageStatic* record, const std::string& type) { return solLoadResource(record, type, EntType::Salvage); },
        "SALVAGE ERROR: Could not load salvage %s", SCS_LoadModelFirst | SCS_PostStaticLoad);
}
