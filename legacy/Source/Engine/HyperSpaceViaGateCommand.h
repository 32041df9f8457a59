// The legacy jump through a gate: the squadron flies to an allied gate ship, into it, registers
// (paying the fare unless a script ordered it), is carried by the hyperspace manager to the
// partner gate and comes out beyond it, continuing the way it flew in. A lost gate or partner
// ends the command (status 3), dropping a squadron in transit out where it is.
//
// States: 0 start, 1 flying to the gate, 2 flying into it, 3 entering hyperspace, 4 in transit,
// 5 fading in, 6 out of hyperspace, 7 recovering. Saved with the game. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"

class FormHyperspaceGateCommand;
class Ship;

class HyperSpaceViaGateCommand : public HyperSpaceBaseCommand {
public:
    HyperSpaceViaGateCommand(Squadron* squadron, const EntID& gate, CommandOrigin origin)
        : HyperSpaceBaseCommand(LCOMMAND_HyperspaceViaGate, squadron, origin), m_gateTarget(gate)
    {
    }
    explicit HyperSpaceViaGateCommand(SaveGameData* data) : HyperSpaceBaseCommand(LCOMMAND_HyperspaceViaGate, data) {}
    const char* getName() const override { return "COMMAND_HyperspaceViaGate"; }
    const char* saveToken() const override { return "HyperSpaceViaGateCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_HyperspaceViaGate; }

    bool update(float dt) override;
    // The squadron is left where the transit put it.
    void cleanUpCommand() override {}

    float getTransitTime() const override;
    // At the exit gate plus the offset, moved to free space; state 6 in every case.
    void exitHyperspace() override;
    // Where the squadron is, moved to free space; state 6.
    void dropOutOfHyperspace() override;

    // The fare, with 10 fraction bits, for the traveller to jump through the gate: the gate type's
    // fare factor times the traveller type's fare multiplier; 0 when a squadron, its lead ship or
    // either type's record is missing.
    static int32_t getCostOfUsingGate(const Squadron* traveller, const Squadron* gate);

    // Saved, in this order (the state is the base's member).
    EntID m_gateTarget;
    float m_Time = 0.0f;
    vector3 m_offestFromEndGate;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    bool updateWithGate(float dt, Ship* gate, FormHyperspaceGateCommand* gateCommand);
    bool gateLost();
    void flyToNearGate(Ship* gate);
    void flyToGate(Ship* gate);
};
