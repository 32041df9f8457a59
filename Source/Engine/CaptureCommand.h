// The capture command: a squadron latches onto an enemy ship to take it over. So far its target,
// its answers to the squadron and its end at its first update; the ship commands issue completes it
// in place.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class CaptureCommand : public Command {
public:
    CaptureCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit CaptureCommand(SaveGameData* data);

    bool update(float dt) override;
    // Only a new capture of the same target is refused.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Capture; }
    const char* getName() const override { return "COMMAND_Capture"; }
    bool strikeGroupLeaveInterrupts() const override { return false; }

    // "CaptureCommand": the target by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "CaptureCommand"; }

    EntID m_target;
};
