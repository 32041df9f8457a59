// A legacy squadron's attack command as far as its squadron's orders and retaliation reach it: the
// targets, whether it retaliates, whether it is a special attack, the squadron's offset in its
// group, and the filter of what may be attacked. The attack styles, the formations' attack and the
// kamikaze split come with the legacy attack commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/Selection.h"

// stand-in: qv_orders_prevel
class AttackCommand : public Command {
public:
    AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                  bool specialAttack, const vector3& offset);
    explicit AttackCommand(SaveGameData* data) : Command(LCOMMAND_Attack, data) {}
    const char* getName() const override { return "AttackCommand"; }
    const char* saveToken() const override { return "AttackCommand"; }

    // Whether the object may be attacked by the command (a Command*, or none): an object that is
    // still in the simulation (not a zombie), not owned by the command's squadron's owner or one
    // of its allies.
    static bool isAttackable(const Ent* object, void* command);
    // The target of `targets` the squadron would attack first (the order feedback's pick).
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);

    const Selection& getTargets() const { return m_targets; }
    bool isRetaliating() const { return m_retaliating; }
    bool isSpecialAttack() const { return m_specialAttack; }
    const vector3& getOffset() const { return m_offset; }
    // A kamikaze attack: its ships ram their targets, and a collision with one of them trades each
    // ship's health scaled up.
    bool isKamikaze() const { return m_kamiAttack; }
    void setKamikaze(bool on) { m_kamiAttack = on; }

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct LeastCommandSaveRows;
    Selection m_targets;
    bool m_retaliating = false;
    bool m_specialAttack = false;
    vector3 m_offset = vector3(0.0f, 0.0f, 0.0f);
    bool m_kamiAttack = false;
};
