// Strike-group formations: the data-defined layouts that strike groups fly. Each formation comes
// from one script "DATA:scripts\strike groups\SG_*.lua" (with override files under the formation's
// own "Params" and "Tags" folders, per game mode) and says how members are placed (a node tree or
// a sphere), how far apart they keep per stance, how they split into combat groups, which other
// formation a combat family uses, how many units and how much supply a group may hold, and which
// performance multipliers membership gives.
//
// The manager loads every file and orders the formations by `Order`, then by name, with the
// engine's compatible sort, so that every peer gives each formation the same index; strike groups
// keep a formation's name identifier and find it again after a reload. Formations are static data:
// nothing changes them between two loads.
//
// Ownership: the manager owns its formations; a formation owns its node tree, its tag set and its
// multiplier table; a node owns its children (proxy and else-child links are not owning). Game
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class LuaConfig;
class RandomStream;
class Ship;
class TagSet;

// The kinds of strike-group performance multiplier: the row of a formation's multiplier table and
// the argument of the strike group's multiplier query. Each kind stands for the ship multiplier
// type of the same name.
enum SGMultiplierKind : int32_t {
    SGM_ENGINEACCEL = 0,
    SGM_ENGINEBRAKE = 1,
    SGM_MAXSPEED = 2,
    SGM_THRUSTERACCEL = 3,
    SGM_THRUSTERBRAKE = 4,
    SGM_THRUSTER = 5,
    SGM_ROTATIONACCEL = 6,
    SGM_ROTATIONBRAKE = 7,
    SGM_ROTATION = 8,
    SGM_WEAPONCONE = 9,
    SGM_WEAPONACCURACY = 10,
    SGM_BULLETSPEED = 11,
    SGM_TURRETSPEED = 12,
    SGM_WEAPONDAMAGE = 13,
    SGM_DAMAGEAPPLIED = 14,
    SGM_ACCURACYAPPLIED = 15,
    SGM_FLIGHTPERF = 16,
    SGM_FIRERATE = 17,
    SGM_Count = 18,
};

// The ship multiplier type (MultiplierType) of a kind; 0 outside the kinds.
int32_t sgMultiplierType(int32_t kind);
// The kind of a ship multiplier type, -1 when strike groups do not know it.
int32_t sgMultiplierKindOf(int32_t multiplierType);

// How a formation splits into combat groups when its strike group fights.
enum SGF_Grouping : int32_t { SGF_None = 0, SGF_Shape = 1, SGF_Batch = 2, SGF_Subs = 3 };

// How members are placed: on the node tree, or on points of a sphere.
enum SGLayoutMode : int32_t { SGLayout_Nodes = 0, SGLayout_Sphere = 1 };

// Stances index every stance-dependent setting.
enum SGStance : int32_t { SGStance_Aggressive = 0, SGStance_Evasive = 1, SGStance_Neutral = 2, SGStance_Count = 3 };

// A piecewise-linear graph of up to 8 points over the population.
struct GraphBalanceMult {
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    static constexpr int32_t kMaxPoints = 8;

    // 1 without points; the first y at or below the first x, the last y beyond the last x, linear
    // between neighbours (the left one's y where the x values do not rise).
    float eval(float x) const;

    int32_t count = 0;
    Point points[kMaxPoints];
};

// One multiplier record; the default record multiplies by 1.
struct SGMultiplierRecord {
    bool leaderOn = false;
    float leaderBase = 1.0f;
    float leaderPerMember = 1.0f;
    float leaderPerRootMember = 1.0f;
    float leaderMinPop = 0.0f;
    bool nodeOn = false;
    int32_t nodeStartDepth = 1;
    float nodeStartValue = 1.0f;
    int32_t nodeDepthRange = 1;
    float nodeValueRange = 1.0f;
    GraphBalanceMult graph;
};

// The rules of one multiplier kind: per stance, records by attack family (made on first use, one
// per family of the list at that time) and records by ship-type identifier.
struct MultiplierEntry {
    std::vector<SGMultiplierRecord> families[SGStance_Count];
    std::map<uint32_t, SGMultiplierRecord> types[SGStance_Count];
};

// One node of a formation tree, built from its script table.
class StrikeGroupFormationNode {
public:
    // A set over attack families, one bit each; `on` when at least one listed name was a family.
    struct FamilySet {
        bool on = false;
        std::vector<uint32_t> bits;
        bool has(int32_t family) const;
    };
    struct Proxy {
        StrikeGroupFormationNode* node = nullptr;
        uint32_t nameId = 0;
    };

    // Reads the node from the current table of `config` (left as it was found).
    StrikeGroupFormationNode(LuaConfig& config, StrikeGroupFormationNode* parent);
    ~StrikeGroupFormationNode();
    StrikeGroupFormationNode(const StrikeGroupFormationNode&) = delete;
    StrikeGroupFormationNode& operator=(const StrikeGroupFormationNode&) = delete;

    // This node when its name identifier matches, else the first match among the children, depth
    // first in list order; null when none.
    StrikeGroupFormationNode* findByName(uint32_t nameId);
    // Links the proxies and the else child by name, searching from `root`; names not found link
    // nothing.
    void resolveProxies(StrikeGroupFormationNode* root);
    // Whether a ship may take this node, and whether this node opens under a member flying it.
    bool canOccupyFamily(const Ship* ship) const;
    bool canSpawnFrom(const Ship* ship) const;
    // The same by a ship type's attack family and name identifier.
    bool canOccupyFamily(int32_t family) const;
    bool canSpawnFrom(int32_t family, uint32_t typeId) const;

    StrikeGroupFormationNode* m_parent = nullptr;
    std::vector<std::unique_ptr<StrikeGroupFormationNode>> m_children;
    std::vector<Proxy> m_proxies;
    bool m_ignore = false;
    bool m_canGrow = true;
    bool m_canDefer = false;
    bool m_stopChildren = false;
    int32_t m_popMin = -1;
    int32_t m_popMax = 256;
    // Squared when positive.
    float m_localMin = -1.0f;
    float m_localMax = 102400.0f;
    float m_radiusMin = -1.0f;
    float m_radiusMax = 102400.0f;
    FamilySet m_familyOccupy;
    FamilySet m_noFamilyOccupy;
    FamilySet m_familyChild;
    FamilySet m_noFamilyChild;
    std::vector<uint32_t> m_typeChild;
    std::vector<uint32_t> m_noTypeChild;
    StrikeGroupFormationNode* m_elseChild = nullptr;
    uint32_t m_elseChildName = 0;
    // In units of spacing, from the parent.
    vector3 m_offset;
    uint32_t m_nameId = 0;
};

class StrikeGroupFormation {
public:
    explicit StrikeGroupFormation(const std::string& name);
    ~StrikeGroupFormation();
    StrikeGroupFormation(const StrikeGroupFormation&) = delete;
    StrikeGroupFormation& operator=(const StrikeGroupFormation&) = delete;

    // The defaults of every setting.
    void preload();
    // Reads every key the script sets; keys it lacks leave the setting as it was (but for
    // `dontPerformActions` and `UIAlias`, which fall back to false and 0).
    void load(LuaConfig& config);
    void loadTags(LuaConfig& config);
    void loadMults(LuaConfig& config);
    void loadSubs(LuaConfig& config);
    void loadSupply(LuaConfig& config);

    // The spacing of a member of that size in a stance: the size scaled between the stance
    // range's two scales.
    float calcSpacing(int32_t stance, float size) const;
    vector3 calcSpacing(int32_t stance, const vector3& size) const;
    // The formation a combat group of that combat family flies (-1: the default one); never null.
    const StrikeGroupFormation* getSubFormation(int32_t family) const;
    // The multiplier of a kind for a member: the leader part (depth 0 and less), then the node
    // part and the graph part over the population; never below 0; 1 without multipliers.
    float calcMultiplier(int32_t stance, int32_t kind, float pop, float popRoot, int32_t depth, int32_t family,
                         uint32_t typeId) const;

    const std::string& getName() const { return m_name; }
    TagSet* getTags() const { return m_tags; }

    float m_order = 1.0f;
    int32_t m_aiWeight = 0;
    int32_t m_layoutMode = SGLayout_Nodes;
    float m_reformPercent[SGStance_Count] = {0.6f, 0.6f, 0.6f};
    float m_popDecay = 0.01f;
    float m_deathDamage = 1.0f;
    float m_friendlyFire[3] = {1.0f, 0.0f, 0.0f};
    float m_sphereTrim = 0.125f;
    float m_sphereSurfComp = 1.0f;
    std::wstring m_title;
    std::wstring m_hint;
    int32_t m_hotkey = 0;
    // The interface's graphic, made by the hook the interface installs (none without it).
    std::shared_ptr<void> m_icon;
    TagSet* m_tags = nullptr;
    bool m_batchRestrict = false;
    // Per stance {size0, scale0, size1, scale1}.
    float m_spacingRange[SGStance_Count][4] = {};
    int32_t m_stanceGrouping[SGStance_Count] = {SGF_Shape, SGF_Subs, SGF_Batch};
    int32_t m_unitLimit = 32;
    // Unit-caps family indices with a supply limit, ascending, and their limits.
    std::vector<int32_t> m_supplyFamilies;
    std::vector<float> m_supplyLimits;
    // Combat family (-1 the default) to formation name identifier.
    std::map<int32_t, uint32_t> m_subFormations;
    // SGM_Count entries, or none.
    std::unique_ptr<MultiplierEntry[]> m_multipliers;
    bool m_dontPerformActions = false;
    std::string m_name;
    std::string m_exName;
    int32_t m_index = -1;
    std::unique_ptr<StrikeGroupFormationNode> m_root;
    uint32_t m_nameId = 0;
    uint32_t m_exNameId = 0;
    uint32_t m_uiAliasId = 0;

    // What makes a formation's icon from its `Icon` table (the current table of the configuration);
    // installed by the interface, none by default.
    static std::shared_ptr<void> (*s_iconFactory)(LuaConfig& config);
};

// Older name of the formation class, kept for its users.
using SGFormation = StrikeGroupFormation;

class StrikeGroupFormationManager {
public:
    // The instance, created (and loaded) on first use.
    static StrikeGroupFormationManager* getInstance();
    static StrikeGroupFormationManager* create();
    static bool hasInstance();
    // Destroys the instance; true.
    static bool release();
    // The start-up entry: creates the instance when there is none; whether it exists.
    static bool startup();
    // Releases the instance; true.
    static bool shutdown();
    // How many times any instance loaded the formation files (a reload is seen by a change).
    static uint32_t loadCount();

    // Discards every formation and loads them all again, with the override folders of the
    // comma-separated filter list. The rules name is not used.
    void ReFilter(const char* rulesName, const char* filterList);
    // Loads one file and appends its formation (not yet indexed: ReFilter indexes).
    void loadSGFormation(const std::string& path, const std::string& fileName, const std::string& filterList);
    StrikeGroupFormation* getSGFormation(uint32_t index) const;
    // The index of the formation of that name (without regard to case), or -1.
    int32_t getSGFormationByName(const std::string& name) const;
    // The first formation, in index order, with a non-negative order that the player's race may
    // use and whose name or external name has the identifier of the name; -1 when none.
    int32_t findSGFormationByName(const std::string& name, int32_t playerIndex) const;
    // The index of the formation with that name identifier, or -1.
    int32_t getSGFormationByCRC(uint32_t nameId) const;
    // A formation drawn by AI weight; one draw from the stream in every case; -1 when none.
    int32_t aiRandomSGFormation(RandomStream& stream) const;
    void clear();
    uint32_t getNumSGFormations() const { return static_cast<uint32_t>(m_formations.size()); }
    uint32_t getTotalAIWeight() const { return m_totalAIWeight; }

    // A formation of that name with the default settings, appended and indexed unless one of that
    // name is there already: for code and tests that need a formation without its file.
    void addFormation(const std::string& name);

    ~StrikeGroupFormationManager();
    StrikeGroupFormationManager(const StrikeGroupFormationManager&) = delete;
    StrikeGroupFormationManager& operator=(const StrikeGroupFormationManager&) = delete;

private:
    StrikeGroupFormationManager();
    // Gives the formation at position i its index and enters it in both indices.
    void index(uint32_t i);

    static StrikeGroupFormationManager* s_instance;
    std::vector<std::unique_ptr<StrikeGroupFormation>> m_formations;
    stdext::MSVC2012::hash_map<std::string, int32_t> m_byName;
    std::map<uint32_t, int32_t> m_byId;
    uint32_t m_totalAIWeight = 0;
};
