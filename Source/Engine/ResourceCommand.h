// The harvest command: a squadron collects resources and brings them to a carrier. So far its
// targets, its answers to the squadron and its end at its first update; the ship commands issue
// completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class ResourceCommand : public Command {
public:
    ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin);
    explicit ResourceCommand(SaveGameData* data);

    bool update(float dt) override;
    // Without a current target yet, any new command replaces it.
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Resource; }
    const char* getName() const override { return "COMMAND_Resource"; }
    // The squadron's best resource target, or null (stand-in: none).
    static Ent* getBestTarget(Squadron* squadron);

    // "ResourceCommand": the targets by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "ResourceCommand"; }

    std::vector<EntID> m_resourceTargetList;
};
