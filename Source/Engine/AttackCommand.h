// The attack command. Stand-in of what the order feedback proxy asks of it; the ship commands issue
// completes it.
#pragma once

#include "Source/Engine/Command.h"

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
    bool m_kamikaze = false;

    // The object of the selection the squadron would take first, or null (stand-in: the first).
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
};
