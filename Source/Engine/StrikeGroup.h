// Squadrons that move and fight together. Stand-in of what the tick and the squadrons use: the
// update (false when the group has ended and must be deleted), its id, its formation groups for the
// formation reload, and its member and combat-group records with the membership calls a squadron
// makes (which report themselves). The strike-group issue completes it in place.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ship;
class ShipHold;
class Squadron;
class SquadronList;

// A squadron's record in its strike group (owned by the group; the squadron refers to it).
struct StrikeGroupMember {
    enum : uint32_t {
        // The member sits in a carrier.
        InCarrier = 0x100,
        // The ship type flies agile.
        Agile = 0x1000,
        // The member follows the ship of the member `follow` names.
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
    uint32_t m_flags = 0;
    uint32_t squadID = 0;
    Ship* shipPtr = nullptr;
    // The lead state its formation recorded while it led its group.
    vector3 leadPos;
    matrix3 leadRot = matrix3::ident;
    vector3 leadVel;
    vector3 leadAng;
};

// One combat group of a strike group: its leader's slot and its population.
struct StrikeGroupGroup {
    int16_t leader = -1;
    int16_t curPop = 0;
    uint16_t flags = 0;
};

// stand-in: qv_formations
class StrikeGroup : public SaveObject {
public:
    struct FormationGroup {
        uint32_t formationNameCRC = 0;
        SGFormation* formation = nullptr;
        bool changed = false;
    };

    StrikeGroup() : SaveObject(true) {}
    explicit StrikeGroup(SaveGameData*) : SaveObject(true) {}
    // Its squadrons forget it (without leaving it).
    ~StrikeGroup() override;
    StrikeGroup(const StrikeGroup&) = delete;
    StrikeGroup& operator=(const StrikeGroup&) = delete;

    virtual bool update(float dt);
    // The strike-group factor of a kind (0 main-engine acceleration ... 16 flight performance) for
    // a squadron: 1 outside a strike group (stand-in: the formations' factors come with the
    // strike-group issue, so every group answers 1).
    static float calcMultiplier(const Squadron* squadron, int32_t kind);
    // Forms the squadrons into one batch strike group flying that formation; true on success.
    static bool formStrikeGroupBatch(SquadronList& squadrons, const std::string& formationName);
    // The squadron's station in its group: its offset and the squadron whose lead ship turns it.
    // Stand-in: no stations yet (a zero offset, the squadron itself).
    static void getSquadronStation(Squadron* squadron, Squadron*& stationSquadron, vector3& offset)
    {
        stationSquadron = squadron;
        offset = vector3::zero;
    }
    // Regrouping a launched squadron: the best member of its batch still in the group (stand-in:
    // none), joining that member's formation group, or the group's default one (recorded).
    static Squadron* bestBatchMember(Squadron* squadron);
    static void groupWith(Squadron* squadron, Squadron* member);
    static void groupDefault(Squadron* squadron);
    // The listed squadrons leave the strike groups they belong to, so that they act on their own
    // (stand-in: recorded with the list's size; the membership stays).
    static void splitFromParentStrikeGroups(const SquadronList& squadrons);
    // The member's squadron acts outside its group's formation, in `formation` (none: no formation)
    // (stand-in: recorded with the squadron's id).
    static void groupAlone(StrikeGroupMember* member, SGFormation* formation);
    // The distinct strike groups of the listed squadrons, in order of first appearance, appended
    // to `out`; the number of listed squadrons in none. A squadron in no group gets the layout mark
    // -1 (m_strikeGroupLayout), one in a group that group's index in `out`.
    static int32_t convertSquadronListIntoStrikeGroups(const SquadronList& squadrons, std::vector<StrikeGroup*>& out);
    // A new strike group of the squadrons flying the named formation (stand-in: recorded with the
    // list's size; none is formed).
    static StrikeGroup* formStrikeGroupFrom(SquadronList& squadrons, const std::string& formationName);
    // The listed squadrons leave their strike groups; a ship to speak for the leaving, or none
    // (stand-in: recorded with the list's size; the membership stays, no ship).
    static Ship* leave(SquadronList& squadrons, int32_t option, int32_t index);
    // Every member flies the stance (stand-in: recorded with the stance).
    void setStance(int32_t stance);
    // Batches in a carrier's hold. Docked: every ship of the batch still a member has a docked dock
    // command (stand-in, batches not built: the squadron's own dock command is docked).
    static bool isBatchDocked(Squadron* squadron);
    // The batch has lost ships, or a ship of it needs repair (stand-ins: answered by the tests'
    // responder, else no).
    static bool needsReplenishment(Squadron* squadron, ShipHold* hold, Ship* carrier);
    static bool needsRepairs(Squadron* squadron, ShipHold* hold);
    // Repairs the batch's damaged ships; true while some ship is still damaged (stand-in:
    // recorded, answered by the tests' responder, else no).
    static bool repairBatchShips(Squadron* squadron, ShipHold* hold, float dt);
    // Builds one lost ship of the batch inside the hold (stand-in: recorded).
    static void replenishBatchShips(Squadron* squadron, ShipHold* hold, float dt);
    FormationGroup* getGroupWithIndex(uint32_t index) { return index < m_groups.size() ? &m_groups[index] : nullptr; }
    uint32_t getNumGroups() const { return static_cast<uint32_t>(m_groups.size()); }

    // Membership (stand-ins: the records are kept, the layout and the leadership are to come).
    // The member of that slot, null out of range.
    StrikeGroupMember* getMemberWithIndex(int32_t index);
    // The combat group of a member, null when it has none.
    StrikeGroupGroup* getMemberGroup(const StrikeGroupMember* member);
    // Whether the leadership moves on when the squadron leaves, and to which ship (stand-in: no).
    bool needsLeaderMigrate(Squadron* squadron, Ship** newLeader);
    // The member leaves its slot (the slot is freed).
    void removeSquadron(StrikeGroupMember* member);
    void flushLayout();
    // The squadron leads the group: its member follows nobody.
    bool isLeader(const Squadron* squadron) const;
    // A member that does not keep the attack style's distance (stand-in: none).
    bool ignoreAttackStyleDistance(const StrikeGroupMember* member) const;
    // A restored squadron takes its slot again.
    static void postRestoreMember(StrikeGroup* group, Squadron* squadron, int32_t index);
    // A new member slot for the squadron, following the member `follow` (-1: none); its index.
    int32_t addMember(Squadron* squadron, int16_t follow, uint32_t flags);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "SG"; }
    bool isDeterministic() const override { return true; }

    uint32_t m_id = 0;
    SGFormation* m_currentFormation = nullptr;
    std::vector<FormationGroup> m_groups;
    // The member slots (a deque: squadrons keep pointers to their records) and the combat groups.
    std::deque<StrikeGroupMember> m_members;
    std::vector<StrikeGroupGroup> m_combatGroups;
};
