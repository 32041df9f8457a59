// The attack-move command: a move that stops to fight the enemies it meets on the way and then
// flies on. On each scan frame of its flight it looks for retaliation targets as an aggressive
// squadron would (whatever its own tactics); with some, it parks itself as the squadron's inactive
// command, ready to plan its flight anew, and the squadron attacks them. In a strike group every
// attack-moving member turns to the attack together. Game thread only.
#pragma once

#include "Source/Engine/MoveCommand.h"

class Selection;

class AttackMoveCommand : public MoveCommand {
public:
    AttackMoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin)
        : MoveCommand(squadron, destination, origin)
    {
    }
    explicit AttackMoveCommand(SaveGameData* data) : MoveCommand(data) {}

    CommandType getCommandType() const override { return COMMAND_AttackMove; }
    // The retaliation check of the moving phase (scan frames of moveScanningForRetaliationTargetsTiming).
    void checkAttack() override;
    // Switches this squadron from moving to attacking the targets: the combat event (code 0), the
    // move parked as the inactive command at its first state, an internal retaliating attack.
    void orderAttack(const Selection& targets);

    // "AttackMoveCommand" (no members of its own), then the move's chunks.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AttackMoveCommand"; }
};
