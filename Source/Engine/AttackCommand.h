// The attack command: a squadron attacks a list of targets. So far its targets and flags, the
// kamikaze run, the merging of a new attack on its current target and its end once no target is
// left; the attack styles come with the formations issue, which completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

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

    // The kamikaze run: the ships fly into their targets (the maneuver "Empty" starts it).
    void kamikaze() { m_kamikaze = true; }
    bool isKamikaze() const { return m_kamikaze; }
    bool isATarget(const Ent* ent) const;

    // The object of the selection the squadron would take first, or null (stand-in: the first).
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
};
