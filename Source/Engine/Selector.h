// The local player's picker: the current selection, the objects a band box is sweeping, the
// objects under the mouse, the look-only selection of objects the player does not control, and
// twenty numbered hot-key groups, each a Selection, with the matching marks on the objects
// themselves (Ent::setSelected, setSelecting, setMouseOver, setInGroup; a ship also remembers the
// group it was last put in or recalled from, Ship::setDisplayedHotkeyGroup). Mouse-over and
// band-box choice are scored from the screen targets (SelTarg), the priority rules of the
// selection-priorities file and the selection predicates.
//
// Everything here is display state of one machine: it reaches the simulation only as the orders
// built from it, and those are sent with the lists' objects in list order (never addresses or
// hashed order). The marks are local flags and the ship's current group is not saved with the
// deterministic state nor hashed into the digest. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector2.h"

class Camera;
class Ent;
class LuaConfig;
class MetaSelTarg;
class SensorsBlobArray;
class Squadron;

// Tuning values (registered by selectorRegisterTweaks as "real32"): the share of an object's
// screen square a band box must cover; the smallest screen radius of a selection circle; two
// mouse rectangle sizes that nothing reads.
extern float selectorTwkSelectionAreaNeeded;
extern float selectorTwkMinSelectionCircleRadius;
extern float selectorTwkMouseRectWidth;
extern float selectorTwkMouseRectHeight;
void selectorRegisterTweaks();

class Selector {
public:
    enum SelectionLists : int32_t {
        SL_Selected = 0,
        SL_Selecting = 1,
        SL_MouseOver = 2,
        SL_SelectedUncontrollable = 3,
        // Hot-key group g is list g + 3.
        SL_HotKeyGroup1 = 4,
        SL_Count = 24,
    };
    enum StatsCategories : int32_t {
        SC_ControllableShip = 0,
        SC_ControllableSubSystem = 1,
        SC_Waypoint = 2,
        SC_Enemy = 3,
        SC_Other = 4,
        SC_Count = 5,
    };
    static constexpr int32_t kHotKeyGroups = 20;

    // Multipliers of a score: by EntType (15), by owner relation (friendly, allied, enemy,
    // neutral) and by ability (33); all 1 at first.
    struct PriorityModifiers {
        static constexpr int32_t kTypes = 15, kOwners = 4, kAbilities = 33;
        float byType[kTypes];
        float byOwner[kOwners];
        float byAbility[kAbilities];
        PriorityModifiers();
        // Reads the optional sub-tables "byType", "byOwner" and "byAbility" of the current table:
        // pairs of (index, multiplier). An index outside its range, or a pair cut short, is
        // skipped with a warning naming `file`; nothing is written for it.
        void Parse(LuaConfig& config, const char* file = "");
        // The product of the multipliers that apply to the object.
        float Apply(const Ent* ent) const;
    };
    // How the mouse-over and band-box scores mix the screen distance, the depth and the
    // priority; `priorityMin` is the share of the best band-box score an object needs.
    struct MixModifiers {
        float dist2DModifier = 1.0f;
        float depthModifier = 1.0f;
        float depthLogMax = 6.0f;
        float priorityMin = 0.9f;
        void Parse(LuaConfig& config);
    };
    struct EntWithPriority {
        Ent* ent;
        float priority;
    };

    Selector();
    ~Selector();
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    // ---- Lists and marks ----
    void clearAll();
    void clearSelected();
    void clearSelectedUncontrollable();
    void clearSelecting();
    void clearMouseOver();
    // Removes every member, last first, and zeroes the list's counters and squadron count.
    void clearList(SelectionLists list);
    // Selection::push_back, then the counter of the object's category (also for an object
    // already there).
    void addToList(SelectionLists list, Ent* ent);
    bool removeFromList(SelectionLists list, Ent* ent);
    Selection& getList(SelectionLists list) { return m_lists[list]; }
    Selection& getSelected() { return m_lists[SL_Selected]; }
    const Selection& getSelected() const { return m_lists[SL_Selected]; }
    Selection& getSelecting() { return m_lists[SL_Selecting]; }
    Selection& getMouseOver() { return m_lists[SL_MouseOver]; }
    const Selection& getMouseOver() const { return m_lists[SL_MouseOver]; }
    Selection& getSelectedUncontrollable() { return m_lists[SL_SelectedUncontrollable]; }
    // The first object under the mouse, or null.
    Ent* getFirstMouseOver() const;
    void addObserverToSelected(Selection::Observer* observer) { getSelected().Register_Observer(observer); }
    void removeObserverFromSelected(Selection::Observer* observer) { getSelected().Remove_Observer(observer); }
    // A ship of a squadron in a batch (unless `noBatch`) brings the lead ships of every squadron
    // of the batch; then the object itself is marked and added.
    void addToSelected(Ent* ent, bool noBatch = false);
    void addToSelected(Squadron* squadron);
    void addToSelected(const Selection& selection, bool noBatch);
    void removeFromSelected(Ent* ent);
    // Widens the selection by the ships of its batches first.
    void removeFromSelected(Selection& selection);
    // Appends every ship of every batch a ship of the selection belongs to (batches in the order
    // the selection first reaches them, ships in batch order).
    static void addAllOfBatchs(Selection& selection);
    void moveToSelected(const Selection& selection, Ent* first);
    void moveToSelected(Ent* ent);
    void addToSelectedUncontrollable(Ent* ent);
    void addToSelectedUncontrollable(const Selection& selection);
    void moveToSelectedUncontrollable(const Selection& selection);
    void addToSelecting(Squadron* squadron);
    void addToSelecting(Ent* ent);
    // Ships and subsystems that fail selIsEntSelectable are ignored.
    void addMouseOverEnt(Ent* ent);
    void moveToMouseOver(const Selection& selection, Ent* first);
    // Drops the members the current player cannot see at all.
    void removeNonVisibleEnt(SelectionLists list);
    void updateSquadCount(SelectionLists list);
    uint32_t getSquadCount(SelectionLists list) const { return m_squadCounts[list]; }
    uint32_t getCounter(SelectionLists list, StatsCategories category) const { return m_counters[list][category]; }
    bool isSelectedOnly(int32_t category) const { return IsOnly(SL_Selected, category); }
    bool isSelectedEither(int32_t a, int32_t b) const;
    bool isMouseOverOnly(int32_t category) const { return IsOnly(SL_MouseOver, category); }
    void selectAllShipsOnScreenOfType();

    // ---- Hot-key groups 1 to 20 (other numbers: null, nothing done) ----
    Selection* getHotKeyGroup(int32_t group);
    void addToHotKeyGroup(int32_t group, Ent* ent);
    void addToHotKeyGroup(int32_t group, const Selection& selection);
    void removeFromHotKeyGroup(int32_t group, Ent* ent);
    void clearHotKeyGroup(int32_t group);
    void removeFromAllHotKeyGroups(Ent* ent);
    void removeFromAllHotKeyGroups(const Selection& selection);
    // Adds the group to the selection (the caller clears it first for a replacement).
    void selectHotKeyGroup(int32_t group);
    bool hasHotKeyGroupChanged(int32_t group) const;
    // The ship's current group: the group it was last added to or recalled with, else after a
    // removal the lowest group it is still in; 0 none (and for objects other than ships).
    int32_t getCurrentGroup(const Ent* ent) const;
    void clearHotKeyGroupChangedFlag(int32_t group);

    // ---- Targets and picking ----
#include "Source/Engine/Selector_targets.inl"
    void addMetaSelTarg(const Selection* members, const vector2& screen, float radius, float depth, uint32_t kind,
                        uint32_t priority);
    uint32_t getNumMetaSelTarg() const { return m_numMetaSelTargs; }
    // Destroys this frame's group targets, last first (each clears its members' links).
    void clearMetaSelTargs();
    MetaSelTarg* getMetaSelTarg(uint32_t index) const;
    MetaSelTarg* findMouseOverMeta(float x, float y) const;
    Selection& findMouseOverCandidates(const Selection& objects, float x, float y);
    const Selection& getCandidates() const { return m_candidates; }
    void chooseBestMouseOver(const PriorityModifiers& priorities, const MixModifiers& mix);
    void rectDrag(const Selection& objects, const PrimRectangle& rect, uint32_t mask,
                  const PriorityModifiers& priorities, const MixModifiers& mix);

    // Whether the pointer is over an element of an interface screen or the cursor is inactive:
    // then nothing in the world is under the mouse. Tests replace it.
    static bool (*s_pointerBlocked)();
    // The pings' group targets (the network session installs it); none without.
    static void (*s_addPingTargets)(bool inSensorsManager);
    // Draws the pings over the 3D pass (with the sensors view's fade); installed with the above.
    static void (*s_renderPings)(float fade);
    // Whether waypoints may be picked (the interface's waypoints-visible flag; none: never).
    static bool (*s_waypointsVisible)();

private:
    static StatsCategories CategoryOf(const Ent* ent);
    bool IsOnly(SelectionLists list, int32_t category) const;
    void SetCurrentGroup(Ent* ent, int32_t group);
    void ClearMarks(SelectionLists list, void (*unmark)(Ent*));
    // Whether one of the mask's bits accepts the object, tried in the order 0x2 (the local
    // player's), 0x4 (attackable), 0x8 (dust clouds and attackable), 0x100 (attackable), 0x10
    // (focusable), 0x80 (latch-repairable), 0x200 (the local player's military ships).
    static bool AcceptedByBits(const Ent* ent, uint32_t mask);
    // The band box's scored objects, reused from call to call.
    static std::vector<EntWithPriority>& BandBoxScratch();
    // Adds to the selecting list each scored object of at least `share` of the best score (with
    // ships among them, only ships and the other kinds but subsystems and waypoints).
    void GatherScored(const std::vector<EntWithPriority>& scored, float best, bool shipsSeen, float share);
    // Gives each member of this frame's group targets the first target of the highest priority.
    void LinkGroupMembers();

    Selection m_lists[SL_Count];
    uint32_t m_counters[SL_Count][SC_Count] = {};
    uint32_t m_squadCounts[SL_Count] = {};
    // Pooled group targets: the first m_numMetaSelTargs are this frame's.
    std::vector<std::unique_ptr<MetaSelTarg>> m_metaSelTargs;
    uint32_t m_numMetaSelTargs = 0;
    bool m_groupChanged[kHotKeyGroups] = {};
    vector2 m_mousePosition{0.0f, 0.0f};
    uint32_t m_directCandidates = 0;
    Selection m_candidates{1u << SF_Unwatched};
};
