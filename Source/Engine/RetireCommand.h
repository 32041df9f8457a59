// The retire command: takes a squadron to a carrier or builder to be scrapped for part of its
// cost. So far its answers to the squadron and its end at its first update; the ship commands issue
// completes it in place.
#pragma once

#include "Source/Engine/Command.h"

class RetireCommand : public Command {
public:
    RetireCommand(Squadron* squadron, CommandOrigin origin) : Command(squadron, origin) {}
    explicit RetireCommand(SaveGameData* data) : Command(data) {}

    // stand-in: qv_orders
    bool update(float) override { return finishAtFirstUpdate("RetireCommand::update"); }
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Retire; }
    bool canJoinStrikeGroup() const override { return false; }
    const char* getName() const override { return "COMMAND_Retire"; }

    // "RetireCommand" (no members of its own), then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override { return saveWith(data, type, "RetireCommand", {}); }
    bool restore(SaveGameData* data) override { return restoreWith(data, "RetireCommand", {}); }
    const char* saveToken() const override { return "RetireCommand"; }
};
