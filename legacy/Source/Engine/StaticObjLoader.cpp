// The legacy definition loaders: a ship's, resource's, dust cloud's or nebula's definition file
// runs in script state 1 with its record published, keeps the file's time stamp and reads the
// type's animation states (a ship's after a run that succeeded, a resource's and a nebula's always,
// a dust cloud's never); a weapon's ".wepn" file runs in state 2. Unlike the current edition's, no loader reads a tags-and-properties file,
// and dust clouds and nebulae have extensions of their own.
#include "Source/Engine/StaticObjLoader.h"

#include <cstdio>

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader_kinds.h"
#include "Source/Engine/StaticObjLoader_steps.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/PlatInterfaces.h"

namespace {

enum class AnimationStates { AfterSuccess, Always, Never };

// The run shared by the four loaders, `T` the kind whose record `slot` publishes (none for
// resources).
template <typename T>
bool LoadDefinition(EntStatic* record, EntType kind, const std::string& name, T** slot, T* published,
                    AnimationStates states)
{
    const std::string path = solDefinitionPath(kind, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    T* const saved = slot != nullptr ? *slot : nullptr;
    if (slot != nullptr)
        *slot = published;
    sctSetState(SCT_ObjectState);
    const bool ran = sctDefinitionRun(path.c_str());
    sctResetState();
    if (slot != nullptr)
        *slot = saved;
    if (states == AnimationStates::Never || (states == AnimationStates::AfterSuccess && !ran))
        return ran;
    if (kind == EntType::Asteroid || kind == EntType::Salvage)
        static_cast<ResourceStatic*>(record)->initialiseResourcingPoints();
    // A type reads its animation states once, for its render model.
    if (record->madStatic == nullptr) {
        const std::string madPath = solFormPath(kind, name, "madState");
        record->setMADStatic(new MadStateStatic(madPath.c_str(), name.c_str(),
                                                record->model != nullptr ? record->model->renderModel : nullptr));
    }
    return ran;
}

}  // namespace

const char* solDefinitionExtension(EntType kind)
{
    static const struct {
        EntType kind;
        const char* extension;
    } kExtensions[] = {
        {EntType::Ship, "ship"},         {EntType::DustCloud, "dustcloud"}, {EntType::Nebula, "nebula"},
        {EntType::Asteroid, "resource"}, {EntType::Salvage, "resource"},    {EntType::Missile, "miss"},
        {EntType::Weapon, "wepn"},       {EntType::SubSystem, "subs"},       {EntType::Cloud, "cloud"},
        {EntType::Pebble, "pebble"},
    };
    for (const auto& entry : kExtensions) {
        if (entry.kind == kind)
            return entry.extension;
    }
    return "";
}

uint32_t solPathTimeStamp(const std::string& aliased)
{
    // The system utilities' time stamp of the real file (the legacy platform's conversion).
    char real[kPathMax + 1];
    std::snprintf(real, sizeof real, "%s", aliased.c_str());
    SysUtilInterface* utilities = SysUtilInterface::i();
    return utilities != nullptr && FilePath::ConvertFromAlias(real, SM_Read)
               ? static_cast<uint32_t>(utilities->getFileTimeStamp(real))
               : 0u;
}

bool solLoadShip(ShipStatic* record, const std::string& name)
{
    return LoadDefinition<ShipStatic>(record, EntType::Ship, name, &gNewShipStatic, record,
                                      AnimationStates::AfterSuccess);
}

bool solLoadResource(ResourceStatic* record, const std::string& name, EntType kind)
{
    // An asteroid's or salvage's definition asks for its record (StartAsteroidConfig,
    // StartSalvageConfig): it is published, else every such definition would index nil.
    if (auto* asteroid = kind == EntType::Asteroid ? dynamic_cast<AsteroidStatic*>(record) : nullptr)
        return LoadDefinition<AsteroidStatic>(record, kind, name, &gNewAsteroidStatic, asteroid, AnimationStates::Always);
    if (auto* salvage = kind == EntType::Salvage ? dynamic_cast<SalvageStatic*>(record) : nullptr)
        return LoadDefinition<SalvageStatic>(record, kind, name, &gNewSalvageStatic, salvage, AnimationStates::Always);
    return LoadDefinition<ResourceStatic>(record, kind, name, nullptr, nullptr, AnimationStates::Always);
}

bool solLoadDustCloud(DustCloudStatic* record, const std::string& name)
{
    return LoadDefinition<DustCloudStatic>(record, EntType::DustCloud, name, &gNewDustCloudStatic, record,
                                           AnimationStates::Never);
}

bool solLoadNebula(NebulaStatic* record, const std::string& name)
{
    return LoadDefinition<NebulaStatic>(record, EntType::Nebula, name, &gNewNebulaStatic, record,
                                        AnimationStates::Always);
}

bool solLoadCloud(CloudStatic* record, const std::string& name)
{
    return LoadDefinition<CloudStatic>(record, EntType::Cloud, name, &gNewCloudStatic, record, AnimationStates::Never);
}

bool solLoadPebble(PebbleStatic* record, const std::string& name)
{
    return LoadDefinition<PebbleStatic>(record, EntType::Pebble, name, &gNewPebbleStatic, record,
                                        AnimationStates::Never);
}

bool solLoadSubSystem(SubSystemStatic* record, const std::string& name)
{
    // As the current edition's: a subsystem's ".subs" file runs in state 1; its animation states
    // are read after a run that succeeded.
    return LoadDefinition<SubSystemStatic>(record, EntType::SubSystem, name, &gNewSubSystemStatic, record,
                                           AnimationStates::AfterSuccess);
}

bool solLoadMissile(MissileStatic* record, const std::string& name)
{
    return LoadDefinition<MissileStatic>(record, EntType::Missile, name, &gNewMissileStatic, record,
                                         AnimationStates::AfterSuccess);
}

bool solLoadWeapon(WeaponStatic* record, const std::string& name)
{
    // The weapon results' own types come with the legacy weapons: nothing is precached here.
    const std::string path = solDefinitionPath(EntType::Weapon, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    WeaponStatic* const saved = gNewWeaponStatic;
    gNewWeaponStatic = record;
    sctSetState(SCT_WeaponState);
    const bool ran = sctDefinitionRun(path.c_str());
    sctResetState();
    gNewWeaponStatic = saved;
    return ran;
}
