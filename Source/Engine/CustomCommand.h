// The custom command: the ship type's scripted ability, at a target or none. So far its target,
// its answers to the squadron and its end at its first update; the ship commands issue completes it
// in place.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class CustomCommand : public Command {
public:
    CustomCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit CustomCommand(SaveGameData* data);

    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    // A custom command runs latent when its type record says so (none does so far).
    bool isLatentCommand() const override { return false; }
    // A repeated custom order at the same target reaches this command instead of replacing it.
    bool canLatentBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Custom; }
    const char* getName() const override { return "COMMAND_Custom"; }
    bool strikeGroupLeaveInterrupts() const override { return false; }

    // "CustomCommand": the target by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "CustomCommand"; }

    EntID m_target;
};
