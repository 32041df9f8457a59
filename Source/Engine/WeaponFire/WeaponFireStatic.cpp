/*
 * Fills the record of a weapon-fire type from its script file, which is used twice: run once in
 * the weapon-fire script state, then loaded as a configuration whose keys are read kind by kind.
 * Create passes LoadWeaponFire to the shared record maker as the loader. SetEffect and SetSound
 * store the names and also load the assets ahead of use. A key the file lacks leaves the record's
 * value as it was.
 */
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"

#include <cstdio>

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/StaticObjLoader_steps.h"
#include "Source/FileIO/FilePath.h"
#include "Source/SoundManager/PatchID.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// This table and the four below are indexed by EffectTypes, so their order must follow that enum.
// Kind 2, FX_Hit, reads hitfx, hit_sfx, hit_dscl, hit_clamp and hit_sm.
const char* const kEffectKeys[WeaponFireStatic::FX_Count] = {"firefx",  "bulletfx",      "hitfx",        "anticipatefx",
                                                             "missfx",  "nopenetratefx", "blowthroughfx"};
const char* const kSoundKeys[WeaponFireStatic::FX_Count] = {"fire_sfx", "bullet_sfx",      "hit_sfx",        "anticipate_sfx",
                                                            "miss_sfx", "nopenetrate_sfx", "blowthrough_sfx"};
// The fire effect has no detail value, clamp or far mode.
const char* const kDsclKeys[WeaponFireStatic::FX_Count] = {nullptr,     "bullet_dscl",      "hit_dscl",        "anticipate_dscl",
                                                           "miss_dscl", "nopenetrate_dscl", "blowthrough_dscl"};
const char* const kClampKeys[WeaponFireStatic::FX_Count] = {nullptr,      "bullet_clamp",      "hit_clamp",        "anticipate_clamp",
                                                            "miss_clamp", "nopenetrate_clamp", "blowthrough_clamp"};
const char* const kFarKeys[WeaponFireStatic::FX_Count] = {nullptr,   "bullet_sm",      "hit_sm",        "anticipate_sm",
                                                          "miss_sm", "nopenetrate_sm", "blowthrough_sm"};

}  // namespace

WeaponFireStatic::WeaponFireStatic(const std::string& name) : EntStatic(EntType::WeaponFire, name)
{
    for (auto& clamp : m_clamp) {
        clamp[0] = 0.0f;
        // The largest finite float, so the default clamp sets no practical upper limit.
        clamp[1] = 3.4028235e38f;
    }
    // Every weapon-fire object's area sphere.
    boundingSphere.Radius = 5.0f;
}

WeaponFireStatic* WeaponFireStatic::Create(const std::string& name, WeaponFireStatic* existing)
{
    return staticCreateRecord<WeaponFireStatic>(name, existing, &WeaponFireStatic::LoadWeaponFire,
                                                "WEAPON FIRE ERROR: Could not load weapon fire %s", 0);
}

std::string WeaponFireStatic::path(const std::string& name)
{
    // A type named laser gives data:Scripts\WeaponFire\laser\laser.wf, the name serving as both
    // folder and file. Text beyond kPathMax characters is cut off.
    char text[kPathMax + 1];
    std::snprintf(text, sizeof text, "data:%s\\%s\\%s.wf", "Scripts\\WeaponFire", name.c_str(), name.c_str());
    return text;
}

bool WeaponFireStatic::LoadWeaponFire(WeaponFireStatic* record, const std::string& name)
{
    const std::string file = path(name);
    record->fileTimeStamp = solPathTimeStamp(file);
    // The file runs once in the weapon-fire script state (its functions may register things),
    // then its values are read. A file that does not run is reported (naming it) and left out
    // whole: its values are not half read.
    sctSetState(SCT_WeaponFireState);
    bool missing = false;
    const bool ran = sctDefinitionRun(file.c_str(), &missing);
    // Reset before the result is looked at, so a failed run does not leave the weapon-fire state
    // selected.
    sctResetState();
    // Only a file that exists but fails to run stops here. A missing one goes on to LoadFile,
    // whose failure is traced with the path.
    if (!ran && !missing)
        return false;
    LuaConfig config("WeaponFire");
    if (!config.LoadFile(file.c_str())) {
        dbTracefAux("Weapon fire file %s could not be read", file.c_str());
        return false;
    }
    for (int32_t kind = 0; kind < FX_Count; ++kind) {
        std::string value;
        if (config.GetString(kEffectKeys[kind], value))
            record->SetEffect(value, kind);
        // Emptied so that the effect's name cannot linger when the sound key is read.
        value.clear();
        if (config.GetString(kSoundKeys[kind], value))
            record->SetSound(value, kind);
        if (kDsclKeys[kind] != nullptr)
            config.GetFloat(kDsclKeys[kind], record->m_dscl[kind]);
        if (kClampKeys[kind] != nullptr) {
            float clamp[2];
            // Read into a local pair first, so a list that does not yield both numbers leaves the
            // record's clamp untouched.
            if (config.GetFloatArray(kClampKeys[kind], clamp, 2) == 2) {
                record->m_clamp[kind][0] = clamp[0];
                record->m_clamp[kind][1] = clamp[1];
            }
        }
        if (kFarKeys[kind] != nullptr)
            config.GetBool(kFarKeys[kind], record->m_farMode[kind]);
    }
    config.GetString("deathtype", record->deathType);
    config.GetString("scartype", record->scarType);
    // Done after the key is read and even when it is absent, so the default scar type gets loaded
    // too.
    SimHooks::visuals().loadScarType(record->scarType.c_str());
    return true;
}

void WeaponFireStatic::SetEffect(const std::string& name, int32_t kind)
{
    // An empty name is stored and so clears the effect, but is not precached. SetSound differs: it
    // ignores an empty name and keeps the earlier sound.
    m_fx[kind] = name;
    if (!name.empty())
        SimHooks::effects().precache(name.c_str());
}

// The sound patch is loaded once here so that the engine has it cached when the weapon fires.
void WeaponFireStatic::SetSound(const std::string& name, int32_t kind)
{
    if (name.empty())
        return;
    m_sound[kind] = "data:sound/sfx/etg/" + name;
    PatchID patch;
    patch.Load(m_sound[kind].c_str());
}
