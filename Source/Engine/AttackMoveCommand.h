// The attack-move command: a move that attacks what it meets on the way. So far a move of its own
// kind; the formations issue completes it in place.
#pragma once

#include "Source/Engine/MoveCommand.h"

class AttackMoveCommand : public MoveCommand {
public:
    AttackMoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin)
        : MoveCommand(squadron, destination, origin)
    {
    }
    explicit AttackMoveCommand(SaveGameData* data) : MoveCommand(data) {}

    CommandType getCommandType() const override { return COMMAND_AttackMove; }
    // Attacks what the squadron meets while it moves (stand-in: the call is reported; the attack
    // issue completes it).
    void checkAttack() override;
    // The move's saved form under its own token.
    const char* saveToken() const override { return "AttackMoveCommand"; }
};
