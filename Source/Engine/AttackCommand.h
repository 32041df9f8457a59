// The attack command. Stand-in of what the order feedback proxy asks of it; the ship commands issue
// completes it.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class Ent;
class Selection;
class Squadron;

class AttackCommand : public Command {
public:
    AttackCommand() : Command(COMMAND_Attack) {}
    int32_t getWeaponActivation() const override { return m_weaponActivation; }

    int32_t m_weaponActivation = 1;
    // A special attack (its weapons are those of activation 2) and a kamikaze run.
    bool m_specialAttack = false;
    // The kamikaze run: the ships fly into their targets (the maneuver "Empty" starts it).
    void kamikaze() { m_kamikaze = true; }
    bool isKamikaze() const { return m_kamikaze; }
    bool isATarget(const Ent* ent) const;
    std::vector<EntID> m_targets;
    bool m_kamikaze = false;

    // The object of the selection the squadron would take first, or null (stand-in: the first).
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
};
