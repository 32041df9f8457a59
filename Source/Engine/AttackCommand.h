// The attack command: a squadron attacks a list of targets. So far its targets and flags, the
// kamikaze run, the merging of a new attack on its current target and its end once no target is
// left; the attack styles come with the formations issue, which completes it in place.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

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
struct CompareShipsByPriority {
    // A family not in the tuning's list ranks behind every listed one at ordinary distances.
    static constexpr uint32_t kUnlistedPriority = 10000;

    AttackSortData data;

    bool Compare(const Ent& a, const Ent& b) const;
    // The family's priority: its place in the tuning's list, or the unlisted priority.
    static uint32_t familyPriority(const AttackCommandStaticInfo* tuning, int32_t family);
    // The score of a target at the distance (lower is better).
    uint64_t score(const Ent& target, float distance) const;
};

class AttackCommand : public Command {
public:
    AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                  bool specialAttack, const vector3& groupOffset, bool kamikaze);
    explicit AttackCommand(SaveGameData* data);

    // Goes on while a target is left.
    bool update(float dt) override;
    // Another kind of command, or a real attack given to a retaliation, replaces it; a new attack
    // that still holds the current target is merged into this one (refused).
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Attack; }
    const char* getName() const override { return "COMMAND_Attack"; }
    bool useAvoidance() const override { return !m_kamikaze; }
    int32_t getWeaponActivation() const override { return m_specialAttack ? 2 : 1; }
    // The first target still in the world, or null.
    Ent* getCurrentTarget() const;
    // The current target, for callers outside the simulation step (the computer player).
    Ent* getTargetNonDeterministicSafe() const { return getCurrentTarget(); }

    // The attack's state; the computer player asks for this one.
    static constexpr int32_t ATTACKSTATE_Attacking = 3;
    // The state of the attack: attacking while a target is left (the attack styles' approach,
    // breaking off and regrouping states come with them).
    // stand-in: qv_formations
    int32_t getAttackState() const { return getCurrentTarget() != nullptr ? ATTACKSTATE_Attacking : 0; }

    // The kamikaze run: the ships fly into their targets (the maneuver "Empty" starts it).
    void kamikaze() { m_kamikaze = true; }
    bool isKamikaze() const { return m_kamikaze; }
    bool isATarget(const Ent* ent) const;
    // While set, the command yields only to commands issued as orders: the face-target style
    // leaves a move behind it as the squadron's pending command this way.
    // stand-in: qv_orders
    void setOrdersOnly(bool on) { m_ordersOnly = on; }

    // The object of the selection the squadron's ship would take first by its type's priorities
    // (no current target), or null; without a ship the first.
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
    // Whether the object may be attacked by the squadron running `command` (stand-in: it is there
    // and not dead).
    // stand-in: qv_orders
    static bool isAttackable(const Ent* target, const Command* command);

    // "AttackCommand": the targets by id and the flags; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AttackCommand"; }

    std::vector<EntID> m_targets;
    bool m_retaliating = false;
    bool m_specialAttack = false;
    vector3 m_groupOffset;
    bool m_kamikaze = false;
    bool m_ordersOnly = false;
};
