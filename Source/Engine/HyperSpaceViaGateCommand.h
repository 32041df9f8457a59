// The gate jump: a squadron flies to an allied gate ship, pays the fare to the gate, fades into
// hyperspace, is held by the universe's hyperspace manager for its gate transit time and reappears
// beyond the partner gate ship, continuing its line of approach. A gate lost on the way drops it
// out where its formation is.
#pragma once

#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/EntID.h"

#include <cstdint>

class FormHyperspaceGateCommand;
class Ship;
class Squadron;

class HyperSpaceViaGateCommand : public HyperSpaceBaseCommand {
public:
    enum State : int32_t {
        Start = 0,
        FlyingTowardsGate = 1,
        FlyingIntoGate = 2,
        EnteringHyperspace = 3,
        InHyperspace = 4,
        Exiting = 5,
        Arrived = 6,
        Recovering = 7,
    };

    HyperSpaceViaGateCommand(Squadron* squadron, const EntID& gate, CommandOrigin origin);
    explicit HyperSpaceViaGateCommand(SaveGameData* data);

    bool update(float dt) override;
    // Not once the squadron enters the gate; a new gate jump replaces this one only through
    // another gate ship; any other command does.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_HyperspaceViaGate; }
    const char* getName() const override { return "COMMAND_HyperspaceViaGate"; }
    bool allowPassiveActions() const override { return m_State <= FlyingIntoGate; }
    bool allowPassiveDocking() const override { return true; }
    void resetCommand() override;
    void cleanUpCommand() override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;

    float getTransitTime() const override;
    void exitHyperspace() override;
    void dropOutOfHyperspace() override;
    void jumpEffectToEnd() override;

    // "HyperSpaceViaGateCommand": gate, state, timer, arrival offset; then the base's chunks.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "HyperSpaceViaGateCommand"; }

    // The fare, with 10 fraction bits, for the traveller to jump through the gate: the gate type's
    // fare factor times the traveller type's fare multiplier; 0 when a squadron, its lead ship or
    // either type's record is missing.
    static int32_t getCostOfUsingGate(const Squadron* traveller, const Squadron* gate);

    EntID m_gateTarget;
    int32_t m_State = Start;
    float m_Time = 0.0f;
    vector3 m_offestFromEndGate;

private:
    bool updateWithGate(float dt, Ship* gate, FormHyperspaceGateCommand* gateCommand);
    bool gateLost();
    void enterManager();
};
