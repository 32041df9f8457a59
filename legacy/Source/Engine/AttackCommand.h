// A legacy squadron's attack command: it keeps the list of objects the squadron may attack, picks
// the current target by the attacker type's family priorities, brings the squadron's formation
// close, breaks it into micro formations by the break style of the target family's attack-style
// tuning (straight at the enemy and scatter, climb above it and peel off ships one group at a
// time, or break at once), and ends when nothing is left to attack. A lost target is followed to
// where it was last seen unless the attack only answers an attack. Game thread only; nothing here
// draws a random number.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"

class AttackCommandStaticInfo;
class Formation;
class Ship;

// Ranks candidate targets for an attacker: `Compare(a, b)` is true when `a` is the better one:
// living before dead, then the lower family rank (the family's place in the attacker type's
// priority list, unlisted families last), then the current target, then the nearer one. A pass
// that keeps its best and replaces it only when a candidate compares better leaves the first of
// equals.
struct CompareShipsByPriority {
    static constexpr int32_t kUnlistedRank = 10000;

    const AttackCommandStaticInfo* tuning = nullptr;
    const Ent* attacker = nullptr;
    const Ent* currentTarget = nullptr;

    bool Compare(const Ent& a, const Ent& b) const;
    static int32_t familyRank(const AttackCommandStaticInfo* tuning, int32_t family);
    // The first best object of the selection; null for an empty one.
    Ent* best(const Selection& targets) const;
};

class AttackCommand : public Command {
public:
    enum State : int32_t { Start = 0, Approaching = 1, PeelingOff = 2, AllAttacking = 3, ToLastKnownPosition = 4 };
    enum BreakStyle : int32_t { StraightAndScatter = 0, ClimbAndPeelOff = 1, BreakImmediately = 2 };
    // Within this of the last known position (squared) the attack is over.
    static constexpr float kArrivedSquared = 40000.0f;
    // The combat kind of the attack-finished event.
    static constexpr int32_t kFinishedCombatKind = 2;

    AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                  bool specialAttack, const vector3& groupOffset);
    explicit AttackCommand(SaveGameData* data) : Command(data) { watchGoneTargets(); }

    CommandType getCommandType() const override { return LCOMMAND_Attack; }
    const char* getName() const override { return "AttackCommand"; }
    const char* saveToken() const override { return "AttackCommand"; }

    // One step; false once the attack is over (the clean-up has run then).
    bool update(float dt) override;
    // The framework's clean-up, then the squadron flies as one formation again.
    void cleanUpCommand() override;
    // Stops the formations and starts again from state 0.
    void resetCommand() override;
    // Never while an attack style moves the squadron on the attack's behalf; a new attack that
    // still holds what is being attacked is absorbed (false) instead of restarting the attack.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    int32_t getWeaponActivation() const override { return m_specialAttack ? 2 : 1; }
    // A kamikaze run steers into its target instead of round it.
    bool useAvoidance() const override { return !m_kamiAttack; }

    // The current target after dropping what may no longer be attacked, refilled from the
    // squadron's retaliation targets when the list ran dry; null when none is left.
    Ent* GetCurrentTarget();
    // Adds the squadron's retaliation targets: those of the last valid target's family unless
    // retaliating already, else all of them (and the attack becomes a retaliation when there are
    // some).
    void scanForNewTargets();
    // Every formation of the squadron becomes its own ship's kamikaze run on the current target,
    // when the tuning allows it and the attack is no kamikaze run already.
    void kamikaze();

    // Whether the object may be attacked by the squadron running `command` (a Command*, or null):
    // a family that may be attacked, not dead, in hyperspace or asleep, healthy, seen by the
    // command's player (scripts see everything), and no ally unless the attack is forced.
    static bool isAttackable(const Ent* object, void* command);
    // The target of the selection the squadron's first ship would take first, or null.
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
    // The squadron's first ship's attack tuning, or null.
    static const AttackCommandStaticInfo* tuningOf(const Squadron* squadron);

    const Selection& getTargets() const { return m_targetList; }
    bool isRetaliating() const { return m_retaliating; }
    bool isSpecialAttack() const { return m_specialAttack; }
    bool isForceAttack() const { return m_forceAttack; }
    const vector3& getOffset() const { return m_groupOffset; }
    bool isKamikaze() const { return m_kamiAttack; }
    // Only the flag (a collision test's set-up); kamikaze() makes the real run.
    void setKamikaze(bool on) { m_kamiAttack = on; }
    int32_t getState() const { return m_State; }
    float getBreakDistanceSqr() const { return m_BreakDistanceSqr; }
    const vector3& getLastKnownEnemyPos() const { return m_lastKnownEnemyPos; }
    Ent* getCurrentTargetObject() const { return m_CurrentTarget.getEntPtr(); }
    // Set by an attack style while it orders the squadron a move for the attack; cleared at the
    // start of every update.
    void setOwnMove(bool on) { m_ownMove = on; }
    bool isOwnMove() const { return m_ownMove; }

    // An object leaving the simulation goes off the target lists of every attack under way, the
    // squadrons' and their formations', and off the retaliation targets a moving formation fires
    // at between two scans, before it is deleted: the tick, the attack styles made from those
    // lists and the computer players read them (this edition's selections are not told). Every
    // attack command made, and every scan of a moving formation, registers the hook that does it.
    static void watchGoneTargets();

    // ---- Saved members, in the save record's order ----
    Selection m_targetList;
    int32_t m_State = Start;
    float m_Time = 0.0f;
    float m_BreakDistanceSqr = 0.0f;
    EntID m_CurrentTarget;
    int32_t m_nNumberOfShipsInMicroFormations = 0;
    bool m_retaliating = false;
    int32_t m_lastValidTargetsAttackFamilyID = 0;
    bool m_specialAttack = false;
    vector3 m_lastKnownEnemyPos = vector3(0.0f, 0.0f, 0.0f);
    bool m_forceAttack = false;
    bool m_kamiAttack = false;
    vector3 m_groupOffset = vector3(0.0f, 0.0f, 0.0f);
    // Display state: counted by the sensors view's battle pings, never read by the simulation.
    bool m_NDspawnedBattleEvent = false;

protected:
    // "AttackCommand": the members above in order (the sensors view's mark not deterministic).
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    void flyStraightAtEnemy(Ent* target, Ship* lead);
    void flyToAboveEnemy(Ent* target, Ship* lead);
    void breakAllAndAttack(Ent* target);
    void makeSureAllAreAttacking(Ent* target);
    void FlyToLastKnownPosition();
    void publishFinished();
    // The break-distance fraction times the lead ship's longest active weapon range.
    float breakReach(const Ship* lead) const;
    bool finish();

    bool m_ownMove = false;
};
