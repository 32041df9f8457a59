// The salvage-capture command: a squadron docks a captured or salvaged ship with its own side. So
// far its targets, its answers to the squadron and its end at its first update; the ship commands
// issue completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class SalCapCommand : public Command {
public:
    SalCapCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin);
    explicit SalCapCommand(SaveGameData* data);

    bool update(float dt) override;
    // Only a new salvage capture of the same first target is refused.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_SalCap; }
    const char* getName() const override { return "COMMAND_SalCap"; }

    // "SalCapCommand": the targets by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalCapCommand"; }

    std::vector<EntID> m_targets;
};
