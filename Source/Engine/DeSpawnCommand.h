// The de-spawn command: takes a squadron out of the world until a script brings it back. So far its
// answers to the squadron and its end at its first update; the ship commands issue completes it in
// place.
#pragma once

#include "Source/Engine/HyperSpaceBaseCommand.h"

class DeSpawnCommand : public HyperSpaceBaseCommand {
public:
    DeSpawnCommand(Squadron* squadron, CommandOrigin origin) : HyperSpaceBaseCommand(squadron, origin) {}
    explicit DeSpawnCommand(SaveGameData* data) : HyperSpaceBaseCommand(data) {}

    // stand-in: qv_orders
    bool update(float) override { return finishAtFirstUpdate("DeSpawnCommand::update"); }
    // Nothing replaces a de-spawn: new commands wait as the frustrated command.
    bool canBeInterrupted(CommandType, Command*) override { return false; }
    bool allowPassiveActions() const override { return false; }
    CommandType getCommandType() const override { return COMMAND_Despawn; }
    void resetCommand() override {}
    void cleanUpCommand() override {}
    const char* getName() const override { return "COMMAND_Despawn"; }

    // "DeSpawnCommand" (no members of its own so far), then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override { return saveWith(data, type, "DeSpawnCommand", {}); }
    bool restore(SaveGameData* data) override { return restoreWith(data, "DeSpawnCommand", {}); }
    const char* saveToken() const override { return "DeSpawnCommand"; }
};
