// The attack command: a squadron attacks a list of targets. It keeps the targets, chooses the
// current one by the attacker type's family priorities, brings the squadron within reach (flying
// straight at the target, climbing above it or breaking at once, as the tuning of the target's
// family asks), hands the fight to the formation's attack command, follows lost targets to where
// they were last seen, retaliates, rams its target in a kamikaze run and keeps in step with its
// strike group. It also holds the ranking of targets and the test of what may be attacked.
//
// States: 0 start, 1 moving to the target, 2 breaking off, 3 attacking, 4 going to the last known
// position. Game thread only; nothing here draws a random number.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"

class AttackCommandStaticInfo;

// What a ranking of targets is measured against: the attacker type's tuning (priorities by attack
// family; null ranks every family alike), the object distances and heading are taken from (a ship,
// or a missile choosing for its launcher), and the attacker's current target (null for none).
struct AttackSortData {
    const AttackCommandStaticInfo* tuning = nullptr;
    const Ent* attacker = nullptr;
    const Ent* currentTarget = nullptr;
};

// Ranks two candidate targets for an attacker. `Compare(a, b)` is true when `a` is the better
// target: living before dead, not being taken by a friend, then the lower score of family priority
// and distance band, the current target, the nearer distance band, more attackers already on it,
// more in front, strictly nearer. A pass keeping its best and replacing it only when a candidate
// compares better leaves the earlier of equals.
struct CompareShipsByPriority : Selection::MinElementCompare {
    // A family not in the tuning's list ranks behind every listed one at ordinary distances.
    static constexpr uint32_t kUnlistedPriority = 10000;

    CompareShipsByPriority() = default;
    explicit CompareShipsByPriority(const AttackSortData& sortData) : data(sortData) {}

    AttackSortData data;

    bool Compare(const Ent& a, const Ent& b) const override;
    // The family's priority: its place in the tuning's list, or the unlisted priority.
    static uint32_t familyPriority(const AttackCommandStaticInfo* tuning, int32_t family);
    // The score of a target at the distance (lower is better).
    uint64_t score(const Ent& target, float distance) const;
    // The best object of the selection (the earlier of equals), null for an empty one.
    Ent* best(const Selection& targets) const;
};

class AttackCommand : public Command {
public:
    enum State : int32_t {
        Start = 0,
        MovingToTarget = 1,
        BreakingOff = 2,
        Attacking = 3,
        GoingToLastPos = 4,
    };
    // How the squadron's formation breaks up for the attack (a tuning value).
    enum BreakStyle : int32_t { StraightAndScatter = 0, ClimbAndPeelOff = 1, BreakImmediately = 2 };
    // The kamikaze ram: the squared distance between the squadron and its target at which the ship
    // rams is at most (attacker radius + target radius + this)^2.
    static constexpr float kRamReach = 25.0f;

    AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                  bool specialAttack, const vector3& groupOffset, bool kamikaze);
    explicit AttackCommand(SaveGameData* data);

    // One step of the state machine; false once the attack is over.
    bool update(float dt) override;
    // True when the new command replaces this one; false when it was merged into this one (a new
    // attack still holding the current target) or refused (a kamikaze run yields only to orders).
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Attack; }
    const char* getName() const override { return "COMMAND_Attack"; }
    // Base lines, then the state's name, "ATTACKSTATE_Retaliating" and "ATTACKSTATE_ForceAttack".
    void getDebugStrings(std::vector<DebugString>& out) const override;
    bool useAvoidance() const override { return !m_kamiAttack; }
    int32_t getWeaponActivation() const override { return m_specialAttack ? 2 : 1; }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    void cleanUpCommand() override;
    // Stops the squadron's formations and starts again at state 0.
    void resetCommand() override;
    bool propegateCommandTo(Squadron* other) override;
    void strikeGroupLeaderIsChanging(Squadron* newLeader, bool sameBatch) override;

    // The current target after validation (dropping a target latched by friends, choosing the
    // best attackable one when it is gone), or null.
    Ent* GetCurrentTarget();
    // The object of the current target, unvalidated (null when gone).
    Ent* getCurrentTarget() const { return m_CurrentTarget.getEntPtr(); }
    // The target the formation's attack style holds, else the command's own; for display.
    Ent* getTargetNonDeterministicSafe() const;

    // Turns the attack into a kamikaze run when the tuning allows it and it is not one already:
    // the formation attacks the current target and performs the maneuver "Empty".
    void kamikaze();
    bool isKamikaze() const { return m_kamiAttack; }
    bool isForceAttack() const { return m_forceAttack; }
    // The state of the attack (State); the computer player asks whether it is Attacking.
    int32_t getAttackState() const { return m_State; }
    bool isATarget(const Ent* ent) const { return ent != nullptr && m_targetList.has(ent); }
    // Yield only to orders (origin 0) while set; the face-target style sets it for a moment.
    void setOrdersOnly(bool on) { m_ordersOnly = on; }
    bool isOrdersOnly() const { return m_ordersOnly; }
    // Whether the sensors view's battle pings have counted this command (display state: written by
    // the view, never read by the simulation, not saved).
    bool m_sensorsBattleCounted = false;

    // The object of the selection the squadron's ship would take first by its type's priorities
    // (no current target), or null; without a ship the first.
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
    // Whether the object may be attacked by the squadron running `command` (the squadron's active
    // command; null: no player's view and no force attack): a family that may be attacked, out of
    // hyperspace, awake, alive, seen by the command's player (scripts see everything), an enemy or
    // force-attacked, not in the attacker's own salvage or capture and not latched by friends.
    static bool isAttackable(const Ent* target, const Command* command);
    // Whether a strike group may surround the object (a mesh object whose type says so).
    static bool canBeSurrounded(const Ent* object);
    // The break style the attacker type's tuning gives against a family (0 without a tuning).
    static int32_t getBreakStyleFor(const AttackCommandStaticInfo* tuning, int32_t family);

    // "AttackCommand": every member the command reads, then the base's chunk. The orders-only mark
    // is not in the chunk: a restored kamikaze run sets it again.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AttackCommand"; }

    Selection m_targetList;
    vector3 m_lastKnownEnemyPos;
    EntID m_CurrentTarget;
    float m_Time = 0.0f;
    float m_BreakDistanceSqr = 0.0f;
    int32_t m_State = Start;
    int32_t m_lastValidTargetsAttackFamilyID = 0;
    bool m_retaliating = false;
    bool m_specialAttack = false;
    bool m_forceAttack = false;
    bool m_kamiAttack = false;
    vector3 m_groupOffset;
    bool m_NDspawnedBattleEvent = false;
    bool m_initializeWithKamiAttack = false;

private:
    int32_t internalUpdate(float dt);
    void scanForNewTargets();
    // The break style for the target and, for a focused strike-group member against a target that
    // can be surrounded, the distance to keep (else -1).
    int32_t getBreakStyleForStrikeGroup(const Ent* target, float* desired) const;
    void flyStraightAtEnemy(const Ent* target, float desired);
    void flyToAboveEnemy(const Ent* target);
    void flyToLastKnownPosition();
    void breakAllAndAttack(Ent* target);
    void makeSureAllAreAttacking(Ent* target);
    // The formation attacks the target (the maneuver "Empty" during a kamikaze run).
    void formationAttack(Ent* target);
    bool strikeGroupLeaderAttacking() const;
    // The range at which the squadron breaks formation: tuning multiplier × longest weapon range.
    float breakRange() const;
    void publishCombat(const Selection* targets, int32_t code) const;
    // The attack is over: the combat event (code 2) and the clean-up.
    int32_t finish();

    bool m_ordersOnly = false;
};
