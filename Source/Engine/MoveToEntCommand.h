// The move-to-object command: takes a squadron to an object and keeps it there at an offset. So
// far its members, its answers to the squadron and its end at its first update; the ship commands
// issue completes it in place.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class MoveToEntCommand : public Command {
public:
    MoveToEntCommand(Squadron* squadron, const EntID& target, const vector3& offset, CommandOrigin origin);
    explicit MoveToEntCommand(SaveGameData* data);

    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_MoveToEnt; }
    void resetCommand() override { m_State = 0; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    bool shouldResetWhenOnStrikeGroupFollow() const override { return true; }
    const char* getName() const override { return "COMMAND_MoveToEnt"; }
    Ent* getTargetEnt() const override { return m_target.getEntPtr(); }
    // Only for a ship type whose move record switches abilities off: fly to `point` first.
    void useSubDestination(const vector3& point);

    // "MoveToEntCommand": offset, state, target, sub-destination, its flag; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "MoveToEntCommand"; }

    int32_t m_State = 0;
    EntID m_target;
    vector3 m_offsetInWorldSpace;
    vector3 m_subDestination;
    bool m_useSubDestination = false;
};
