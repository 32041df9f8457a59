// A legacy squadron's attack move: a move that turns to fight the enemies it meets on the way and
// flies on once the fight is over. On each scan frame of its flight it collects the squadron's
// retaliation targets as an aggressive squadron would; with some, the move is parked as the
// squadron's inactive command and the squadron attacks them (every attack-moving member of its
// strike group with it). Game thread only.
#pragma once

#include "Source/Engine/MoveCommand.h"

class Selection;

class AttackMoveCommand : public MoveCommand {
public:
    AttackMoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin)
        : MoveCommand(LCOMMAND_AttackMove, squadron, destination, origin)
    {
    }
    explicit AttackMoveCommand(SaveGameData* data) : MoveCommand(LCOMMAND_AttackMove, data) {}

    CommandType getCommandType() const override { return LCOMMAND_AttackMove; }
    const char* getName() const override { return "AttackMoveCommand"; }
    const char* saveToken() const override { return "AttackMoveCommand"; }

    // The scan of the moving phase (frames of moveScanningForRetaliationTargetsTiming).
    void checkAttack() override;
    // The combat event (kind 0), the move parked at its first state, an internal retaliating attack.
    void orderAttack(const Selection& targets);

protected:
    // "AttackMoveCommand" (no members of its own), then the move's record.
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
