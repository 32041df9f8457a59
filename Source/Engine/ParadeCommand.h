// The parade command: a squadron takes a spot in a ship's parade formation. So far its host and
// mode, its answers to the squadron and its end at its first update; the formations issue
// completes it in place.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class ParadeCommand : public Command {
public:
    // 0 orders and automatic parades, 1 squadrons arriving by hyperspace, 2 scripts placing ships at
    // once.
    enum ParadeMode : int32_t { PM_Normal = 0, PM_HyperspaceIn = 1, PM_Instant = 2 };

    ParadeCommand(Squadron* squadron, const EntID& host, ParadeMode mode, CommandOrigin origin);
    explicit ParadeCommand(SaveGameData* data);

    bool update(float dt) override;
    // Only a new parade with the same host and mode is refused (this one simply goes on).
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Parade; }
    const char* getName() const override { return "COMMAND_Parade"; }

    // "ParadeCommand": the host and the mode; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "ParadeCommand"; }

    EntID m_host;
    int32_t m_mode = PM_Normal;
};
