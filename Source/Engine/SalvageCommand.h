// The salvage command: a squadron latches onto a salvageable ship and tows it home. So far its
// target, its answers to the squadron and its end at its first update; the ship commands issue
// completes it in place.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class SalvageCommand : public Command {
public:
    SalvageCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit SalvageCommand(SaveGameData* data);

    bool update(float dt) override;
    // Only a new salvage of the same target is refused.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Salvage; }
    const char* getName() const override { return "COMMAND_Salvage"; }

    // "SalvageCommand": the target by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalvageCommand"; }

    EntID m_target;
};
