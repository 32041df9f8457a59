// The command by which two ships form a hyperspace gate. Each of the pair names the other; the
// first to update charges the pair's set-up cost once, then both hold their place facing each
// other and keep a list of the squadrons travelling through them. Travellers register with the
// entry gate (paying the fare) through registerWithGate.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/Selection.h"

class Ship;

enum FormHyperspaceGateState : int32_t {
    FORMHYPERSPACEGATESTATE_Start = 0,
    FORMHYPERSPACEGATESTATE_Waiting = 1,
    FORMHYPERSPACEGATESTATE_Ready = 2,
};

class FormHyperspaceGateCommand : public Command {
public:
    // The squadron forming the gate with `squadron`.
    FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin);
    explicit FormHyperspaceGateCommand(SaveGameData* data) : Command(data) {}

    // Tests the pairing, charges the set-up cost once per pair and holds the gate facing its
    // partner; true while the gate stands (always, until replaced).
    bool update(float dt) override;
    // Only another gate command with another partner replaces it, and only while the gate waits
    // (state 1) or nothing travels through it.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_FormHyperspaceGate; }
    const char* getName() const override { return "COMMAND_FormHyperspaceGate"; }
    void resetCommand() override;
    void cleanUpCommand() override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    // The partner squadron, or null once the universe has none of its id.
    Squadron* getPartner() const;
    // The gate at the other end: the partner squadron, or null.
    Squadron* getTargetGate() const { return getPartner(); }

    // A traveller asks this (entry) gate to let it through: false when the pairing is broken or
    // its owner cannot pay the fare (status 6); on success its lead ship is listed on both gates.
    bool registerWithGate(Squadron* traveller);

    // The set-up cost of a gate of the squadron's lead-ship type, with 10 fraction bits: whole
    // resource units × 1024; 0 without a squadron, lead ship or gate record.
    static int32_t costOfSettingUpGate(const Squadron* squadron);
    // The record's values: approach distance, exit distance, set-up cost, fare factor.
    static float approachDistance(const Ship* gateShip);
    static float exitDistance(const Ship* gateShip);

    // "FormHyperspaceGateCommand": state, partner, travellers, paid flag; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormHyperspaceGateCommand"; }

    int32_t m_State = FORMHYPERSPACEGATESTATE_Start;
    uint32_t m_targetSquadID = 0;
    Selection m_shipsInHyperSpace;
    bool m_payedTheSetUpCost = false;

private:
    // The partner's gate command when it points back at this command's squadron, else null.
    FormHyperspaceGateCommand* pairedCommand() const;
    void showAnimation(int32_t madState) const;
    void waitUnpaired();
};
