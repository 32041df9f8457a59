/*
 * Keeps the shared static records of the game's object types, one per type and name, and answers
 * questions about their families, supply, detail levels and accuracy. staticGet is the main way
 * in: it builds a key from type and name, looks in one map, and makes or refills the record
 * through CreateByType. Ship and subsystem records can also be reached by identifier through
 * Qv2Identify, whose table staticInit brings back into step with the map. The map, the list of
 * displaced records and the single walk position are shared by all the registry functions. Records
 * stay owned by the registry, and staticClose frees those that remain.
 */
#include "Source/Engine/EntStatic.h"

#include "Source/Engine/EntStaticLoad.h"

#include <algorithm>
#include <strings.h>

#include <string>

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticMisses.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Indexed by toIndex(type), so the order must follow the enum. Each entry is both the data folder
// of a type and the first part of its registry keys; changing one changes both.
const char* const EntTypePath[NUMBER_EntTypes] = {
    "Ship",      "Scripts\\WeaponFire", "Volume",         "Resource\\Asteroid", "Resource\\Salvage",
    "Resource\\DustCloud", "Formation", "Missile",        "Weapon",             "SubSystem",
    "Resource\\Nebula",    "DefenseField", "Waypoint",    "Pebble",             "Cloud",
};

bool gbForceLOD = false;
uint32_t gForcedLOD = 0;

namespace {

typedef stdext::MSVC2012::hash_map<std::string, EntStatic*> StaticMap;

StaticMap& nameToStaticInfoMap()
{
    // Built on first use, so the map is ready even if another file asks for a record during its
    // own static initialisation.
    static StaticMap map;
    return map;
}

// Records displaced from their entry by a record of another kind under the same key: someone may
// still point at them, so they live until staticClose.
std::vector<EntStatic*>& displacedStatics()
{
    static std::vector<EntStatic*> records;
    return records;
}

// One position serves the whole program, so two walks cannot run at once. It points into the map,
// which is why staticClose ends the walk as well.
StaticMap::iterator findNextIterator;
bool findNextStarted = false;

// Kinds whose names are looked up without regard to case. staticKey and staticGet must both ask
// here, or they would build different keys for one record.
bool FoldsName(EntType type) { return type == EntType::Ship || type == EntType::SubSystem; }

std::string UpperCased(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        // Touches ASCII letters alone, so keys do not depend on the locale.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

const char* TypePath(EntType type)
{
    const int32_t index = toIndex(type);
    // An index outside the table gives an empty path instead of reading past the array.
    return index >= 0 && index < NUMBER_EntTypes ? EntTypePath[index] : "";
}

// Joins the parts without folding case; callers that need folding do it first.
std::string RawKey(EntType type, const std::string& name) { return std::string(TypePath(type)) + "\\" + name; }

uint32_t CurrentRulesSym()
{
    const GameSettings* settings = GameSettings::Instance();
    // Without settings the result is 0, which differs from any non-zero rulesDependency, so
    // staticGet then remakes every rules-bound record it is asked for.
    return settings != nullptr ? settings->getRulesSym() : 0;
}

const Family* FamilyOf(FamilyListMgr::ListKind list, int32_t index)
{
    return FamilyListMgr::instance()->getList(list).GetFamily(index);
}

// Every file matching `pattern` ("...\*.lua"), as a full path, in the listing's order.
template <class Each>
void ForEachFile(const std::string& folder, const char* leaf, Each each)
{
    const std::string pattern = folder + "\\" + leaf + "\\*.lua";
    FilePath::FindState state;
    char found[kPathMax + 1];
    // FindFirst and FindNext yield bare file names, so the folder is put back in front before each
    // one is handed on.
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more; more = FilePath::FindNext(found, &state))
        each(folder + "\\" + leaf + "\\" + found);
}

void HELP_LoadTags(EntStatic* record, LuaConfig& config)
{
    std::string tags;
    std::string tagSets;
    config.GetString("Tags", tags);
    config.GetString("TagSets", tagSets);
    if (tags.empty() && tagSets.empty())
        return;
    // The set is made by the first script that names a tag. A record without tags keeps a null
    // pointer, and later scripts add to the same set.
    if (record->tags == nullptr)
        record->tags = TagManager::TagSetCreate(nullptr);
    TagManager::TagSetAddTags(record->tags, tags.c_str());
    TagManager::TagSetAddNamedTags(record->tags, tagSets.c_str());
}

void HELP_LoadProps(EntStatic* record, LuaConfig& config)
{
    // Numbers and strings have separate priorities, each 1.0 unless the script sets its own.
    float priority = 1.0f;
    config.GetFloat("Number_Properties_Priority", priority, 1.0f);
    PropManager::NumPropsLoadTable(record->numberProperties, config, "Number_Properties", priority);
    config.GetFloat("String_Properties_Priority", priority, 1.0f);
    PropManager::StrPropsLoadTable(record->stringProperties, config, "String_Properties", priority);
}

// The tag and property scripts of one folder.
void LoadTagsAndPropsOf(EntStatic* record, const std::string& folder)
{
    // Each script gets its own LuaConfig, so values from one file cannot be read as another's. A
    // file that fails to load is passed over and the rest still count.
    ForEachFile(folder, "Tags", [record](const std::string& path) {
        LuaConfig config("Tags");
        if (config.LoadFile(path.c_str()))
            HELP_LoadTags(record, config);
    });
    ForEachFile(folder, "Props", [record](const std::string& path) {
        LuaConfig config("Props");
        if (config.LoadFile(path.c_str()))
            HELP_LoadProps(record, config);
    });
}

// Makes or refills the record of a kind (step 5 of staticGet); `old` is the record being refilled.
EntStatic* CreateByType(EntType type, const std::string& name, const std::string& tempname, EntStatic* old)
{
    // The static_casts below rely on `old` being null or of exactly this type; staticGet checks
    // the type before it passes a record on.
    switch (type) {
    case EntType::Ship:
        return ShipStatic::Create(tempname, static_cast<ShipStatic*>(old));
    case EntType::SubSystem:
        return SubSystemStatic::Create(tempname, static_cast<SubSystemStatic*>(old));
    case EntType::WeaponFire: {
        EntStatic* record = WeaponFireStatic::Create(name, static_cast<WeaponFireStatic*>(old));
        if (record != nullptr)
            record->LoadModel("");
        return record;
    }
    case EntType::Asteroid:
        return AsteroidStatic::Create(name, static_cast<AsteroidStatic*>(old));
    case EntType::Salvage:
        return SalvageStatic::Create(name, static_cast<SalvageStatic*>(old));
    case EntType::DustCloud:
        return DustCloudStatic::Create(name, static_cast<DustCloudStatic*>(old));
    case EntType::Missile:
        return MissileStatic::Create(name, static_cast<MissileStatic*>(old));
    case EntType::Nebula:
        return NebulaStatic::Create(name, static_cast<NebulaStatic*>(old));
    case EntType::Pebble:
        return PebbleStatic::Create(name, static_cast<PebbleStatic*>(old));
    case EntType::Cloud:
        return CloudStatic::Create(name, static_cast<CloudStatic*>(old));
    case EntType::Formation:
        // A formation has nothing to read again, so a reload hands back the same record.
        return old != nullptr ? old : EntRigidBodyStatic::Create(name, type);
    default: {
        EntStatic* record = old;
        // An existing record is kept and just has its model loaded again. The waypoint radius of
        // 400 is set on creation alone, so a reload does not reset it.
        if (record == nullptr) {
            record = EntStatic::Create(name, type);
            if (type == EntType::Waypoint)
                record->boundingSphere.Radius = 400.0f;
        }
        record->LoadModel("");
        return record;
    }
    }
}

}  // namespace

// Records -------------------------------------------------------------------------------------

EntStatic::EntStatic(EntType type_, const std::string& name_)
    : definitionName(name_), type(type_), name(name_), nameIdentifier(GFX_identGenStr(name_.c_str(), true))
{
}

EntStatic::~EntStatic()
{
    // The record owns its property and tag sets; they go with it.
    PropManager::NumPropsDestroy(numberProperties);
    PropManager::StrPropsDestroy(stringProperties);
    TagManager::TagSetDestroy(tags);
    DeleteLoadingEnv();
}

EntStatic* EntStatic::Create(const std::string& name, EntType type) { return new EntStatic(type, name); }

EntRigidBodyStatic* EntRigidBodyStatic::Create(const std::string& name, EntType type)
{
    return new EntRigidBodyStatic(type, name);
}

bool EntStatic::HasMeshKind(EntType kind)
{
    switch (kind) {
    case EntType::Ship:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Missile:
    case EntType::SubSystem:
    case EntType::Nebula:
    case EntType::Pebble:
    case EntType::Cloud:
        return true;
    default:
        return false;
    }
}

void EntStatic::registerIdentifier() { identifier = Qv2Identify::CreateEntEntry(name.c_str(), this); }

void EntStatic::releaseIdentifier()
{
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    // The entry is emptied just when it still leads to this record. If another record has since
    // been registered under the same identifier, it stays.
    for (uint32_t id : ids) {
        if (id == identifier && Qv2Identify::GetStatic(id) == this)
            Qv2Identify::CreateEntEntry(name.c_str(), nullptr);
    }
}

void EntStatic::postStaticLoad()
{
    // With both scar budgets at zero the model's decal reference meshes are released.
    if (battleScarBudgetLow == 0 && battleScarBudetNext == 0 && model != nullptr && model->hierarchy != nullptr)
        model->hierarchy->releaseDecalRefMeshes();
}

uint32_t EntStatic::computeLOD(float distance, uint32_t current) const
{
    // Without thresholds there is a single level, and even a forced level is ignored.
    if (upLOD.empty())
        return 0;
    uint32_t level = current;
    uint32_t count = 0;
    // Counts the thresholds already reached and stops at the first one beyond the distance, so
    // upLOD must be in ascending order.
    while (count < upLOD.size() && upLOD[count] <= distance)
        ++count;
    // Going up needs upLOD, coming back needs the distance to fall below downLOD, which prevents
    // flicker at a border. With upLOD {100} and downLOD {80}, an object at level 1 stays there at
    // distance 90 and returns to level 0 at 70.
    if (count > current)
        level = count;
    else if (count < current && count < downLOD.size() && downLOD[count] > distance)
        level = count;
    // gForcedLOD counts from one: 3 forces level 2, while 0 and 1 both force level 0.
    if (gbForceLOD)
        level = gForcedLOD > 0 ? gForcedLOD - 1 : 0;
    return level;
}

float EntStatic::getEntDieTime(const char* deathName) const
{
    // Both a null name and a name without its own entry give the general die time.
    if (deathName == nullptr)
        return entDieTime;
    const auto it = specialDieTimes.find(deathName);
    return it != specialDieTimes.end() ? it->second : entDieTime;
}

void EntStatic::loadTagsAndProps(const char* folder)
{
    // The old sets are dropped first, so calling this again replaces the values instead of piling
    // them up.
    PropManager::NumPropsDestroy(numberProperties);
    PropManager::StrPropsDestroy(stringProperties);
    TagManager::TagSetDestroy(tags);
    numberProperties = PropManager::NumPropsCreate(nullptr);
    stringProperties = PropManager::StrPropsCreate(nullptr);
    tags = nullptr;
    const std::string base = folder != nullptr ? folder : "";
    LoadTagsAndPropsOf(this, base);
    const GameSettings* settings = GameSettings::Instance();
    const std::string paths = settings != nullptr ? settings->getRulesPaths() : std::string();
    // The base folder is read before the rules folders, which are subfolders of it: entry "X"
    // reads base\X\Tags and base\X\Props.
    forEachRulesPath(paths, [&](const std::string& entry) { LoadTagsAndPropsOf(this, base + "\\" + entry); });
}

// Families and supply ---------------------------------------------------------------------------

int32_t EntStatic::GetAttackFamilyIndex() const
{
    // A missing family is reported on every call, but -1 is still returned, so the caller has to
    // cope with it.
    if (AttackFamily == -1)
        dbTracefAux("Could not find an attack family for ship name %s!\r\nCheck spelling and capitalisation in the level "
                    "file",
                    name.c_str());
    return AttackFamily;
}

// Falls back to the attack family when none is set. It reads the field directly, so a missing
// attack family is not reported here.
int32_t EntStatic::GetCombatFamilyIndex() const { return CombatFamily >= 0 ? CombatFamily : AttackFamily; }

const Family* EntStatic::GetAttackFamily() const { return FamilyOf(FamilyListMgr::Attack, AttackFamily); }
const Family* EntStatic::GetAvoidanceFamily() const { return FamilyOf(FamilyListMgr::Avoidance, AvoidanceFamily); }
const Family* EntStatic::GetCollisionFamily() const { return FamilyOf(FamilyListMgr::Collision, CollisionFamily); }
const Family* EntStatic::GetCollisionDamageFamily() const
{
    return FamilyOf(FamilyListMgr::CollisionDamage, CollisionDamageFamily);
}
const Family* EntStatic::GetBuildFamily() const { return FamilyOf(FamilyListMgr::Build, BuildFamily); }
const Family* EntStatic::GetDockFamily() const { return FamilyOf(FamilyListMgr::Dock, DockFamily); }
const Family* EntStatic::GetAutoFormationFamily() const
{
    return FamilyOf(FamilyListMgr::AutoFormation, AutoFormationFamily);
}
const Family* EntStatic::GetDisplayFamily() const { return FamilyOf(FamilyListMgr::Display, DisplayFamily); }
const Family* EntStatic::GetArmourFamily() const { return FamilyOf(FamilyListMgr::Armour, ArmourFamily); }

bool EntStatic::HasSupplyFamily(const char* family) const
{
    if (family == nullptr)
        return false;
    // The supply loops stop at eight pairs whatever supplyCount says, which bounds the reads of
    // the arrays.
    for (int32_t i = 0; i < supplyCount && i < 8; ++i) {
        // A pair with a zero or negative value does not make the object a member of that family.
        if (supplyValues[i] <= 0.0f)
            continue;
        const Family* supply = FamilyOf(FamilyListMgr::UnitCaps, supplyFamilies[i]);
        if (supply != nullptr && strcasecmp(supply->name.c_str(), family) == 0)
            return true;
    }
    return false;
}

float EntStatic::GetSupplyValue(int family) const
{
    // If a family is listed twice, the first pair decides; a family that is not listed gives 0.
    for (int32_t i = 0; i < supplyCount && i < 8; ++i) {
        if (supplyFamilies[i] == family)
            return supplyValues[i];
    }
    return 0.0f;
}

// `available` is indexed by family number, so it must reach the highest family this record uses.
// The amounts are tested against fixed marks, not against the record's own values.
bool EntStatic::AllowSupplyValues(const float* available) const
{
    bool counted = false;
    for (int32_t i = 0; i < supplyCount && i < 8; ++i) {
        if (supplyValues[i] <= 0.0f)
            continue;
        const float amount = available[supplyFamilies[i]];
        // An amount of -1 or less takes the family out of the decision. If this happens to every
        // pair, `counted` stays false and so does the answer.
        if (amount <= -1.0f)
            continue;
        // One exhausted family refuses the whole object. With pairs in families 1 and 3, amounts
        // of -1 and 4 allow it, while 5 and 0 do not.
        if (amount == 0.0f)
            return false;
        counted = true;
    }
    return counted;
}

// Adds to what `totals` already holds, indexed by family number, so the caller clears it before
// the first record.
void EntStatic::AccumSupplyValues(float* totals) const
{
    for (int32_t i = 0; i < supplyCount && i < 8; ++i) {
        if (supplyValues[i] > 0.0f)
            totals[supplyFamilies[i]] += supplyValues[i];
    }
}

// Here `totals` runs parallel to `families` instead of being indexed by family number. Both family
// lists are walked once side by side, so both must be in ascending order.
void EntStatic::AccumSupplyValues(const int* families, float* totals, int count) const
{
    int32_t pair = 0;
    for (int slot = 0; slot < count && pair < supplyCount && pair < 8; ++slot) {
        // Skips pairs whose family was not asked for. With pairs for families 2 and 5 and a
        // request for 1, 2, 5, slot 0 gets nothing, slot 1 gets the first value and slot 2 the
        // second.
        while (pair < supplyCount && pair < 8 && supplyFamilies[pair] < families[slot])
            ++pair;
        if (pair < supplyCount && pair < 8 && supplyFamilies[pair] == families[slot])
            totals[slot] += supplyValues[pair];
    }
}

int32_t EntStatic::convertStringToSMRepresentation(const std::string& text)
{
    static const char* const kNames[] = {"Invisible", "Mesh", "SoftDot", "HardDot", "FOWDot"};
    // The position in the list is the result, so the order of the names matters. The comparison is
    // case-sensitive: "Mesh" gives 1, "mesh" is invalid.
    for (int32_t i = 0; i < 5; ++i) {
        if (text == kNames[i])
            return i;
    }
    // Should the report return, the text is treated as 3, the HardDot entry.
    dbFatalfAux("Invalid SMRepresentation '%s'", text.c_str());
    return 3;
}

// Mesh kinds ----------------------------------------------------------------------------------

EntWithMeshStatic::EntWithMeshStatic(EntType type_, const std::string& name_) : EntRigidBodyStatic(type_, name_)
{
    pixelSize = 1.0f;
}

EntWithMeshStatic::~EntWithMeshStatic()
{
    DeleteLoadingPair();
    // Properties over the shader channels do not own their bytes.
    if (namedDataList != nullptr) {
        // Addresses inside this object's own shaderChannels array are cleared before the set is
        // destroyed, so that it is not left holding memory it does not own.
        for (namedData* value : *namedDataList) {
            const char* data = static_cast<const char*>(value->data);
            const char* first = reinterpret_cast<const char*>(shaderChannels);
            if (data >= first && data < first + sizeof shaderChannels)
                value->data = nullptr;
        }
    }
    GFX_namedDataSetDestroy(namedDataList);
}

void EntWithMeshStatic::postStaticLoad()
{
    EntStatic::postStaticLoad();
    // These three checks just write a trace; the values are kept as loaded, and equal times pass
    // silently.
    if (thrusterBrakeTime > thrusterAccelTime)
        dbTracefAux("Error in Ship/Missile:'%s': The Thruster brake time needs to be smaller than the acceleration time!",
                    name.c_str());
    if (mainEngineBrakeTime > mainEngineAccelTime)
        dbTracefAux("Error in Ship/Missile:'%s': The mainEngine brake time needs to be smaller than the acceleration "
                    "time!",
                    name.c_str());
    if (rotationBrakeTime > rotationAccelTime)
        dbTracefAux("Error in Ship/Missile:'%s': The Rotation brake time needs to be smaller than the acceleration time!",
                    name.c_str());
    loadOrientation("LatchOrientation", latchOrientation, latchPosition);
    loadOrientation("SalvageOrientation", salvageOrientation, salvagePosition);
    if (namedDataList != nullptr)
        GFX_namedDataSetSort(namedDataList);
}

float EntWithMeshStatic::calcSpeedvsAccuracy(float speed) const
{
    // At most eight points are used. Without any, accuracy is unchanged at 1.0.
    const int32_t count = speedVsAccuracyCount < 8 ? speedVsAccuracyCount : 8;
    if (count <= 0)
        return 1.0f;
    // Speeds outside the table take the value of the nearest end point, so nothing is
    // extrapolated.
    if (count == 1 || speed <= speedVsAccuracySpeeds[0])
        return speedVsAccuracyValues[0];
    if (speed >= speedVsAccuracySpeeds[count - 1])
        return speedVsAccuracyValues[count - 1];
    // Finds the first point at or above the speed and interpolates from the one before it, so the
    // speeds must ascend. With speeds {0, 100} and values {1.0, 0.5}, a speed of 25 gives t = 0.25
    // and an accuracy of 0.875.
    for (int32_t i = 1; i < count; ++i) {
        if (speed > speedVsAccuracySpeeds[i])
            continue;
        const float low = speedVsAccuracySpeeds[i - 1];
        const float width = speedVsAccuracySpeeds[i] - low;
        // Guards the division below against two points at the same speed.
        if (width == 0.0f)
            return speedVsAccuracyValues[i - 1];
        const float t = (speed - low) / width;
        return speedVsAccuracyValues[i - 1] + t * (speedVsAccuracyValues[i] - speedVsAccuracyValues[i - 1]);
    }
    return speedVsAccuracyValues[count - 1];
}

// The spawned type's record is fetched now, so that its files are read while this record is being
// set up and not at the moment of death. The result is ignored; a failed load does not remove the
// entry.
void EntWithMeshStatic::addResourceToSpawnWhenDying(const SpawnResource& spawn)
{
    deathSpawns.push_back(spawn);
    staticGet(spawn.kind, spawn.typeName, false);
}

// Registry ------------------------------------------------------------------------------------

std::string staticKey(EntType type, const std::string& name)
{
    // Must build the same key as staticGet. The ship "Scout" becomes Ship\SCOUT, while a missile
    // "Scout" keeps its case as Missile\Scout.
    return RawKey(type, FoldsName(type) ? UpperCased(name) : name);
}

// Returns the stored record unless it is missing, belongs to other rules or a reload is wanted.
// The result is null when the record could not be made, so callers must check it.
EntStatic* staticGet(EntType type, const std::string& name, bool reload)
{
    const std::string tempname = FoldsName(type) ? UpperCased(name) : name;
    const std::string key = RawKey(type, tempname);
    StaticMap& map = nameToStaticInfoMap();
    auto it = map.lower_bound(key);
    EntStatic* current = it != map.end() ? it->second : nullptr;
    if (current != nullptr && current->type != type) {
        displacedStatics().push_back(current);
        it->second = nullptr;
        current = nullptr;
    }
    // A rulesDependency of 0 marks a record that holds under any rules.
    if (current != nullptr && current->rulesDependency != 0 && current->rulesDependency != CurrentRulesSym()) {
        // Read under other rules: made anew, with its model read again.
        delete current;
        if (StaticModelRegistry* models = StaticModelRegistry::Instance())
            models->UnregisterAll(key.c_str());
        // Both references are cleared, so neither the map nor CreateByType is given the freed
        // record.
        it->second = nullptr;
        current = nullptr;
    }
    if (current != nullptr && !reload)
        return current;
    // A fire type whose file did not load is not read again on every shot.
    const bool remembersMiss = type == EntType::WeaponFire && current == nullptr;
    // An explicit reload goes past the remembered miss, so a script added or mended later can
    // still be picked up.
    if (remembersMiss && !reload && StaticMisses::Known(key))
        return nullptr;
    EntStatic* record = CreateByType(type, name, tempname, current);
    // Indexing by key makes the entry when there is none, a case in which `it` may be end(). A
    // refilled record already has its entry.
    if (record != nullptr && current == nullptr)
        map[key] = record;
    // Misses are kept for fire types alone; other kinds try their files again on each request. Any
    // success clears the key.
    if (remembersMiss && record == nullptr)
        StaticMisses::Remember(key);
    else if (record != nullptr)
        StaticMisses::Forget(key);
    return record;
}

// Serves ships and subsystems: any type other than Ship is made as a subsystem.
EntStatic* staticGetId(EntType type, unsigned long id, bool reload)
{
    EntStatic* old = Qv2Identify::GetStatic(static_cast<uint32_t>(id));
    if (old != nullptr && !reload)
        return old;
    const std::string name = Qv2Identify::GetEntStaticName(static_cast<uint32_t>(id));
    EntStatic* existing = reload ? old : nullptr;
    // The casts are dynamic because the identifier may lead to a record of the other kind. In that
    // case Create gets null and makes a new record instead of refilling the wrong class.
    EntStatic* record = type != EntType::Ship
                            ? static_cast<EntStatic*>(SubSystemStatic::Create(name, dynamic_cast<SubSystemStatic*>(existing)))
                            : static_cast<EntStatic*>(ShipStatic::Create(name, dynamic_cast<ShipStatic*>(existing)));
    if (record == nullptr)
        return nullptr;
    EntStatic*& entry = nameToStaticInfoMap()[RawKey(type, name)];
    // A different record under this key may still be in use, so it is set aside for staticClose
    // and not deleted. When the refill returns the same record, nothing is displaced.
    if (entry != nullptr && entry != record)
        displacedStatics().push_back(entry);
    entry = record;
    return record;
}

// Looks up without loading. The name is compared as given, with no case folding, so a ship stored
// by staticGet has to be asked for in upper case.
EntStatic* staticFind(const std::string& name, unsigned int typeMask)
{
    StaticMap& map = nameToStaticInfoMap();
    for (int32_t index = 0; index < NUMBER_EntTypes; ++index) {
        // Bit n stands for type number n, so a mask of 5 searches types 0 and 2. The lowest
        // matching type wins.
        if ((typeMask & (1u << index)) == 0)
            continue;
        const EntType type = static_cast<EntType>(index);
        // Matched exactly: the nearest key after a missing one is another type's.
        const std::string key = RawKey(type, name);
        const auto it = map.lower_bound(key);
        if (it != map.end() && it->first == key && it->second != nullptr && it->second->type == type)
            return it->second;
    }
    return nullptr;
}

// Appends to `out` without clearing it, so results of several finders can be gathered in one list.
void staticGetMatchingStatics(const StaticFinder& finder, std::list<EntStatic*>& out)
{
    for (auto& entry : nameToStaticInfoMap()) {
        if (entry.second != nullptr && finder(entry.second))
            out.push_back(entry.second);
    }
}

EntStatic* staticFindFirst()
{
    // A walk ends by reaching the end or through staticFindStop. A caller that leaves early
    // without stopping blocks every later walk until staticClose.
    if (findNextStarted) {
        dbWarningfAux(0, "staticFindFirst: a walk over the static data is already under way; finish it (or call "
                         "staticFindStop) before starting another.");
        return nullptr;
    }
    findNextIterator = nameToStaticInfoMap().begin();
    findNextStarted = true;
    return staticFindNext();
}

EntStatic* staticFindNext()
{
    if (!findNextStarted)
        return nullptr;
    if (findNextIterator == nameToStaticInfoMap().end()) {
        // Reaching the end frees the walk position, so the next staticFindFirst can start without
        // a stop call.
        findNextStarted = false;
        return nullptr;
    }
    EntStatic* record = findNextIterator->second;
    ++findNextIterator;
    return record;
}

void staticFindStop() { findNextStarted = false; }

// Reads ships again when the time stamp of their file has changed; records of other types are
// passed over.
void staticLoadChangedStatics()
{
    // The identifiers are copied out first, so reloading a ship, which may register it again, does
    // not disturb the loop.
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    for (uint32_t id : ids) {
        EntStatic* record = Qv2Identify::GetStatic(id);
        if (record == nullptr || record->type != EntType::Ship)
            continue;
        const std::string folder = std::string(EntTypePath[toIndex(EntType::Ship)]) + "\\" + record->name;
        char path[kPathMax + 1];
        if (!FilePath::MakePath(path, "data", folder.c_str(), record->name.c_str(), "ship") ||
            !FilePath::ConvertFromAlias(path, SM_Read, false))
            continue;
        SysUtilInterface* sysUtil = SysUtilInterface::i();
        if (sysUtil == nullptr)
            continue;
        const uint32_t stamp = static_cast<uint32_t>(sysUtil->getFileTimeStamp(path));
        // Any difference counts, so putting back an older file triggers a reload too.
        if (stamp == record->fileTimeStamp)
            continue;
        // The stamp is stored once a record comes back. After a failed reload the old stamp
        // remains, and the next call tries again.
        if (EntStatic* reloaded = staticGetId(EntType::Ship, id, true))
            reloaded->fileTimeStamp = stamp;
    }
}

// The name serves as folder and as file, as in Ship\Scout\Scout plus the extension. `out` may hold
// a path even when the result is false, because the existence test comes last.
bool staticGetMeshFilename(EntType type, const std::string& name, char* out, const char* ext)
{
    const std::string folder = std::string(TypePath(type)) + "\\" + name;
    if (!FilePath::MakePath(out, "data", folder.c_str(), name.c_str(), ext))
        return false;
    return FilePath::FileExists(out);
}

// A game empties the type registry as it starts or loads (its level registers its types again
// while they load). Ship and subsystem records fetched before that, and kept since, would leave
// their ids nameless for the whole game: the saved statistics could not name them, and a query by
// id would find nothing. They are registered again here, as a fresh load would have done.
bool staticInit()
{
    std::vector<uint32_t> known;
    Qv2Identify::GetEntStaticIds(known);
    for (const auto& entry : nameToStaticInfoMap()) {
        EntStatic* record = entry.second;
        if (record == nullptr || (record->type != EntType::Ship && record->type != EntType::SubSystem))
            continue;
        // The type field alone does not prove the class, so a record that is neither class is left
        // out.
        if (dynamic_cast<ShipStatic*>(record) == nullptr && dynamic_cast<SubSystemStatic*>(record) == nullptr)
            continue;
        // Skips a record whose identifier is not the hash of its name, and one whose identifier is
        // already registered, so a newer registration is not overwritten. The binary search needs
        // GetEntStaticIds to deliver ascending identifiers.
        if (record->identifier != Qv2Identify::GetHash(record->name.c_str()) ||
            std::binary_search(known.begin(), known.end(), record->identifier))
            continue;
        Qv2Identify::CreateEntEntry(record->name.c_str(), record);
    }
    return true;
}

// Every pointer handed out by the registry is invalid after this, so objects that use records must
// be gone first.
bool staticClose()
{
    StaticMap& map = nameToStaticInfoMap();
    // Replaced or freed records have left the map by now, so no record is deleted here and again
    // from the displaced list. Emptied entries are null, which delete accepts.
    for (auto& entry : map)
        delete entry.second;
    map.clear();
    for (EntStatic* record : displacedStatics())
        delete record;
    displacedStatics().clear();
    findNextStarted = false;
    WeaponStatic::Clear();
    // Remembered misses go too, so the next session tries those fire scripts again.
    StaticMisses::Clear();
    return true;
}
