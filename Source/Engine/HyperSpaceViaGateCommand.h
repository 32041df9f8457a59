// The gate jump command: a squadron jumps through the hyperspace gate two ships hold open. So far
// its gate, its answers to the squadron and its end at its first update; the ship commands issue
// completes it in place.
#pragma once

#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/EntID.h"

#include <cstdint>

class Squadron;

class HyperSpaceViaGateCommand : public HyperSpaceBaseCommand {
public:
    HyperSpaceViaGateCommand(Squadron* squadron, const EntID& gate, CommandOrigin origin);
    explicit HyperSpaceViaGateCommand(SaveGameData* data);

    bool update(float dt) override;
    // A new gate jump replaces this one only through another gate ship; any other command does.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_HyperspaceViaGate; }
    const char* getName() const override { return "COMMAND_HyperspaceViaGate"; }
    bool allowPassiveActions() const override { return true; }
    bool allowPassiveDocking() const override { return true; }

    // "HyperSpaceViaGateCommand": the gate by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "HyperSpaceViaGateCommand"; }

    // The fare, with 10 fraction bits, for the traveller to jump through the gate: the gate type's
    // fare factor times the traveller type's fare multiplier; 0 when a squadron, its lead ship or
    // either type's record is missing.
    static int32_t getCostOfUsingGate(const Squadron* traveller, const Squadron* gate);

    EntID m_gate;
};
