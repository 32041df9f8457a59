// The retire command: scraps a ship at a carrier. It flies nothing itself: on its first update it
// finds a carrier, parks itself as the squadron's inactive command and puts a dock command in
// front of it; the carrier's hold, seeing the parked retire command when the ship comes in,
// retires the ship. A dock command that ends without that hands the squadron back here, and the
// search starts again. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

class RetireCommand : public Command {
public:
    RetireCommand(Squadron* squadron, CommandOrigin origin) : Command(squadron, origin) {}
    explicit RetireCommand(SaveGameData* data) : Command(data) {}

    // No carrier: GE_CommandCouldNotBeIssued and the command ends. Otherwise it parks itself behind
    // a dock command to that carrier and keeps running.
    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Retire; }
    bool canJoinStrikeGroup() const override { return false; }
    const char* getName() const override { return "COMMAND_Retire"; }

    // "RetireCommand" (no members of its own), then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override { return saveWith(data, type, "RetireCommand", {}); }
    bool restore(SaveGameData* data) override { return restoreWith(data, "RetireCommand", {}); }
    const char* saveToken() const override { return "RetireCommand"; }
};
