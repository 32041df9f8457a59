/*
 * Loads strike group formations from Lua scripts and answers questions about them: spacing,
 * multipliers, which ships a node accepts, and which formation goes with a name. A single manager
 * builds each formation from a base file, lays the matching Params and Tags files over it, then
 * turns the "strikegroup" table into a tree of nodes. Once the files are read, the manager sorts
 * the formations and indexes them, so a formation's index is its place in that sorted list. Names
 * are compared through identifiers made from their lower-case form, which lets formations and
 * nodes refer to each other before their targets exist. A reload destroys the whole set, so
 * pointers and indexes taken earlier do not outlive it.
 */
#include "Source/Engine/StrikeGroupFormation.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/GL/gfxIdent.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The position in this table is the SGM_ kind and the value is the engine's multiplier type. The
// entries must stay in the order of the SGM_ enumeration, because both lookup functions below rely
// on position alone.
constexpr int32_t kMultiplierTypes[SGM_Count] = {
    ENGINEACCEL,   ENGINEBRAKE, MAXSPEED,       THRUSTERACCEL, THRUSTERBRAKE, THRUSTER,
    ROTATIONACCEL, ROTATIONBRAKE, ROTATION,     WEAPONCONE,    WEAPONACCURACY, BULLETSPEED,
    TURRETSPEED,   WEAPONDAMAGE, DAMAGEAPPLIED, ACCURACYAPPLIED, FLIGHTPERF,  FIRERATE,
};

std::string Lower(const std::string& text)
{
    std::string out(text);
    // The cast to unsigned char matters: std::tolower has undefined behaviour for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Lower-casing first makes identifiers independent of case, so "Wall" and "WALL" give the same id.
// An id that is to be compared with one made here must come from the same lower-case form.
uint32_t IdentOf(const std::string& name) { return GFX_identGenStr(Lower(name).c_str(), true); }

bool IsString(LuaConfig& config, const char* key) { return config.GetType(key) == LuaConfig::LT_String; }

bool IsTable(LuaConfig& config, const char* key) { return config.GetType(key) == LuaConfig::LT_Table; }

// The keys of the current table in the order the table walk gives them.
std::vector<std::string> Keys(LuaConfig& config)
{
    // The walk is finished before the names are returned, so callers can push and pop subtables
    // per key without disturbing an iteration in progress.
    std::vector<std::string> keys;
    LuaConfig::Iterator it;
    while (config.NextEntry(it))
        keys.push_back(it.name);
    return keys;
}

// Up to `count` numbers of an array field into `out` (the rest untouched); how many there are (0
// when the field is not an array of at most 16 elements).
uint32_t ReadFloats(LuaConfig& config, const char* key, float* out, uint32_t count)
{
    float values[16];
    const uint32_t n = config.GetFloatArray(key, values, 16);
    // The field may hold more numbers than the caller has room for, so both limits apply. The
    // return value is the field's own count and can be larger than the number copied.
    for (uint32_t i = 0; i < n && i < count; ++i)
        out[i] = values[i];
    return n;
}

// Comma-separated names, leading blanks of each skipped; empty pieces dropped.
std::vector<std::string> SplitNames(const std::string& list)
{
    std::vector<std::string> names;
    size_t start = 0;
    // For "A, ,B" the pieces are "A", " " and "B"; the middle one is all blanks and is dropped.
    // Trailing blanks stay part of a name, so "A ,B" yields "A " with its space.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        size_t first = start;
        while (first < end && (list[first] == ' ' || list[first] == '\t'))
            ++first;
        if (first < end)
            names.push_back(list.substr(first, end - first));
        start = end + 1;
    }
    return names;
}

int32_t AttackFamilyIndex(const std::string& name)
{
    return FamilyListMgr::instance()->attackFamily.GetFamilyIndex(Upper(name), false, true);
}

// Turns a comma-separated list of attack family names into a bit set. The set is switched on by
// the first name that is recognised, so a list of unknown names leaves the node as unrestricted as
// a missing field does.
void ReadFamilySet(LuaConfig& config, const char* key, StrikeGroupFormationNode::FamilySet& set)
{
    std::string list;
    if (!IsString(config, key) || !config.GetString(key, list))
        return;
    const int32_t families = FamilyListMgr::instance()->attackFamily.size();
    // Rounded up to whole 32-bit words: 40 families need (40 + 31) / 32 = 2 words. Family 37 then
    // sits in word 1, bit 5.
    set.bits.assign(static_cast<size_t>((families + 31) / 32), 0u);
    for (const std::string& name : SplitNames(list)) {
        const int32_t family = AttackFamilyIndex(name);
        if (family < 0)
            continue;
        set.bits[static_cast<size_t>(family) / 32] |= 1u << (family % 32);
        set.on = true;
    }
}

void ReadTypeSet(LuaConfig& config, const char* key, std::vector<uint32_t>& set)
{
    std::string list;
    if (!IsString(config, key) || !config.GetString(key, list))
        return;
    for (const std::string& name : SplitNames(list))
        set.push_back(IdentOf(name));
}

// Negative limits keep their sign. Squaring the -1 default would turn it into a real limit of 1.
float SquaredWhenPositive(float value) { return value > 0.0f ? value * value : value; }

// Has to run before LoadFile, so that a script can use these names while it is being evaluated,
// for example as the stance in a multiplier rule.
void SetStanceGlobals(LuaConfig& config)
{
    config.SetNumber("AggressiveStance", SGStance_Aggressive);
    config.SetNumber("EvasiveStance", SGStance_Evasive);
    config.SetNumber("NeutralStance", SGStance_Neutral);
}

// A grouping name (any case) or -1.
int32_t GroupingOf(const std::string& name)
{
    // The index of a name is stored directly as the grouping value, next to values set from the
    // SGF_ constants, so the order here has to agree with that enumeration.
    static const char* const kNames[] = {"None", "Shape", "Batch", "Subs"};
    for (int32_t i = 0; i < 4; ++i) {
        if (strcasecmp(name.c_str(), kNames[i]) == 0)
            return i;
    }
    return -1;
}

// A missing field, a field that is not a string, or an unknown name leaves the current grouping
// alone, which lets a stance keep what a more general field gave it.
void ReadGrouping(LuaConfig& config, const char* key, int32_t& grouping)
{
    std::string name;
    if (!IsString(config, key) || !config.GetString(key, name))
        return;
    const int32_t value = GroupingOf(name);
    if (value >= 0)
        grouping = value;
}

void ReadSpacing(LuaConfig& config, const char* key, float (&range)[4])
{
    float values[16];
    // The four numbers belong together as two size and factor pairs, so an array of another length
    // is ignored as a whole instead of being partly applied.
    if (config.GetFloatArray(key, values, 16) != 4)
        return;
    for (int i = 0; i < 4; ++i)
        range[i] = values[i];
}

std::wstring Localised(const std::string& id)
{
    wchar_t buffer[512];
    // An empty string is put in place first, so a conversion that writes nothing yields an empty
    // title instead of uninitialised memory. The last element is set afterwards so that the text
    // ends within the buffer.
    buffer[0] = L'\0';
    Localizer::ConvertLocIDToLocalized(id.c_str(), buffer, 512);
    buffer[511] = L'\0';
    return buffer;
}

// The files a pattern finds, in the file system's listing order.
std::vector<std::string> FindFiles(const std::string& pattern)
{
    std::vector<std::string> files;
    FilePath::FindState state;
    char found[512];
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more; more = FilePath::FindNext(found, &state))
        files.push_back(found);
    return files;
}

// Bytewise, a name before every longer name it begins.
bool NameBefore(const std::string& a, const std::string& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = std::memcmp(a.data(), b.data(), n);
    return c != 0 ? c < 0 : a.size() < b.size();
}

}  // namespace

// An out-of-range kind gives 0, the same value loadMults treats as "no such multiplier".
int32_t sgMultiplierType(int32_t kind) { return kind >= 0 && kind < SGM_Count ? kMultiplierTypes[kind] : 0; }

// The reverse of sgMultiplierType, found by scanning the table. A result of -1 means the engine
// type exists but strike groups have no kind for it.
int32_t sgMultiplierKindOf(int32_t multiplierType)
{
    for (int32_t kind = 0; kind < SGM_Count; ++kind) {
        if (kMultiplierTypes[kind] == multiplierType)
            return kind;
    }
    return -1;
}

// GraphBalanceMult ---------------------------------------------------------------------------------

float GraphBalanceMult::eval(float x) const
{
    // Piecewise linear lookup that needs its points in rising order of x. With the points (0, 1)
    // and (10, 2), x = 5 gives 1 + 5 / 10 * 1 = 1.5. Outside the range the nearest end value
    // holds, and an empty graph gives the neutral factor 1.
    if (count <= 0)
        return 1.0f;
    if (x <= points[0].x)
        return points[0].y;
    for (int32_t i = 1; i < count; ++i) {
        if (points[i].x > x) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            if (b.x <= a.x)
                return a.y;
            return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
        }
    }
    return points[count - 1].y;
}

// StrikeGroupFormationNode -------------------------------------------------------------------------

bool StrikeGroupFormationNode::FamilySet::has(int32_t family) const
{
    // The bounds test covers both the -1 used for "no family" and a set that was never filled,
    // whose bit vector is empty.
    if (family < 0 || static_cast<size_t>(family) / 32 >= bits.size())
        return false;
    return (bits[static_cast<size_t>(family) / 32] & (1u << (family % 32))) != 0;
}

// Builds a node and, through recursion, the whole tree below it from the config's current table.
// The parent pointer does not own anything; the parent owns this node through m_children and so
// outlives it.
StrikeGroupFormationNode::StrikeGroupFormationNode(LuaConfig& config, StrikeGroupFormationNode* parent)
    : m_parent(parent)
{
    float offset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ReadFloats(config, "OffsetFromParent", offset, 4);
    // The fourth number is a set of flags, not a coordinate. Without it the first three are taken
    // as they are.
    if (offset[3] != 0.0f) {
        const int32_t flags = static_cast<int32_t>(offset[3]);
        // With a parent at (10, 0, 0) and (15, 0, 5) in the file, the stored offset becomes (5, 0,
        // 5). The root has no parent, so the flag has no effect there.
        if ((flags & 1) != 0 && parent != nullptr) {
            // The file gives the position in the grandparent's frame.
            offset[0] = offset[0] - parent->m_offset.x;
            offset[1] = offset[1] - parent->m_offset.y;
            offset[2] = offset[2] - parent->m_offset.z;
        }
        if ((flags & 2) != 0) {
            const float length =
                std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2] + offset[3] * offset[3]);
            if (length != 0.0f) {
                offset[0] = offset[0] / length;
                offset[1] = offset[1] / length;
                offset[2] = offset[2] / length;
            }
            else
                offset[0] = offset[1] = offset[2] = 0.0f;
        }
    }
    // Must be set before the children are built further down, because their constructors read this
    // node's m_offset when they convert their own positions.
    m_offset = vector3(offset[0], offset[1], offset[2]);

    ReadFamilySet(config, "FamilyOccupy", m_familyOccupy);
    ReadFamilySet(config, "NoFamilyOccupy", m_noFamilyOccupy);
    ReadFamilySet(config, "FamilyChild", m_familyChild);
    ReadFamilySet(config, "NoFamilyChild", m_noFamilyChild);
    ReadTypeSet(config, "TypeChild", m_typeChild);
    ReadTypeSet(config, "NoTypeChild", m_noTypeChild);

    config.GetBool("Ignore", m_ignore, false);
    config.GetBool("CanGrow", m_canGrow, true);
    config.GetBool("CanDefer", m_canDefer, false);
    config.GetBool("StopChildren", m_stopChildren, false);
    config.GetInt("PopMin", m_popMin, -1);
    config.GetInt("PopMax", m_popMax, 256);
    config.GetFloat("LocalMin", m_localMin, -1.0f);
    config.GetFloat("LocalMax", m_localMax, 102400.0f);
    config.GetFloat("RadiusMin", m_radiusMin, -1.0f);
    config.GetFloat("RadiusMax", m_radiusMax, 102400.0f);
    m_localMin = SquaredWhenPositive(m_localMin);
    m_localMax = SquaredWhenPositive(m_localMax);
    m_radiusMin = SquaredWhenPositive(m_radiusMin);
    m_radiusMax = SquaredWhenPositive(m_radiusMax);

    std::string name;
    if (IsString(config, "Name") && config.GetString("Name", name))
        m_nameId = IdentOf(name);
    if (IsString(config, "ElseChild") && config.GetString("ElseChild", name))
        m_elseChildName = IdentOf(name);

    // Every PushTable needs its PopTable, since reads are relative to the current table; one pop
    // too few would make the fields read afterwards come from the wrong table. Entries that are
    // not tables are skipped.
    if (IsTable(config, "Children")) {
        config.PushTable("Children");
        for (const std::string& key : Keys(config)) {
            if (!IsTable(config, key.c_str()))
                continue;
            config.PushTable(key.c_str());
            m_children.push_back(std::make_unique<StrikeGroupFormationNode>(config, this));
            config.PopTable();
        }
        config.PopTable();
    }
    if (IsTable(config, "Proxies")) {
        config.PushTable("Proxies");
        for (const std::string& key : Keys(config)) {
            std::string proxy;
            // Just the id is kept for now. The node it names may be in a part of the tree that has
            // not been built yet, so resolveProxies fills in the pointer later.
            if (IsString(config, key.c_str()) && config.GetString(key.c_str(), proxy))
                m_proxies.push_back(Proxy{nullptr, IdentOf(proxy)});
        }
        config.PopTable();
    }
}

StrikeGroupFormationNode::~StrikeGroupFormationNode() = default;

// Searches this node first, then each child's subtree in order. If two nodes share a name, the
// first one met in that order is returned.
StrikeGroupFormationNode* StrikeGroupFormationNode::findByName(uint32_t nameId)
{
    if (m_nameId == nameId)
        return this;
    for (const auto& child : m_children) {
        if (StrikeGroupFormationNode* found = child->findByName(nameId))
            return found;
    }
    return nullptr;
}

// To be called on the finished tree with its root, as the search covers what exists at that
// moment. The pointers found are not owned, and a name without a match becomes null. As the search
// starts at the root, a proxy can lead to an ancestor or to its own node, so code that follows
// these links must allow for loops.
void StrikeGroupFormationNode::resolveProxies(StrikeGroupFormationNode* root)
{
    for (Proxy& proxy : m_proxies)
        proxy.node = root != nullptr ? root->findByName(proxy.nameId) : nullptr;
    if (m_elseChildName != 0)
        m_elseChild = root != nullptr ? root->findByName(m_elseChildName) : nullptr;
    for (const auto& child : m_children)
        child->resolveProxies(root);
}

// The two lists combine: a family must be in the allowed list, if there is one, and must not be in
// the forbidden list.
bool StrikeGroupFormationNode::canOccupyFamily(int32_t family) const
{
    if (m_familyOccupy.on && !m_familyOccupy.has(family))
        return false;
    if (m_noFamilyOccupy.on && m_noFamilyOccupy.has(family))
        return false;
    return true;
}

// Family and type are tested separately and both must pass, so allowing a type by name does not
// override a family that is excluded. An empty TypeChild list means no restriction by type.
bool StrikeGroupFormationNode::canSpawnFrom(int32_t family, uint32_t typeId) const
{
    if (m_familyChild.on && !m_familyChild.has(family))
        return false;
    if (m_noFamilyChild.on && m_noFamilyChild.has(family))
        return false;
    const auto holds = [typeId](const std::vector<uint32_t>& set) {
        for (uint32_t id : set) {
            if (id == typeId)
                return true;
        }
        return false;
    };
    if (!m_typeChild.empty() && !holds(m_typeChild))
        return false;
    return !holds(m_noTypeChild);
}

namespace {

const ShipStatic* FormationTypeOf(const Ship* ship) { return ship != nullptr ? ship->getShipStatic() : nullptr; }

}  // namespace

bool StrikeGroupFormationNode::canOccupyFamily(const Ship* ship) const
{
    const ShipStatic* type = FormationTypeOf(ship);
    // A ship that is null or has no static data counts as family -1. That fails an allowed list
    // but passes a forbidden one.
    return canOccupyFamily(type != nullptr ? type->AttackFamily : -1);
}

bool StrikeGroupFormationNode::canSpawnFrom(const Ship* ship) const
{
    const ShipStatic* type = FormationTypeOf(ship);
    return canSpawnFrom(type != nullptr ? type->AttackFamily : -1, type != nullptr ? type->nameIdentifier : 0);
}

// StrikeGroupFormation -----------------------------------------------------------------------------

StrikeGroupFormation::StrikeGroupFormation(const std::string& name) : m_name(name)
{
    preload();
}

StrikeGroupFormation::~StrikeGroupFormation()
{
    // The formation owns its tag set, which was created through TagManager and must be given back
    // the same way.
    if (m_tags != nullptr)
        TagManager::TagSetDestroy(m_tags);
}

// Puts every scripted setting back to its default, while the name, node tree and index are left as
// they are. It has to come before load, because many fields there are written just when the file
// has them.
void StrikeGroupFormation::preload()
{
    m_order = 1.0f;
    m_aiWeight = 0;
    m_layoutMode = SGLayout_Nodes;
    for (float& percent : m_reformPercent)
        percent = 0.6f;
    m_popDecay = 0.01f;
    m_deathDamage = 1.0f;
    m_friendlyFire[0] = 1.0f;
    m_friendlyFire[1] = 0.0f;
    m_friendlyFire[2] = 0.0f;
    m_sphereTrim = 0.125f;
    m_sphereSurfComp = 1.0f;
    m_title.clear();
    m_hint.clear();
    m_hotkey = 0;
    m_icon.reset();
    if (m_tags != nullptr)
        TagManager::TagSetDestroy(m_tags);
    m_tags = nullptr;
    m_batchRestrict = false;
    // The tweak object may not exist yet, so a fixed spacing stands in for it. Both ends of each
    // range get the same size and factor, which makes calcSpacing use one constant factor.
    const float scale = ITweak::i() != nullptr ? ITweak::i()->StrikeGroupInfo.strikeGroupSpacing : 150.0f;
    for (auto& range : m_spacingRange) {
        range[0] = 100.0f;
        range[1] = scale;
        range[2] = 100.0f;
        range[3] = scale;
    }
    m_stanceGrouping[SGStance_Aggressive] = SGF_Shape;
    m_stanceGrouping[SGStance_Evasive] = SGF_Subs;
    m_stanceGrouping[SGStance_Neutral] = SGF_Batch;
    m_unitLimit = 32;
    m_supplyFamilies.clear();
    m_supplyLimits.clear();
    m_subFormations.clear();
    m_multipliers.reset();
    m_dontPerformActions = false;
    m_exName.clear();
    m_uiAliasId = 0;
}

// Runs once for the base file and again for each Params file, on the same object. Most fields keep
// their earlier value when a file does not mention them, so a later file overrides just what it
// names.
void StrikeGroupFormation::load(LuaConfig& config)
{
    config.GetFloat("Order", m_order);
    config.GetFloat("DeathDamage", m_deathDamage);
    ReadFloats(config, "FriendlyFire", m_friendlyFire, 3);
    ReadFloats(config, "ReformPercent", m_reformPercent, SGStance_Count);
    config.GetInt("AI", m_aiWeight);
    config.GetBool("BatchRestrict", m_batchRestrict);
    config.GetFloat("PopDecay", m_popDecay);
    // Keeps the decay between 0.0001 and 1, whatever the script says; a value of 0, for instance,
    // is raised to 0.0001.
    m_popDecay = m_popDecay < 0.0001f ? 0.0001f : (m_popDecay > 1.0f ? 1.0f : m_popDecay);
    config.GetFloat("SphereTrim", m_sphereTrim);
    config.GetFloat("SphereSurfComp", m_sphereSurfComp);

    float scale = 0.0f;
    // Spacing is read from the general to the specific: one scale for all stances, then one range
    // for all, then a range per stance. Changing the order would let a general field wipe out a
    // stance's own range.
    if (config.GetFloat("SpacingScale", scale)) {
        for (auto& range : m_spacingRange) {
            range[0] = 100.0f;
            range[1] = scale;
            range[2] = 100.0f;
            range[3] = scale;
        }
    }
    float all[4];
    if (config.GetFloatArray("SpacingRange", all, 4) == 4) {
        for (auto& range : m_spacingRange)
            std::memcpy(range, all, sizeof all);
    }
    ReadSpacing(config, "SpacingRangePa", m_spacingRange[SGStance_Neutral]);
    ReadSpacing(config, "SpacingRangeAg", m_spacingRange[SGStance_Aggressive]);
    ReadSpacing(config, "SpacingRangeEv", m_spacingRange[SGStance_Evasive]);

    std::string text;
    if (IsString(config, "StanceGrouping") && config.GetString("StanceGrouping", text)) {
        const int32_t grouping = GroupingOf(text);
        // An unknown name does not leave the stances as they were: each of them takes the neutral
        // stance's present grouping.
        const int32_t value = grouping >= 0 ? grouping : m_stanceGrouping[SGStance_Neutral];
        for (int32_t& stance : m_stanceGrouping)
            stance = value;
    }
    ReadGrouping(config, "StanceGroupingPa", m_stanceGrouping[SGStance_Neutral]);
    ReadGrouping(config, "StanceGroupingAg", m_stanceGrouping[SGStance_Aggressive]);
    ReadGrouping(config, "StanceGroupingEv", m_stanceGrouping[SGStance_Evasive]);

    if (IsString(config, "LayoutMode") && config.GetString("LayoutMode", text)) {
        if (strcasecmp(text.c_str(), "Nodes") == 0)
            m_layoutMode = SGLayout_Nodes;
        else if (strcasecmp(text.c_str(), "Sphere") == 0)
            m_layoutMode = SGLayout_Sphere;
    }
    if (IsTable(config, "Icon")) {
        config.PushTable("Icon");
        m_icon = SimHooks::interface().strikeGroupIcon(config);
        config.PopTable();
    }
    if (config.GetString("Title", text))
        m_title = Localised(text);
    if (config.GetString("Hint", text))
        m_hint = Localised(text);
    config.GetInt("Hotkey", m_hotkey);
    // Unlike most fields, this one is set on each load, so a Params file without a UIAlias string
    // returns the id to 0.
    m_uiAliasId = IsString(config, "UIAlias") && config.GetString("UIAlias", text) ? IdentOf(text) : 0;
    if (IsString(config, "ExName"))
        config.GetString("ExName", m_exName);
    config.GetBool("dontPerformActions", m_dontPerformActions, false);

    loadTags(config);
    loadMults(config);
    loadSubs(config);
    loadSupply(config);
}

// Adds to the tags already present, so the base file, its Params files and its Tags files build up
// one set. The set is created when the first tags arrive; a formation without tags keeps a null
// pointer.
void StrikeGroupFormation::loadTags(LuaConfig& config)
{
    std::string tags;
    std::string sets;
    if (IsString(config, "Tags"))
        config.GetString("Tags", tags);
    if (IsString(config, "TagSets"))
        config.GetString("TagSets", sets);
    if (tags.empty() && sets.empty())
        return;
    if (m_tags == nullptr)
        m_tags = TagManager::TagSetCreate(nullptr);
    TagManager::TagSetAddTags(m_tags, tags.c_str());
    TagManager::TagSetAddNamedTags(m_tags, sets.c_str());
}

namespace {

// The records a rule writes: the family's records or the type's, in the stances the rule names.
std::vector<SGMultiplierRecord*> RuleRecords(MultiplierEntry& entry, const std::string& who, int32_t stance)
{
    std::vector<SGMultiplierRecord*> records;
    int32_t first = 0;
    int32_t last = SGStance_Count - 1;
    // A stance from 0 to 4 selects that stance alone, while other values, such as the 255 that
    // ReadRule starts with, select all of them. The loop below still stops at SGStance_Count, so
    // an index past the last stance selects no record.
    if (stance >= 0 && stance <= 4) {
        first = stance;
        last = stance;
    }
    // The name is tried as an attack family first and is looked up as a ship type if that fails,
    // so a family hides a type of the same name.
    const int32_t family = AttackFamilyIndex(who);
    const uint32_t typeId = family < 0 ? Qv2Identify::GetEntStaticId(who) : 0;
    for (int32_t s = first; s <= last && s < SGStance_Count; ++s) {
        if (family >= 0) {
            std::vector<SGMultiplierRecord>& array = entry.families[s];
            // Sized in full the first time a family is written. Each stance adds at most one
            // record from its own container, so no later step in this loop can move a record whose
            // address is already in the list.
            if (array.empty())
                array.resize(static_cast<size_t>(FamilyListMgr::instance()->attackFamily.size()));
            if (static_cast<size_t>(family) < array.size())
                records.push_back(&array[static_cast<size_t>(family)]);
        }
        else
            records.push_back(&entry.types[s][typeId]);
    }
    return records;
}

float Value(LuaConfig& config, int32_t index, float def)
{
    float value = def;
    config.GetFloat(std::to_string(index).c_str(), value, def);
    return value;
}

// A rule is an array holding a name, an optional stance, a mode and then the mode's numbers. In
// {"X", "leader", 1.2} the numbers start at 3; in {"X", stance, "leader", 1.2} they start at 4.
// The modes fill separate parts of a record, so a leader, a node and a graph rule for the same
// name add up, while a second rule of the same mode replaces the first.
void ReadRule(LuaConfig& config, MultiplierEntry& entry)
{
    std::string who;
    if (!config.GetString("1", who))
        return;
    who = Upper(who);
    int32_t stance = 255;
    std::string mode;
    int32_t first = 3;
    if (IsString(config, "2"))
        config.GetString("2", mode);
    else {
        config.GetInt("2", stance, 255);
        config.GetString("3", mode);
        first = 4;
    }
    const std::vector<SGMultiplierRecord*> records = RuleRecords(entry, who, stance);
    if (strcasecmp(mode.c_str(), "leader") == 0) {
        const float base = Value(config, first, 1.0f);
        const float perMember = Value(config, first + 1, 0.0f);
        const float perRoot = Value(config, first + 2, 0.0f);
        const float minPop = Value(config, first + 3, 0.0f);
        for (SGMultiplierRecord* record : records) {
            record->leaderBase = base;
            record->leaderPerMember = perMember;
            record->leaderPerRootMember = perRoot;
            record->leaderMinPop = minPop;
            record->leaderOn = true;
        }
    }
    else if (strcasecmp(mode.c_str(), "node") == 0) {
        int32_t startDepth = 0;
        int32_t endDepth = 0;
        config.GetInt(std::to_string(first).c_str(), startDepth, 0);
        const float startValue = Value(config, first + 1, 1.0f);
        config.GetInt(std::to_string(first + 2).c_str(), endDepth, 0);
        const float endValue = Value(config, first + 3, 1.0f);
        for (SGMultiplierRecord* record : records) {
            record->nodeStartDepth = startDepth;
            record->nodeStartValue = startValue;
            // Stored as differences for the interpolation in calcMultiplier. Depths 1 to 3 with
            // values 1.0 to 0.5 give a depth range of 2 and a value range of -0.5.
            record->nodeDepthRange = endDepth - startDepth;
            record->nodeValueRange = endValue - startValue;
            record->nodeOn = true;
        }
    }
    else if (strcasecmp(mode.c_str(), "graph") == 0) {
        GraphBalanceMult graph;
        for (int32_t i = 0; i < GraphBalanceMult::kMaxPoints; ++i) {
            float x = 0.0f;
            float y = 0.0f;
            // Points come in x, y pairs and reading stops at the first incomplete one, so a lone x
            // at the end is dropped.
            if (!config.GetFloat(std::to_string(first + 2 * i).c_str(), x) ||
                !config.GetFloat(std::to_string(first + 2 * i + 1).c_str(), y))
                break;
            graph.points[i] = GraphBalanceMult::Point{x, y};
            graph.count = i + 1;
        }
        for (SGMultiplierRecord* record : records)
            record->graph = graph;
    }
}

}  // namespace

void StrikeGroupFormation::loadMults(LuaConfig& config)
{
    if (!IsTable(config, "Multipliers"))
        return;
    // A fresh array for each file that has the table: multipliers from a Params file replace the
    // earlier ones completely and are not merged with them.
    m_multipliers = std::make_unique<MultiplierEntry[]>(SGM_Count);
    config.PushTable("Multipliers");
    for (const std::string& key : Keys(config)) {
        const int32_t type = getMultiplierTypeFromString(key);
        if (type == 0 || !IsTable(config, key.c_str()))
            continue;
        const int32_t kind = sgMultiplierKindOf(type);
        // The name is a valid multiplier but has no strike group kind, which is worth a log line.
        // A name that is not known at all was skipped silently above.
        if (kind < 0) {
            dbTracefAux("StrikeGroup Multiplier for %s not yet connected!\n", key.c_str());
            continue;
        }
        config.PushTable(key.c_str());
        for (const std::string& rule : Keys(config)) {
            if (!IsTable(config, rule.c_str()))
                continue;
            config.PushTable(rule.c_str());
            ReadRule(config, m_multipliers[kind]);
            config.PopTable();
        }
        config.PopTable();
    }
    config.PopTable();
}

void StrikeGroupFormation::loadSubs(LuaConfig& config)
{
    if (!IsTable(config, "SubFormations"))
        return;
    config.PushTable("SubFormations");
    for (const std::string& key : Keys(config)) {
        // The key "default" is stored under -1, the entry getSubFormation falls back to. Other
        // keys must be attack families, or they are skipped.
        int32_t family = -1;
        if (strcasecmp(key.c_str(), "default") != 0) {
            family = AttackFamilyIndex(key);
            if (family < 0)
                continue;
        }
        std::string value;
        // The id is stored instead of a pointer, because the named formation may not be loaded yet
        // and could be replaced by a reload.
        if (IsString(config, key.c_str()) && config.GetString(key.c_str(), value) && !value.empty())
            m_subFormations[family] = IdentOf(value);
    }
    config.PopTable();
}

void StrikeGroupFormation::loadSupply(LuaConfig& config)
{
    // The limit is kept within 2 to 64, and just a file that sets UnitLimit changes it.
    if (config.GetInt("UnitLimit", m_unitLimit))
        m_unitLimit = m_unitLimit < 2 ? 2 : (m_unitLimit > 64 ? 64 : m_unitLimit);
    if (!IsTable(config, "SupplyLimits"))
        return;
    config.PushTable("SupplyLimits");
    // These indexes come from the unit cap families, a different list from the attack families
    // used elsewhere here, so the two must not be mixed.
    const FamilyList& families = FamilyListMgr::instance()->unitcapsFamily;
    for (const std::string& key : Keys(config)) {
        const int32_t family = families.GetFamilyIndex(Upper(key), false, true);
        if (family < 0)
            continue;
        float limit = 0.0f;
        config.GetFloat(key.c_str(), limit, 0.0f);
        if (limit > 250.0f)
            limit = 250.0f;
        // The two vectors run in parallel, sorted by family without duplicates. Adding family 5 to
        // {2, 7} stops at position 1 and gives {2, 5, 7}, with the limit inserted at the same
        // position. A family already there has its limit replaced, so a later file wins.
        size_t at = 0;
        while (at < m_supplyFamilies.size() && m_supplyFamilies[at] < family)
            ++at;
        if (at < m_supplyFamilies.size() && m_supplyFamilies[at] == family)
            m_supplyLimits[at] = limit;
        else {
            m_supplyFamilies.insert(m_supplyFamilies.begin() + static_cast<std::ptrdiff_t>(at), family);
            m_supplyLimits.insert(m_supplyLimits.begin() + static_cast<std::ptrdiff_t>(at), limit);
        }
    }
    config.PopTable();
}

// The range holds a small size and its factor, then a large size and its factor. With {10, 2, 30,
// 4} and size 20, t is 0.5, the factor is 3 and the spacing is 60. Sizes outside the range use the
// factor of the nearer end, and an unknown stance is treated as neutral.
float StrikeGroupFormation::calcSpacing(int32_t stance, float size) const
{
    if (stance < 0 || stance >= SGStance_Count)
        stance = SGStance_Neutral;
    const float* range = m_spacingRange[stance];
    float t = 0.0f;
    // Equal sizes would divide by zero; t then stays 0 and the first factor applies. The default
    // ranges take this path.
    if (range[2] != range[0]) {
        t = (size - range[0]) / (range[2] - range[0]);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    return size * (t * range[3] + (1.0f - t) * range[1]);
}

// Each axis is scaled by itself, so a long, flat ship can get a different factor for its length
// than for its height.
vector3 StrikeGroupFormation::calcSpacing(int32_t stance, const vector3& size) const
{
    return vector3(calcSpacing(stance, size.x), calcSpacing(stance, size.y), calcSpacing(stance, size.z));
}

// Tries the family's own entry, then the default entry, and finally returns this formation. An
// entry whose id matches no loaded formation is treated as missing. The recursion is at most one
// step deep, because the call for -1 cannot repeat itself.
const StrikeGroupFormation* StrikeGroupFormation::getSubFormation(int32_t family) const
{
    if (family < -1)
        family = -1;
    const auto it = m_subFormations.find(family);
    // Checking hasInstance first keeps this lookup from creating the manager, and so from loading
    // every script, as a side effect.
    if (it != m_subFormations.end() && StrikeGroupFormationManager::hasInstance()) {
        StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
        const int32_t index = manager->getSGFormationByCRC(it->second);
        if (index >= 0)
            return manager->getSGFormation(static_cast<uint32_t>(index));
    }
    return family == -1 ? this : getSubFormation(-1);
}

// Multiplies up to three parts: a leader bonus, a factor by depth and a graph over pop. For each
// part the ship type's record goes before the family's, so the leader part may come from the type
// and the graph from the family. Whatever is not configured counts as 1.
float StrikeGroupFormation::calcMultiplier(int32_t stance, int32_t kind, float pop, float popRoot, int32_t depth,
                                           int32_t family, uint32_t typeId) const
{
    if (m_multipliers == nullptr || kind < 0 || kind >= SGM_Count || stance < 0 || stance >= SGStance_Count)
        return 1.0f;
    const MultiplierEntry& entry = m_multipliers[kind];
    const auto typeIt = entry.types[stance].find(typeId);
    const SGMultiplierRecord* t = typeIt != entry.types[stance].end() ? &typeIt->second : nullptr;
    const std::vector<SGMultiplierRecord>& array = entry.families[stance];
    const SGMultiplierRecord* f =
        family >= 0 && static_cast<size_t>(family) < array.size() ? &array[static_cast<size_t>(family)] : nullptr;

    float m = 1.0f;
    // The leader part applies at depth 0. With base 1.2, 0.1 per member and pop 5 it gives 1.2 + 4
    // * 0.1 = 1.6, as the first member is already in the base. Below leaderMinPop it stays 1.
    if (depth <= 0) {
        const SGMultiplierRecord* leader = t != nullptr && t->leaderOn ? t : (f != nullptr && f->leaderOn ? f : nullptr);
        if (leader != nullptr && pop >= leader->leaderMinPop) {
            m = leader->leaderBase;
            if (pop > 1.0f)
                m = m + (pop - 1.0f) * leader->leaderPerMember;
            if (popRoot > 1.0f)
                m = m + (popRoot - 1.0f) * leader->leaderPerRootMember;
        }
    }
    const SGMultiplierRecord* node = t != nullptr && t->nodeOn ? t : (f != nullptr && f->nodeOn ? f : nullptr);
    if (node != nullptr && depth >= node->nodeStartDepth) {
        const int32_t past = depth - node->nodeStartDepth;
        // Depths 1 to 3 with values 1.0 to 0.5 give 1.0 + 1 / 2 * -0.5 = 0.75 at depth 2, and 0.5
        // from depth 3 on. As past is not negative here, this test also rules out a division by a
        // zero range.
        if (past < node->nodeDepthRange)
            m = m * (node->nodeStartValue +
                     static_cast<float>(past) / static_cast<float>(node->nodeDepthRange) * node->nodeValueRange);
        else
            m = m * (node->nodeStartValue + node->nodeValueRange);
    }
    const GraphBalanceMult* graph =
        t != nullptr && t->graph.count > 0 ? &t->graph : (f != nullptr && f->graph.count > 0 ? &f->graph : nullptr);
    if (graph != nullptr)
        m = m * graph->eval(pop);
    // A falling bonus can drive the product below zero; it is cut off at 0 so that callers do not
    // get a negative factor.
    return m <= 0.0f ? 0.0f : m;
}

// StrikeGroupFormationManager ----------------------------------------------------------------------

StrikeGroupFormationManager* StrikeGroupFormationManager::s_instance = nullptr;

namespace {

// Goes up with each ReFilter and is not reset by release, so a changed value shows that indexes
// and pointers taken before are out of date.
uint32_t gLoadCount = 0;

}  // namespace

StrikeGroupFormationManager::StrikeGroupFormationManager()
{
    const GameSettings* settings = GameSettings::Instance();
    // The strings behind these pointers need to last just for the call, as ReFilter copies the
    // filter list before using it.
    ReFilter(settings != nullptr ? settings->getRulesName().c_str() : "",
             settings != nullptr ? settings->getRulesPaths().c_str() : "");
}

StrikeGroupFormationManager::~StrikeGroupFormationManager() { clear(); }

// Creates the manager on first use, so the first call may read all formation scripts from disk.
StrikeGroupFormationManager* StrikeGroupFormationManager::getInstance()
{
    if (s_instance == nullptr)
        create();
    return s_instance;
}

StrikeGroupFormationManager* StrikeGroupFormationManager::create()
{
    if (s_instance == nullptr)
        s_instance = new StrikeGroupFormationManager();
    return s_instance;
}

bool StrikeGroupFormationManager::hasInstance() { return s_instance != nullptr; }

// Destroys all formations, so pointers from getSGFormation end here. It can be called without an
// instance, and a later getInstance loads everything again.
bool StrikeGroupFormationManager::release()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

bool StrikeGroupFormationManager::startup()
{
    create();
    return s_instance != nullptr;
}

bool StrikeGroupFormationManager::shutdown() { return release(); }

uint32_t StrikeGroupFormationManager::loadCount() { return gLoadCount; }

void StrikeGroupFormationManager::clear()
{
    m_formations.clear();
    m_byName.clear();
    m_byId.clear();
    m_totalAIWeight = 0;
}

// Replaces the whole set: clear, load each file, sort, then index. Indexing must come last,
// because sorting moves the formations and the indexes are their final positions.
void StrikeGroupFormationManager::ReFilter(const char*, const char* filterList)
{
    ++gLoadCount;
    clear();
    const std::string folder = "DATA:scripts\\strike groups\\";
    const std::string filters = filterList != nullptr ? filterList : "";
    for (const std::string& file : FindFiles(folder + "SG_*.lua")) {
        if (strcasecmp(file.c_str(), "strikegroups.lua") == 0)
            continue;
        loadSGFormation(folder + file, file, filters);
    }
    VRK::StdLib::Sort::sort(m_formations.begin(), m_formations.end(),
                            [](const std::unique_ptr<StrikeGroupFormation>& a, const std::unique_ptr<StrikeGroupFormation>& b) {
                                // Lower order comes first, and equal orders are settled by name,
                                // so that the order in which the file system lists the scripts
                                // does not decide the indexes.
                                if (a->m_order != b->m_order)
                                    return a->m_order < b->m_order;
                                return NameBefore(a->m_name, b->m_name);
                            });
    for (uint32_t i = 0; i < m_formations.size(); ++i)
        index(i);
}

// Records the position in the formation and in both lookup maps. If two formations share a name,
// the maps keep the later one.
void StrikeGroupFormationManager::index(uint32_t i)
{
    StrikeGroupFormation* formation = m_formations[i].get();
    formation->m_index = static_cast<int32_t>(i);
    m_byName[Lower(formation->m_name)] = static_cast<int32_t>(i);
    formation->m_nameId = IdentOf(formation->m_name);
    m_byId[formation->m_nameId] = static_cast<int32_t>(i);
    // Without an ExName the formation's own id is used, so findSGFormationByName can compare both
    // ids with no special case.
    formation->m_exNameId = formation->m_exName.empty() ? formation->m_nameId : IdentOf(formation->m_exName);
}

void StrikeGroupFormationManager::loadSGFormation(const std::string& path, const std::string&,
                                                  const std::string& filterList)
{
    LuaConfig config("StrikeGroupFormation");
    SetStanceGlobals(config);
    if (!config.LoadFile(path.c_str()) || !IsString(config, "Name")) {
        dbTracefAux("StrikeGroupFormationManager::loadFormation :  Parse failure for %s...", path.c_str());
        return;
    }
    // A script rejected by the tag filter or marked as an alias is left out quietly; this is a
    // normal outcome, unlike the parse failure above.
    if (!TagManager::TagSetFilterExternal(config) || IsString(config, "Alias"))
        return;
    std::string name;
    config.GetString("Name", name);
    auto formation = std::make_unique<StrikeGroupFormation>(name);
    formation->preload();
    formation->load(config);

    // Removes the extension to get the formation's own folder: SG_X.lua has its extra files under
    // SG_X. The second test makes sure the dot belongs to the file name and not to a folder in the
    // path.
    const size_t dot = path.rfind('.');
    const std::string base = dot != std::string::npos && path.find_first_of("\\/", dot) == std::string::npos
                                 ? path.substr(0, dot)
                                 : path;
    // Each piece of the list, and the empty piece when the list is empty.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t comma = filterList.find(',', start);
        pieces.push_back(filterList.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // For the list "a,b" the folders read are SG_X\a\Params and SG_X\b\Params, each with its Tags
    // folder, but not SG_X\Params itself, which goes with an empty piece. Later files override
    // earlier ones, so the order of the list decides which setting wins.
    for (const std::string& piece : pieces) {
        const std::string root = piece.empty() ? base + "\\" : base + "\\" + piece + "\\";
        for (const std::string& file : FindFiles(root + "Params\\*.lua")) {
            LuaConfig params("StrikeGroupFormation");
            SetStanceGlobals(params);
            if (params.LoadFile((root + "Params\\" + file).c_str()))
                formation->load(params);
        }
        for (const std::string& file : FindFiles(root + "Tags\\*.lua")) {
            LuaConfig tags("StrikeGroupFormation");
            SetStanceGlobals(tags);
            if (tags.LoadFile((root + "Tags\\" + file).c_str()))
                formation->loadTags(tags);
        }
    }
    // Added after the Params files, since they can change the weight. The total must equal the sum
    // of the positive weights, or the walk in aiRandomSGFormation would no longer match its draw.
    if (formation->m_aiWeight > 0)
        m_totalAIWeight += static_cast<uint32_t>(formation->m_aiWeight);
    // The node tree comes from the base file alone; Params files change settings but not the
    // layout. A script without this table leaves m_root null.
    if (IsTable(config, "strikegroup")) {
        config.PushTable("strikegroup");
        formation->m_root = std::make_unique<StrikeGroupFormationNode>(config, nullptr);
        config.PopTable();
        formation->m_root->resolveProxies(formation->m_root.get());
    }
    m_formations.push_back(std::move(formation));
}

// The manager keeps ownership. The pointer survives addFormation, since growing the list moves the
// owning pointers and not the formations, but it does not survive a reload or release.
StrikeGroupFormation* StrikeGroupFormationManager::getSGFormation(uint32_t index) const
{
    return index < m_formations.size() ? m_formations[index].get() : nullptr;
}

int32_t StrikeGroupFormationManager::getSGFormationByName(const std::string& name) const
{
    const auto it = const_cast<StrikeGroupFormationManager*>(this)->m_byName.lower_bound(Lower(name));
    return it != m_byName.end() ? it->second : -1;
}

int32_t StrikeGroupFormationManager::findSGFormationByName(const std::string& name, int32_t playerIndex) const
{
    const uint32_t id = IdentOf(name);
    // The race's filter applies to a player of a known race; without one nothing is filtered.
    int32_t race = 0;
    if (universe != nullptr) {
        if (const Player* player = universe->getPlayer(playerIndex))
            race = static_cast<int32_t>(player->m_raceID);
    }
    const bool filtered = race > 0 && race < Race::GetRaceCount();
    // Goes through the sorted list, so among formations that share a name or ExName the one with
    // the lowest order that the race allows is returned. Formations with a negative order are
    // passed over here, though they can still be reached by index or id.
    for (const auto& formation : m_formations) {
        if (formation->m_order < 0.0f)
            continue;
        if (formation->m_nameId != id && formation->m_exNameId != id)
            continue;
        if (filtered && !Race::AllowSGTags(race, formation->m_tags))
            continue;
        return formation->m_index;
    }
    return -1;
}

int32_t StrikeGroupFormationManager::getSGFormationByCRC(uint32_t nameId) const
{
    const auto it = m_byId.find(nameId);
    return it != m_byId.end() ? it->second : -1;
}

int32_t StrikeGroupFormationManager::aiRandomSGFormation(RandomStream& stream) const
{
    // The draw is made in every case, so that the stream moves alike on every peer.
    const uint32_t draw = stream.hashRandom();
    if (m_formations.empty() || m_totalAIWeight == 0)
        return -1;
    // Gives a number from 1 to the total, from which each positive weight is then subtracted. With
    // weights 3, 0 and 2, a remainder of 3 gives r = 4; the first leaves 1, the second is skipped
    // and the third brings it to -1 and is chosen. The first thus covers three of the five
    // remainders and the third two.
    int64_t r = static_cast<int64_t>(draw % m_totalAIWeight) + 1;
    for (const auto& formation : m_formations) {
        if (formation->m_aiWeight <= 0)
            continue;
        r -= formation->m_aiWeight;
        if (r <= 0)
            return formation->m_index;
    }
    return -1;
}

void StrikeGroupFormationManager::addFormation(const std::string& name)
{
    if (getSGFormationByName(name) >= 0)
        return;
    // The new formation has default settings, no node tree and an AI weight of 0, so the total
    // weight stays right. It goes to the end without a new sort, which keeps the indexes already
    // handed out valid.
    m_formations.push_back(std::make_unique<StrikeGroupFormation>(name));
    index(static_cast<uint32_t>(m_formations.size() - 1));
}
