// A legacy squadron's command to form a hyperspace gate with a partner gate squadron, and the
// registry of the squadrons travelling through the pair: a traveller registers with its entry gate
// (paying the fare unless a script ordered it) and its ships are listed on both gates. Saved with
// the game. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/Selection.h"

class Ship;
class Squadron;

class FormHyperspaceGateCommand : public Command {
public:
    FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin);
    explicit FormHyperspaceGateCommand(SaveGameData* data) : Command(LCOMMAND_FormHyperspaceGate, data) {}
    const char* getName() const override { return "COMMAND_FormHyperspaceGate"; }
    const char* saveToken() const override { return "FormHyperspaceGateCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_FormHyperspaceGate; }
    // One step: in state 0 a pair that names each other is set up (the first of the two to step
    // pays the set-up cost for both, a script's gate nothing; short funds break the pairing), the
    // gate holds its place facing the partner, shows its activation, publishes status 4 and is
    // ready (state 2); without a partner it shows its deactivation and waits (state 1). A ready
    // gate whose partner goes or names another waits and forgets its travellers; otherwise it
    // drops the travellers that have ended their jump. Always true: a gate stays until replaced.
    bool update(float dt) override;

    // The partner gate squadron (found by its id), or null.
    Squadron* getTargetGate() const;
    // A traveller asks this (entry) gate to let it through: false when the partner is gone or does
    // not name this squadron back, or when the traveller's owner cannot pay the fare (status 6);
    // on success the fare is paid and the traveller's ships are listed on both gates.
    bool registerWithGate(const Squadron* traveller);

    // The gate radius r (a traveller is at the gate within it) and the exit distance d (how far
    // beyond the partner gate it comes out), from the gate ship type's record or its defaults; and
    // what setting up a gate of the squadron's lead-ship type costs, with 10 fraction bits (whole
    // resource units × 1024; 0 without a squadron, lead ship or gate record).
    static int32_t costOfSettingUpGate(const Squadron* squadron);
    static float approachDistance(const Ship* gateShip);
    static float exitDistance(const Ship* gateShip);

    // 2 once the gate is up and ships may jump through it.
    enum : int32_t { kStart = 0, kWaiting = 1, kReady = 2 };
    // Saved, in this order.
    int32_t m_State = 0;
    uint32_t m_targetSquadID = 0;
    Selection m_shipsInHyperSpace;
    bool m_payedTheSetUpCost = false;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    // The partner's gate command when it names this command's squadron back, else null.
    FormHyperspaceGateCommand* pairedCommand() const;
    // The first ship's animation state.
    void showAnimation(int32_t state) const;
    // The pairing broken: no partner, the deactivation shown, state 1.
    void waitUnpaired();
    // The first formation holds the squadron's place, turned to the partner's first ship.
    void holdFacing(const Squadron* partner) const;
    // Whether a listed traveller is still on its way: its squadron's active command is a jump and
    // it is in hyperspace or fading in or out.
    static bool stillTravelling(const Ship* ship);
};
