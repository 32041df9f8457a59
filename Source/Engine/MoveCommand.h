// The move command: takes a squadron to a point through its formation, optionally arriving with a
// heading.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/MoveGoalFrame.h"
#include "Source/Mathlib/matrix3.h"

class MoveCommand : public Command {
public:
    MoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin);
    explicit MoveCommand(SaveGameData* data);

    // Issues the move (state 0), then waits for the formation (state 1); false once it has arrived.
    bool update(float dt) override;
    // Any new command replaces a move.
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Move; }
    vector3 getDestinationDtrm() const override { return m_destination; }
    vector3 getDestinationVis() const override { return m_destination; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    bool shouldResetWhenOnStrikeGroupFollow() const override { return true; }
    const char* getName() const override { return "COMMAND_Move"; }
    // Stops the formation; the next update issues the move again.
    void resetCommand() override;
    // Gives another squadron this move: its running move takes this destination and heading and
    // starts again, or a new move is ordered for it.
    bool propegateCommandTo(Squadron* other) override;
    // Arrive facing `heading`.
    void useHeading(const vector3& heading);
    // The attack-move hook of the moving phase; nothing for a plain move.
    virtual void checkAttack() {}

    // "MoveCommand": destination, state, heading, its flag, sub-destination, its flag; then the
    // base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "MoveCommand"; }

    int32_t m_moveState = 0;
    vector3 m_destination;
    vector3 m_subDestination;
    bool m_useSubDestination = false;
    vector3 m_heading = vector3(0.0f, 0.0f, 1.0f);
    bool m_useHeading = false;
};
