// The command by which two ships form a hyperspace gate. So far its partner and state, which the
// carrier's hold reads, and its answers to the squadron; the ship commands issue completes it in
// place.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

enum FormHyperspaceGateState : int32_t {
    FORMHYPERSPACEGATESTATE_Ready = 2,
};

class FormHyperspaceGateCommand : public Command {
public:
    // The squadron forming the gate with `squadron`.
    FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin);
    explicit FormHyperspaceGateCommand(SaveGameData* data) : Command(data) {}

    // Holds the gate until replaced.
    bool update(float) override { return true; }
    // Only another gate command with another partner replaces it, and only while the gate forms
    // (state 1) or nothing travels through it.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_FormHyperspaceGate; }
    const char* getName() const override { return "COMMAND_FormHyperspaceGate"; }
    // The partner squadron, gone or not (null once the universe has none of its id).
    Squadron* getPartner() const;
    // The gate at the other end: the partner squadron, or null.
    Squadron* getTargetGate() const { return getPartner(); }

    // "FormHyperspaceGateCommand": the partner's squadron id and the state; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormHyperspaceGateCommand"; }

    uint32_t m_partnerID = 0;
    int32_t m_State = 0;
};
