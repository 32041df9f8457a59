// A legacy squadron's idle command: the squadron holds where it is (a strike-group member that is not
// the group's centre keeps its place at its lead ship) and, once it has waited, looks for ships to
// retaliate against every few frames. It never ends by itself, except for a strike-group member
// without a lead ship, which takes a fresh idle command each step. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

class IdleCommand : public Command {
public:
    enum State : int32_t {
        State_Start = 0,
        State_Waiting = 1,
        State_Scanning = 2,
    };

    // Given by an order, it waits "inactiveIdleTime" seconds before it scans; otherwise it scans
    // from its second step.
    IdleCommand(Squadron* squadron, CommandOrigin origin);
    explicit IdleCommand(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "IdleCommand"; }
    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return LCOMMAND_Idle; }
    // Back to the start: the formations are told to idle or hold again.
    void resetCommand() override { m_State = State_Start; }
    const char* getName() const override { return "COMMAND_Idle"; }

    int32_t m_State = State_Start;
    // Seconds left before the scans begin; counts down every step.
    float m_Time = 0.0f;

private:
    friend struct IdleCommandSaveRows;
    // Holds the squadron's place or idles its formations, and marks every ship launched; false
    // for a strike-group member without a lead ship.
    bool start();
    // On its frames, attacks the retaliation targets or reports the attackers.
    void scan();
};
