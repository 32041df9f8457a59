// A legacy strike group: squadrons of one player bound into a formation tree so that they move as
// one. The squadron at the root (the centre) sets the pace; the others keep stations relative to
// it, slowed while they are out of place. The group flies its own copy of the formation's tree;
// it has no grouping modes, supply, multipliers, history, batches or leaders. The universe owns
// every group (filed under its id) and deletes one whose update finds no squadrons left. Game
// thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Source/Engine/SaveObject.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

class SaveGameData;
class Selection;
class Squadron;
class StrikeGroupFormationNode;

// The order a strike group takes its squadrons in: a before b when the squared distance from b's
// deterministic position to the reference point is greater than a's, so the nearest come first;
// squadrons at equal distances are equal (a stable sort keeps them in the order given).
struct SquadronSort {
    vector3 reference;
    bool operator()(const Squadron* a, const Squadron* b) const;
};

class StrikeGroup : public SaveObject, public SquadronList::Observer {
public:
    // Re-forming after a member left waits for a frame where the frame counter plus the first
    // member's lead ship's id number divides by this.
    static constexpr uint32_t kReformFrames = 32;

    // A group on its own copy of the tree, filed in the universe under the lowest free id.
    StrikeGroup(const StrikeGroupFormationNode& tree, const std::string& name);
    // The empty group a save is read into.
    explicit StrikeGroup(SaveGameData* data);
    ~StrikeGroup() override;
    StrikeGroup(const StrikeGroup&) = delete;
    StrikeGroup& operator=(const StrikeGroup&) = delete;

    uint32_t getID() const { return m_id; }
    const std::string& getFormationName() const { return m_strikeGroupName; }
    const SquadronList& getSquadrons() const { return m_allSquadrons; }
    // The group's tree (null only for a group read from a save without one).
    const StrikeGroupFormationNode* getFormation() const { return m_formation; }
    const vector3& getDestination() const { return m_destination; }
    bool isInCombat() const { return m_groupInCombat; }
    bool squadronsWereRemoved() const { return m_squadronsRemoved; }

    // Appends the squadron, places it in the tree (the destination then ahead of the centre's
    // lead ship) and makes the group the squadron's.
    void addSquadron(Squadron* squadron);
    void removeSquadron(Squadron* squadron);
    // The squadron's offset from the centre (in the centre's lead ship's axes) and the centre;
    // false while the group is in combat, has no tree or does not hold the squadron.
    bool getSquadronStation(const Squadron* squadron, Squadron*& parent, vector3& offset) const;
    // The fraction of top speed the squadron may fly at to let the members out of place catch up
    // (0 without a tree).
    float getMaxSpeedFraction(const Squadron* squadron) const;
    Squadron* getCentreSquadron() const;
    // The centre flies to `point`: turning back past the mirror angle mirrors the tree first.
    void newDestination(const vector3& point);
    // One tick: 0 when the group has no squadrons left (the universe deletes it), else 1.
    int32_t update(float dt);
    // The largest distance of a member's station from the centre.
    float getCurrentFormationSlotRadius() const;

    // A new group of the squadrons on the named formation, or null (no squadrons, no such
    // formation or a formation without a tree).
    static StrikeGroup* formStrikeGroupFrom(std::list<Squadron*>& squadrons, const std::string& name);
    static StrikeGroup* formStrikeGroupFrom(const SquadronList& squadrons, const std::string& name);
    // The distinct groups of the squadrons, each once, in the order of its first listed member.
    static void convertSquadronListIntoStrikeGroups(const SquadronList& squadrons, std::list<StrikeGroup*>& groups);
    // The listed squadrons leave their groups (those not in combat); the rest of each such group
    // forms a new group on the same formation.
    static void splitFromParentStrikeGroups(const SquadronList& squadrons);
    // Whether every member of every group of the selected ships' squadrons is selected.
    static bool isSelectionAllOfAStrikeGroup(const Selection& selection);

    void Notify_Insertion(Squadron* squadron) override;
    void Notify_Removal(Squadron* squadron) override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "StrikeGroup"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct StrikeGroupSaveRows;
    void updateGroupInCombat();
    void reformStrikeGroup();
    // Joins, repairs or is left out, as the squadron can.
    void addSquadronToStrikeGroup(Squadron* squadron, const Selection& toRepair);

    SquadronList m_allSquadrons;
    StrikeGroupFormationNode* m_formation = nullptr;
    bool m_squadronsRemoved = false;
    bool m_groupInCombat = false;
    vector3 m_destination;
    std::string m_strikeGroupName;
    uint32_t m_id = 0;
};
