// Squadrons that move and fight together: one player's squadrons laid out on a strike-group
// formation. The group keeps one member slot per squadron and splits its members into combat
// groups (each a run of slots, leader first, with a population and a formation of its own). Its
// layout is lazy: operations set flags, and the layout is brought up to date once at the end of
// `update` or by `flushLayout`. The universe owns strike groups; a group refers to its squadrons
// and its formation without owning them. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/StrikeGroupHistory.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class NULLPoint;
class Selection;
class Ship;
class ShipHold;
class Squadron;
class SquadronList;

// A squadron's record in its strike group (owned by the group; the squadron refers to it, and is
// re-linked whenever the record moves).
struct StrikeGroupMember {
    enum : uint32_t {
        // The member is out of its carrier's hold: set when it forms or launches, cleared when it
        // starts docking or is put into a ship or hold (InCarrier is its older name).
        OutOfHold = 0x100,
        InCarrier = OutOfHold,
        // The ship type flies agile.
        Agile = 0x1000,
        // The member follows along the chain of its parent.
        Follows = 0x2000,
    };
    // The slot whose node this one hangs under (-1 a group leader, -2 before the first layout) and
    // its depth in the tree.
    int16_t parent = -2;
    int16_t depth = 0;
    // The slot of the member whose ship this one follows, -1 for a leader. It is also what the
    // squadrons call the member's position value when they order batch members: one field, read
    // through one accessor.
    int16_t follow = -1;
    int16_t getFollow() const { return follow; }
    // The member's combat group, -1 for none.
    int16_t group = -1;
    // The high byte belongs to the squadron and moves with it between slots; the low byte stays
    // with the slot.
    uint32_t m_flags = 0;
    // 0 a free slot, 0xFFFFFFFF a vacancy kept for a lost member.
    uint32_t squadID = 0;
    Ship* shipPtr = nullptr;
    // The lead state its formation recorded while it led its group.
    vector3 leadPos;
    matrix3 leadRot = matrix3::ident;
    vector3 leadVel;
    vector3 leadAng;
    // Layout size and centre offset of the ship type, the size's length, the spacing per axis in
    // the group's stance, and the type's strike-group speed.
    vector3 boundBase;
    vector3 boundCen;
    float boundSize = 0.0f;
    vector3 boundStance;
    float squadSpeed = 0.0f;
    // The node offset (node layout) or the unit direction (sphere layout), and the station
    // relative to the group's root.
    vector3 vectorFromParent;
    vector3 vectorFromRoot;
    // The node the member occupies during a layout (not saved).
    const void* node = nullptr;

    static constexpr uint32_t Vacancy = 0xFFFFFFFFu;
    bool live() const { return squadID != 0 && squadID != Vacancy && shipPtr != nullptr; }
    // Takes over the squadron of `from`: id, ship, the high flag byte, bounds and speed.
    void assignMember(const StrikeGroupMember& from);
};

// One combat group of a strike group.
struct StrikeGroupGroup {
    enum : uint16_t {
        Layout = 0x0001,
        NewLeader = 0x0002,
        Proximity = 0x0004,
        Offsets = 0x0008,
        Follow = 0x0010,
        ForceFollow = 0x0020,
        LeaderLost = 0x0040,
        LeadStateValid = 0x0080,
        Default = 0x0100,
        Shape = 0x0200,
        Batch = 0x0400,
        Dock = 0x1000,
        Alone = 0x2000,
        Markers = 0x0F00,
    };
    // Slot of the leader; the group's members occupy the slots from here on.
    int16_t leader = -1;
    // Members with a ship, and slots kept for members that were lost.
    int16_t curPop = 0;
    int16_t vacancies = 0;
    uint16_t flags = 0;
    // At or below this population the group is laid out again.
    int16_t reformPop = 0;
    // The counted population the multipliers use (it follows lost members gradually), its square
    // root (-1: to be computed) and what is still to be taken off it.
    float popNow = 0.0f;
    float popSqrt = -1.0f;
    float popDecay = 0.0f;
    int32_t uniqueToken = 0;
    int32_t autoToken = -1;
    vector3 leadPos;
    matrix3 leadRot = matrix3::ident;
    vector3 leadVel;
    vector3 leadAng;
    // Name identifier of the group's formation, and its cache (not saved).
    uint32_t formCRC = 0;
    SGFormation* formation = nullptr;

    // The group's formation: the cached one, else the one `formCRC` names, else the fallback (then
    // cached with its identifier); none with neither.
    SGFormation* getFormation(SGFormation* fallback);
    int32_t runLength() const { return curPop + vacancies; }
};

class StrikeGroup : public SaveObject {
public:
    struct FormationGroup {
        uint32_t formationNameCRC = 0;
        SGFormation* formation = nullptr;
        bool changed = false;
    };
    enum : uint16_t {
        // The member arrays must be refreshed; the members' commands must be re-propagated.
        StatusRefresh = 0x1,
        StatusCommands = 0x2,
    };

    StrikeGroup();
    explicit StrikeGroup(SaveGameData*);
    // Its squadrons forget it (without leaving it).
    ~StrikeGroup() override;
    StrikeGroup(const StrikeGroup&) = delete;
    StrikeGroup& operator=(const StrikeGroup&) = delete;
    // Whether any strike group exists in the process, restored ones included. A squadron follows
    // another only as a member of one, so with none the tick skips its walk for followers.
    static bool anyAlive() { return s_alive != 0; }

    // One tick: false when the group has no squadrons left (the universe then deletes it).
    virtual bool update(float dt);
    // The strike-group factor of a kind (0 main-engine acceleration ... 17 fire rate) for a
    // squadron: 1 outside a strike group, in a one-member combat group, or without a formation.
    static float calcMultiplier(const Squadron* squadron, int32_t kind);
    // The friendly-fire damage factor of a member squadron: its combat group's population through
    // the formation's three friendly-fire terms; 1 outside a group or without a formation.
    static float calcFFMult(const Squadron* squadron);
    // The counted population of the squadron's combat group (1 alone).
    float getGroupPop(const Squadron* squadron) const;
    // base + (popNow - 1) x perMember + (popSqrt - 1) x perRoot of a combat group; 1 for a group
    // index out of range.
    float calcPopMult(int32_t group, float base, float perMember, float perRoot);
    // Forms the squadrons into one batch strike group flying that formation, counting the empty
    // places of their batches; false for an empty list or a formation that is not loaded.
    static bool formStrikeGroupBatch(SquadronList& squadrons, const std::string& formationName);
    // The squadron's station: the squadron of its group's leader and the member's offset from it
    // (zero outside a group). getParentSquadron answers whether that is another squadron;
    // getSquadronStation the same while the group is not fighting, false otherwise.
    static bool getParentSquadron(Squadron* squadron, Squadron*& stationSquadron, vector3& offset);
    static bool getSquadronStation(Squadron* squadron, Squadron*& stationSquadron, vector3& offset);
    // Regrouping a launched squadron: the best member of its batch still in the group (always
    // none), joining that member's combat group, or the group's default one.
    static Squadron* bestBatchMember(Squadron* squadron);
    static void groupWith(Squadron* squadron, Squadron* member);
    static void groupDefault(Squadron* squadron);
    // Before an order acts on part of a strike group, that part leaves it: a listed squadron's
    // batch mates are appended to the list (a batch is never split); former sub-groups that leave
    // whole get their old groups back, the other listed squadrons leave singly. Groups wholly
    // listed stay as they are. The const form works on a copy of the list.
    static void splitFromParentStrikeGroups(SquadronList& squadrons);
    static void splitFromParentStrikeGroups(const SquadronList& squadrons);
    // The member's squadron acts outside its group's formation, in a combat group of its own
    // flying `formation` (none: the strike group's).
    static void groupAlone(StrikeGroupMember* member, SGFormation* formation);
    // The distinct strike groups of the listed squadrons, in order of first appearance, appended
    // to `out`; the number of listed squadrons in none. A squadron in no group gets the list mark
    // -1 (m_strikeGroupLayout); when a group is first met all its squadrons get -1, then each
    // listed one the group's index in `out` and its position among the group's listed squadrons
    // (m_strikeGroupListPos; the group's m_listCount counts them).
    static int32_t convertSquadronListIntoStrikeGroups(const SquadronList& squadrons, std::vector<StrikeGroup*>& out);
    // Every strike group the selection touches is wholly selected.
    static bool isSelectionAllOfAStrikeGroup(const Selection& selection);
    // Forms the squadrons into strike groups flying the named formation: one group, or several
    // when the formation's unit or supply limits are exceeded (a batch is never split). Squadrons
    // without a lead ship, or whose type the supply limits reject, stay where they were. The new
    // group remembers the groups it was formed from. The (first) new group, or none.
    static StrikeGroup* formStrikeGroupFrom(SquadronList& squadrons, const std::string& formationName);
    // The one place where strike groups are made: the squadrons with a lead ship, the formation of
    // that index (a single batch flies its type's batch formation when that stands for it), the
    // stance (3: the lowest of the squadrons) and the history the group takes over. None without
    // units or formation.
    static StrikeGroup* formWithHistory(const SquadronList& squadrons, int32_t formationIndex, int32_t stance,
                                        std::unique_ptr<SG_History> history);
    // Re-forms the group a sub-history describes from its squadrons still alive (taken out of
    // their groups); none when all have gone.
    static StrikeGroup* formFromSubHistory(std::unique_ptr<SG_SubHistory> sub);
    // This group described as one former group, taking its history over (the group keeps none).
    std::unique_ptr<SG_SubHistory> calcSubHistory();
    // Splits off the squadrons marked by the current list conversion (mark 0 or more): former
    // sub-groups leaving whole are formed again (without `dissolve`; with it only batch-restricted
    // ones), the other marked squadrons leave singly. True when squadrons left or the history
    // changed. A batch-restricted group never splits (with `dissolve` it reports itself).
    bool splitAsMarked(std::vector<StrikeGroup*>& outGroups, std::vector<Squadron*>& outSquadrons, bool dissolve);
    // The listed squadrons leave their strike groups and move clear of them. Kind 1: whole former
    // sub-groups get their strike groups back; any other kind: every leaver goes alone but for
    // batch-restricted sub-groups. `player` -1 keeps the owner; another index hands the leavers to
    // that player. A lead ship of the leavers, or none.
    static Ship* leave(SquadronList& squadrons, int32_t kind, int32_t player);
    // Strike groups wholly listed are handed over whole; the rest leave (kind 1) to the player.
    static void transferSquadronListToPlayer(SquadronList& squadrons, int32_t player);
    // 0 when the first squadron has no batch or the group's squadrons and empty batch places fall
    // short of (or exceed) its batch's capacity; 2 when the group is exactly that one batch with
    // every place in a slot, else 1.
    int32_t isBatch() const;
    // Every member flies the stance (3: the lowest stance among the members).
    void setStance(int32_t stance);
    int32_t getStance() const { return m_stance; }
    // Batches in a carrier's hold. Docked: without a batch, the squadron's dock command is docked;
    // with one, every ship of the batch whose member is not out of the hold is docked.
    static bool isBatchDocked(Squadron* squadron);
    // Launching: a ship of the squadron's batch has a launch command, or a parade or rally parade
    // that has not yet returned it to its group's layout. False without a batch.
    static bool isBatchLaunching(const Squadron* squadron);
    // A ship of the squadron's batch has a launch command; false without a batch.
    static bool isBatchLaunchingOnly(const Squadron* squadron);
    // Whether the batch may join (leave) a strike group: true without a batch; false when the
    // current command of a ship of the batch refuses. The interface enables its controls by them.
    static bool canBatchJoinStrikeGroup(const Squadron* squadron);
    static bool canBatchLeaveStrikeGroup(const Squadron* squadron);
    // The squadron's batch has empty places.
    static bool needsReplenishment(Squadron* squadron, ShipHold* hold, Ship* carrier);
    // A ship of the batch that the hold repairs is damaged, or the batch has empty places.
    static bool needsRepairs(Squadron* squadron, ShipHold* hold);
    // Repairs every damaged ship of the squadron's strike group at the hold's rate for its dock
    // family; true while some ship is still damaged.
    static bool repairBatchShips(Squadron* squadron, ShipHold* hold, float dt);
    // Builds one lost ship of the batch inside the hold, at 0.1 health, flying alone in the group
    // until it is repaired; false when the batch is full or the squadron has no batch or ship.
    static bool replenishBatchShips(Squadron* squadron, ShipHold* hold, float dt);
    // Docking: the member's batch flies in one combat group of its own (regrouped around the member
    // when its ships are spread over groups or share theirs with others), marked as a docking
    // batch and flying its type's batch formation. The squadron leading that group; none when the
    // member has no ship, squadron or batch.
    Squadron* groupDockingBatch(StrikeGroupMember* member);
    // The carrier the group docks with: the target of the first squadron (in joining order) whose
    // dock command names a live ship, and that command is marked as the group's dock (the group's
    // other dock commands lose the mark); none otherwise.
    Ship* getDockingShip() const;
    // Sends a ship alone, or its whole batch grouped for docking, onto a dock path: the batch
    // leader's command (or the lone ship's) with `queue`, its mates to wait for it. False when a
    // command refuses the path (it is past choosing one).
    static bool dockShipOrBatch(Ship* ship, int32_t path, bool queue);
    // A batch docks under its leader on the path its leader chose, once every ship of it has a
    // dock command that has reached the choice of a path; a squadron without batch docks alone.
    static bool addBatchToDockQueue(Squadron* squadron, int32_t path);
    // From the last ship towards the second, the first batch mate waiting for its leader books
    // the path; false when none waits.
    static bool dequeueDockingBatchMember(Squadron* squadron, int32_t path);
    // True without a batch or lead ship; false while a ship of the batch after the first (other
    // than the squadron's) has a dock command short of opening the carrier's door.
    static bool batchIsDockedOrDocking(Squadron* squadron);
    FormationGroup* getGroupWithIndex(uint32_t index) { return index < m_groups.size() ? &m_groups[index] : nullptr; }
    uint32_t getNumGroups() const { return static_cast<uint32_t>(m_groups.size()); }

    // Slots and combat groups.
    // The member of that slot, null out of range.
    StrikeGroupMember* getMemberWithIndex(int32_t index);
    const StrikeGroupMember* getMemberWithIndex(int32_t index) const;
    // The combat group of that index, null out of range.
    StrikeGroupGroup* getCombatGroup(int32_t index);
    // The combat group of a member, null when it has none.
    StrikeGroupGroup* getMemberGroup(const StrikeGroupMember* member);
    int32_t getMemberLast() const { return m_memberLast; }
    int32_t getGroupLast() const { return m_groupLast; }
    // Sizes the member vector for `count` slots (the squadrons are re-linked when it moves).
    void reserveMembers(int32_t count);
    int32_t getEmptyGroup();
    int32_t getEmptyMember();
    // Grouping requests on a live slot; each marks the arrays for a refresh.
    void groupDefault(int32_t slot);
    void groupAlone(int32_t slot, SGFormation* formation);
    void groupWith(int32_t slot, int32_t other);
    void groupDock(int32_t slot);
    void groupMember(int32_t slot, SGFormation* formation, uint16_t flags);
    void groupAddMember(int32_t group, int32_t slot);
    void ungroupMember(int32_t slot, bool keepVacancy);
    // Fighting: the member joins the combat group its kind of grouping chooses; all members are
    // regrouped when the group starts or stops fighting.
    void groupCombat(int32_t slot);
    void groupForCombat();
    void updateGroupInCombat();
    // 0 not fighting; 1 to 4 fighting with grouping None, Shape, Batch, Subs.
    int32_t getCombatType() const { return m_combatType; }
    // A new member slot for the squadron, in no combat group; follows `follow` (-1: none); its
    // index. What forming a group and the tests build on.
    int32_t addMember(Squadron* squadron, int16_t follow, uint32_t flags);
    // The member's squadron is lost: its slot becomes a vacancy of its combat group.
    void removeSquadron(StrikeGroupMember* member);
    // Brings the layout up to date at once.
    void flushLayout();
    void refreshMembers(bool force);
    // Lets lost members' population fade (per tick, whatever dt).
    void updatePops(float dt);
    void invalidateOffsets();
    // The squadron leads its combat group.
    bool isLeader(const Squadron* squadron) const;
    // When the squadron leads a group of more than one member: the first other member's ship.
    bool needsLeaderMigrate(Squadron* squadron, Ship** newLeader);
    // A member whose squadron has its attack-style movement switched off.
    bool ignoreAttackStyleDistance(const StrikeGroupMember* member) const;
    // The fraction of its speed a member squadron may fly at, so that its group mates keep up.
    float getMaxSpeedFraction(const Squadron* squadron) const;
    bool isSphere() const;
    // The squadron the group is centred on: the leader of the squadron's own combat group, else the
    // leader of the best group (a default group before a fighting one); none without any.
    Squadron* getCentreSquadron(const Squadron* squadron = nullptr) const;
    // The box the members will cover at their stations, in the frame of the centre squadron: its
    // own extents widened by every member's extents moved to its station. False without a centre
    // squadron or when it has no extents.
    bool getIdealExtents(vector3& min, vector3& max) const;
    // A group leader of a sphere formation's default or fighting group: its target is the group's
    // focus, and a close surround lets it reach further.
    bool getTargetIsFocusOf(const StrikeGroupMember* member) const;
    bool boostAttackRange(const StrikeGroupMember* member) const;
    // The formation lets the group split (it has no batch restriction).
    bool canSplit() const { return m_formation != nullptr && !m_formation->m_batchRestrict; }
    // The formation the group flies (none when its name names no loaded formation).
    SGFormation* getFormation() const { return m_formation; }
    void setFormationName(const std::string& name);
    // The formations were loaded again: the group and its combat groups find theirs anew (by name
    // and by identifier) and recompute their stations.
    void formationsReloaded();
    const std::string& getFormationName() const { return m_strikeGroupName; }
    const SquadronList& getSquadrons() const { return m_allSquadrons; }

    // The alternative centre of a sphere formation: an object to surround (type 1) or closely
    // surround (type 2); false when no live object was given.
    bool setAltCenter(const EntID& id, int32_t type);
    void updateAltCenter(float dt);
    int32_t findLeader() const;
    float calcSurroundDegree(int32_t group) const;
    // The two points members follow while they surround the centre: agile members follow A, the
    // others S (none but in a sphere formation).
    NULLPoint* getAltProxyA() const { return m_altProxyA; }
    NULLPoint* getAltProxyS() const { return m_altProxyS; }
    bool getAltExtLayout() const { return m_altExtLayout; }
    float getAltOpenOrient() const { return m_altOpenOrient; }
    int32_t getAltOpenState() const { return m_altOpenState; }
    int32_t getAltCenterType() const { return m_altCenterType; }
    float getAltOpenTween() const { return m_altOpenTween; }

    // The groups this one was formed from (none when it was formed from loose squadrons); the
    // group owns it.
    SG_History* getHistory() const { return m_history.get(); }
    void setHistory(std::unique_ptr<SG_History> history) { m_history = std::move(history); }
    // Empty places of the group's strike-craft batches.
    int32_t getBatchHolds() const { return m_batchHolds; }
    void setBatchHolds(int32_t holds) { m_batchHolds = holds; }

    // A restored squadron takes its slot again.
    static void postRestoreMember(StrikeGroup* group, Squadron* squadron, int32_t index);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override;
    const char* saveToken() const override { return "SG"; }
    bool isDeterministic() const override { return true; }

    // Id in the universe's map (written by Universe::addStrikeGroup).
    uint32_t m_id = 0;
    // Scratch of one list conversion: the group's index in it and how many of its squadrons the
    // list holds.
    int32_t m_listIndex = -1;
    int32_t m_listCount = 0;
    SGFormation* m_currentFormation = nullptr;
    // The formation groups the formation reload refreshes.
    std::vector<FormationGroup> m_groups;

private:
    static uint32_t s_alive;
    friend struct StrikeGroupSaveRows;
    // The squadrons' batches made again after loading, from their saved batch tokens.
    void rebuildBatches();
    // Re-links every member squadron to its slot (after the slots moved).
    void relinkAll();
    void relink(int32_t slot);
    bool tiled() const;
    void compact();
    void reformGroup(int32_t group);
    void layoutSphere(int32_t group, int32_t count);
    void layoutNodes(int32_t group, int32_t count);
    void claimNode(int32_t slot, int32_t parent, const StrikeGroupFormationNode* node, float& r2, int32_t k);
    void refreshProximity(int32_t group);
    void refreshOffsets(int32_t group);
    void refreshFollow(int32_t group);
    void resetStrikeGroupCommands();
public:
    struct AltInfo {
        vector3 bound;
        vector3 position;
        matrix3 rotation = matrix3::ident;
        vector3 velocity;
    };

private:
    bool surrounding(const StrikeGroupGroup& group) const;
    void shiftAltCenter(Ent* object, bool keep);
    // Makes the two proxy points of a sphere formation when they are missing.
    void makeAltProxies();
    void updateAltProxies();
    int32_t chooseCombatGroup(int32_t slot, const StrikeGroupGroup* regrouping);
    int32_t makeCombatGroup(int32_t slot, uint16_t marker, int32_t key, const StrikeGroupGroup* regrouping);
    bool readMemberBlock(SaveGameData* data);
    bool readGroupBlock(SaveGameData* data);

    int32_t m_altCenterType = 0;
    EntID m_altCenter;
    AltInfo m_altCenterInfo;
    vector3 m_altCenterBound;
    vector3 m_altCenterCen;
    matrix3 m_altCenterAxis = matrix3::ident;
    int32_t m_altWantType = 0;
    EntID m_altWantCenter;
    AltInfo m_altWantInfo;
    int32_t m_altOpenState = 0;
    float m_altOpenOrient = 0.0f;
    float m_altOpenTween = 0.0f;
    // Owned; they live in the universe's object lists.
    NULLPoint* m_altProxyA = nullptr;
    NULLPoint* m_altProxyS = nullptr;
    bool m_altExtLayout = false;
    int32_t m_formationIndex = -1;
    SGFormation* m_formation = nullptr;
    int32_t m_uniqueToken = -1;
    std::vector<StrikeGroupMember> m_members;
    int32_t m_memberLast = 0;
    std::vector<StrikeGroupGroup> m_combatGroups;
    int32_t m_groupLast = 0;
    int32_t m_batchHolds = 0;
    SquadronList m_allSquadrons;
    uint16_t m_statusFlags = 0;
    int32_t m_stance = 3;
    int32_t m_combatType = 0;
    std::string m_strikeGroupName;
    std::unique_ptr<SG_History> m_history;
};
