/*
 * Turns definition files into filled static records and registers the script vocabulary those
 * files use. Each loader takes the file's time stamp, points the global slot of its kind at the
 * record through SolPublish, and runs the file with the right script state selected. While the
 * file runs, its start function reads that slot to get the record as a script object, and later
 * calls in the file write into it. Finishing steps such as animation states, resourcing points or
 * the loading of result weapons follow the run, since they work from what the definition has set.
 * solInit has to have run in a state before a definition there can find these functions.
 */
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjLoader_steps.h"

#include <cstdarg>
#include <cstdio>

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Platform/PlatInterfaces.h"
#include "src/Shared/Cross/Debug/Debug.h"


namespace {

// Selects a state for one run and returns to the previous one.
class InState {
public:
    explicit InState(int index) { sctSetState(index); }
    ~InState() { sctResetState(); }
    // A copy would run the destructor a second time and reset the state twice for one selection.
    InState(const InState&) = delete;
    InState& operator=(const InState&) = delete;
};

// Gives the folder alone, without a file name, for loadTagsAndProps: a type "abc" yields
// "data:<type path>\abc". Text beyond kPathMax characters is cut off.
std::string TypeFolder(EntType kind, const std::string& name)
{
    char path[kPathMax + 1];
    std::snprintf(path, sizeof path, "data:%s\\%s", EntTypePath[toIndex(kind)], name.c_str());
    return path;
}

bool RunDefinition(int state, const std::string& path)
{
    // Lives until the function returns, so the run's result is computed before the previous state
    // comes back.
    InState in(state);
    return sctDefinitionRun(path.c_str());
}

// The first record of a model reads the type's animation states.
void MadStateStep(EntWithMeshStatic* record, EntType kind, const std::string& name)
{
    // The states hang on the mesh model, so a record whose mesh model already carries them keeps
    // those. A record without a mesh model goes on to the load below.
    if (record->meshModel != nullptr && record->meshModel->madStates != nullptr)
        return;
    const std::string path = solFormPath(kind, name, "madState");
    // May be null: some loaders come here even when the run failed, and the record then may have
    // no model.
    RenderModel* renderModel = record->model != nullptr ? record->model->renderModel : nullptr;
    std::unique_ptr<MadStateStatic> states(new MadStateStatic(path.c_str(), name.c_str(), renderModel));
    // The unique_ptr owns the states up to this call; release() then gives up ownership, so
    // nothing here deletes what the record was handed.
    record->setMADStatic(states.release());
}

// Loads the weapons that this weapon's hits and misses spawn. The outcome of each Create is
// ignored, so a result weapon that fails to load does not fail the weapon naming it.
void PrecacheWeaponResults(WeaponStatic* record)
{
    // Copies: a nested load must not see the lists change under it.
    std::vector<WeaponStatic::WeaponResult> results = record->hitResults;
    // Hits come first, then misses: two hit results and one miss result make three entries, and a
    // name found in both lists is passed to Create twice.
    results.insert(results.end(), record->missResults.begin(), record->missResults.end());
    for (const WeaponStatic::WeaponResult& result : results) {
        // A result that spawns no weapon has an empty name and must not start a load.
        if (!result.spawnedWeaponName.empty())
            WeaponStatic::Create(result.spawnedWeaponName, nullptr, false);
    }
}

}  // namespace

// Four kinds share the "resource" extension; their files are told apart by the type folder that
// solFormPath puts in front. A new kind with definition files needs a case here, or its path is
// built from the default.
const char* solDefinitionExtension(EntType kind)
{
    switch (kind) {
    case EntType::Ship:
        return "ship";
    case EntType::Missile:
        return "miss";
    case EntType::Weapon:
        return "wepn";
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Nebula:
        return "resource";
    case EntType::Cloud:
        return "cloud";
    case EntType::Pebble:
        return "pebble";
    case EntType::SubSystem:
        return "subs";
    default:
        return "";
    }
}

uint32_t solPathTimeStamp(const std::string& path)
{
    char disk[kPathMax + 1];
    // ConvertFromAlias rewrites the path in place, so it works on a local buffer and the caller's
    // string keeps its alias form.
    std::snprintf(disk, sizeof disk, "%s", path.c_str());
    SysUtilInterface* sysUtil = SysUtilInterface::i();
    if (sysUtil == nullptr || !FilePath::ConvertFromAlias(disk, SM_Read, false))
        return 0;
    // The record field and the callers hold 32 bits, so a wider stamp is narrowed here;
    // comparisons must use stamps narrowed the same way.
    return static_cast<uint32_t>(sysUtil->getFileTimeStamp(disk));
}

// Returns whether the definition ran. A ship without a model is only logged and still counts as
// loaded.
bool solLoadShip(ShipStatic* record, const std::string& name)
{
    record->loadTagsAndProps(TypeFolder(EntType::Ship, name).c_str());
    const std::string path = solDefinitionPath(EntType::Ship, name);
    // Taken before the run, so a file saved again while it is being read leaves the older stamp in
    // the record and the change can still be noticed.
    record->fileTimeStamp = solPathTimeStamp(path);
    bool ran;
    {
        // The inner block ends the publication before the finishing steps: from there on the slot
        // again holds the outer ship's record, or null if there is none.
        SolPublish<ShipStatic> publish(gNewShipStatic, record);
        ran = RunDefinition(SCT_ObjectState, path);
    }
    // The animation states need the render model that the definition loads, so they wait for a
    // successful run.
    if (ran)
        MadStateStep(record, EntType::Ship, name);
    // A definition that ends before its LoadModel (cut at a line end, say) still runs: the type
    // is made and its ships are never drawn, so the type is named now.
    if (ran && record->model == nullptr)
        dbTracefAux("STATIC -- the ship type %s has no model: its definition %s loads none, and its ships are not drawn",
                    name.c_str(), path.c_str());
    return ran;
}

bool solLoadMissile(MissileStatic* record, const std::string& name)
{
    const std::string path = solDefinitionPath(EntType::Missile, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    bool ran;
    {
        SolPublish<MissileStatic> publish(gNewMissileStatic, record);
        // Missile definitions run in the weapon state, unlike the ships and subsystems, which use
        // the object state.
        ran = RunDefinition(SCT_WeaponState, path);
    }
    MadStateStep(record, EntType::Missile, name);
    return ran;
}

bool solLoadWeapon(WeaponStatic* record, const std::string& name)
{
    const std::string path = solDefinitionPath(EntType::Weapon, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    bool ran;
    {
        SolPublish<WeaponStatic> publish(gNewWeaponStatic, record);
        ran = RunDefinition(SCT_WeaponState, path);
    }
    // Runs after the block above has restored gNewWeaponStatic, so each result weapon is loaded as
    // a separate load and not in the middle of this definition.
    PrecacheWeaponResults(record);
    return ran;
}

bool solLoadSubSystem(SubSystemStatic* record, const std::string& name)
{
    const std::string path = solDefinitionPath(EntType::SubSystem, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    bool ran;
    {
        SolPublish<SubSystemStatic> publish(gNewSubSystemStatic, record);
        ran = RunDefinition(SCT_ObjectState, path);
    }
    if (ran)
        MadStateStep(record, EntType::SubSystem, name);
    return ran;
}

// Common part of the asteroid, salvage, dust cloud and nebula loads. It publishes nothing itself
// because each kind has its own typed slot: the caller must hold a SolPublish for the matching
// kind, or the start function in the file gives nil.
bool solLoadResource(ResourceStatic* record, const std::string& name, EntType kind)
{
    record->loadTagsAndProps(TypeFolder(kind, name).c_str());
    const std::string path = solDefinitionPath(kind, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    const bool ran = RunDefinition(SCT_ObjectState, path);
    // Follows the run so that it sees the values the definition has set.
    record->initialiseResourcingPoints();
    MadStateStep(record, kind, name);
    return ran;
}

bool solLoadAsteroid(AsteroidStatic* record, const std::string& name)
{
    // Stays in force through the whole of solLoadResource, including its finishing steps, and ends
    // once the result is known.
    SolPublish<AsteroidStatic> publish(gNewAsteroidStatic, record);
    return solLoadResource(record, name, EntType::Asteroid);
}

bool solLoadSalvage(SalvageStatic* record, const std::string& name)
{
    SolPublish<SalvageStatic> publish(gNewSalvageStatic, record);
    return solLoadResource(record, name, EntType::Salvage);
}

bool solLoadDustCloud(DustCloudStatic* record, const std::string& name)
{
    SolPublish<DustCloudStatic> publish(gNewDustCloudStatic, record);
    return solLoadResource(record, name, EntType::DustCloud);
}

bool solLoadNebula(NebulaStatic* record, const std::string& name)
{
    SolPublish<NebulaStatic> publish(gNewNebulaStatic, record);
    return solLoadResource(record, name, EntType::Nebula);
}

// Clouds have no tags, animation states or other finishing step here: the record is as the
// definition leaves it.
bool solLoadCloud(CloudStatic* record, const std::string& name)
{
    SolPublish<CloudStatic> publish(gNewCloudStatic, record);
    const std::string path = solDefinitionPath(EntType::Cloud, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    return RunDefinition(SCT_ObjectState, path);
}

bool solLoadPebble(PebbleStatic* record, const std::string& name)
{
    SolPublish<PebbleStatic> publish(gNewPebbleStatic, record);
    const std::string path = solDefinitionPath(EntType::Pebble, name);
    record->fileTimeStamp = solPathTimeStamp(path);
    return RunDefinition(SCT_ObjectState, path);
}

void solReloadEntStatic()
{
    WeaponStatic::staticLoadChangedStatics();
    staticLoadChangedStatics();
}

// Works on the state selected at the time, so it has to be called once for each state that runs
// definitions. The order matters: type tags, then classes, then functions, and last the drawing
// functions that override the stubs.
void solInit()
{
    // Every tag is created before the first class, because the class loop below looks its tag up
    // by id. A class added to kClasses needs its id here too.
    static const int32_t kTagOrder[] = {SOL_EntStatic,       SOL_ShipStatic,      SOL_WeaponStatic,    SOL_EntRigidBodyStatic,
                                        SOL_EntPointMassStatic, SOL_ResourceStatic, SOL_AsteroidStatic, SOL_SalvageStatic,
                                        SOL_DustCloudStatic, SOL_CloudStatic,     SOL_PebbleStatic,    SOL_NebulaStatic,
                                        SOL_SubSystemStatic, SOL_EntWithMeshStatic, SOL_MissileStatic};
    for (int32_t id : kTagOrder)
        sctNewTypeTag(id);

    // Each base stands above the classes derived from it, so it exists when they are created:
    // ShipStatic follows EntWithMeshStatic, which follows EntRigidBodyStatic, which follows
    // EntStatic.
    static const struct {
        const char* name;
        const char* base;
        int32_t id;
    } kClasses[] = {
        {"EntStatic", "", SOL_EntStatic},
        {"EntRigidBodyStatic", "EntStatic", SOL_EntRigidBodyStatic},
        {"EntPointMassStatic", "EntStatic", SOL_EntPointMassStatic},
        {"EntWithMeshStatic", "EntRigidBodyStatic", SOL_EntWithMeshStatic},
        {"MissileStatic", "EntWithMeshStatic", SOL_MissileStatic},
        {"ShipStatic", "EntWithMeshStatic", SOL_ShipStatic},
        {"SubSystemStatic", "EntRigidBodyStatic", SOL_SubSystemStatic},
        {"ResourceStatic", "EntRigidBodyStatic", SOL_ResourceStatic},
        {"AsteroidStatic", "ResourceStatic", SOL_AsteroidStatic},
        {"SalvageStatic", "ResourceStatic", SOL_SalvageStatic},
        {"DustCloudStatic", "ResourceStatic", SOL_DustCloudStatic},
        {"CloudStatic", "EntStatic", SOL_CloudStatic},
        {"PebbleStatic", "EntStatic", SOL_PebbleStatic},
        {"NebulaStatic", "ResourceStatic", SOL_NebulaStatic},
        {"WeaponStatic", "", SOL_WeaponStatic},
    };
    for (const auto& cls : kClasses) {
        sctCreateClass(cls.name, cls.base, sctGetTypeTag(cls.id));
        solRegisterClassVars(cls.name);
        // These constants are registered once, together with the class whose attack setting they
        // name.
        if (cls.id == SOL_ResourceStatic) {
            sctRegisterEnum("Unattackable", ResourceStatic::Unattackable);
            sctRegisterEnum("ForceAttack", ResourceStatic::ForceAttack);
            sctRegisterEnum("RegularAttack", ResourceStatic::RegularAttack);
        }
    }

    // The slot and type id are template arguments, so each kind gets a plain Lua C function of its
    // own. The slot is read when the script calls it, which lets one registration serve every
    // later load.
    sctRegister("StartShipConfig", solStartConfig<ShipStatic, gNewShipStatic, SOL_ShipStatic>);
    sctRegister("StartSubSystemConfig", solStartConfig<SubSystemStatic, gNewSubSystemStatic, SOL_SubSystemStatic>);
    sctRegister("StartMissileConfig", solStartConfig<MissileStatic, gNewMissileStatic, SOL_MissileStatic>);
    sctRegister("StartAsteroidConfig", solStartConfig<AsteroidStatic, gNewAsteroidStatic, SOL_AsteroidStatic>);
    sctRegister("StartSalvageConfig", solStartConfig<SalvageStatic, gNewSalvageStatic, SOL_SalvageStatic>);
    sctRegister("StartDustCloudConfig", solStartConfig<DustCloudStatic, gNewDustCloudStatic, SOL_DustCloudStatic>);
    sctRegister("StartCloudConfig", solStartConfig<CloudStatic, gNewCloudStatic, SOL_CloudStatic>);
    sctRegister("StartPebbleConfig", solStartConfig<PebbleStatic, gNewPebbleStatic, SOL_PebbleStatic>);
    sctRegister("StartNebulaConfig", solStartConfig<NebulaStatic, gNewNebulaStatic, SOL_NebulaStatic>);
    sctRegister("LoadPMXFile", solLoadPMXFile);
    sctRegister("LoadModel", solLoadModel);
    sctRegister("LoadSharedModel", solLoadSharedModel);
    solRegisterDataFunctions();
    solRegisterRulesQueries();
    solRegisterWeaponFunctions();
    solRegisterHardPointFunctions();
    solRegisterAbilityFunctions();
    sctRegisterEnum("RF_CAMPAIGN", 0);
    sctRegisterEnum("RF_SKIRMISH", 1);
    sctRegisterEnum("RF_MULTIPLAYER", 2);
    // A second set of ship variables under a key of its own; the loop above creates no class of
    // this name.
    solRegisterClassVars("ShipStatic:late");
    // The ships' engine trail, burn and glow settings are presentation only: without a view they
    // are accepted and ignored, so the same ship scripts load in the simulation alone; the view's
    // functions replace these.
    for (const char* name : {"setEngineTrail", "setEngineBurn", "setEngineGlow"})
        sctRegister(name, [](lua_State*) { return 0; });
    // Must come after the stubs: the later registration of a name wins, so the other order would
    // leave the engine settings ignored even with a view.
    SimHooks::drawing().registerScriptFunctions();
    // Drops whatever the registrations left on the stack. A caller must not keep values of its own
    // there across solInit.
    lua_settop(gpLuaState, 0);
}
