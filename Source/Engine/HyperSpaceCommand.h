// The hyperspace command: a jump across the map, or off it. It pays the jump in resource units,
// fades the squadron out, hands it to the universe's hyperspace manager for the transit, places it
// at the nearest free space round its destination with the requested heading, fades it back in and
// waits its recovery time. An off-map jump is free, waits until the ship has slowed down, and stays
// in hyperspace until the command goes or bringOnMap returns it.
#pragma once

#include "Source/Engine/HyperSpaceBaseCommand.h"

class HyperSpaceCommand : public HyperSpaceBaseCommand {
public:
    // A jump to `destination`, arriving along `forward` with `up`.
    HyperSpaceCommand(Squadron* squadron, const vector3& destination, const vector3& forward, const vector3& up,
                      CommandOrigin origin);
    // A jump off the map (`useEffects`: the entry and exit effects play).
    HyperSpaceCommand(Squadron* squadron, CommandOrigin origin, bool useEffects);
    explicit HyperSpaceCommand(SaveGameData* data);

    bool update(float dt) override;
    // No other command replaces a jump.
    bool canBeInterrupted(CommandType, Command*) override { return false; }
    bool allowPassiveActions() const override { return false; }
    bool allowPassiveDocking() const override { return true; }
    CommandType getCommandType() const override { return COMMAND_Hyperspace; }
    const char* getName() const override { return "COMMAND_Hyperspace"; }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    void cleanUpCommand() override;

    float getTransitTime() const override;
    void jumpEffectToEnd() override;
    // From the hyperspace manager: the transit is over (free space round the destination), or an
    // inhibitor pulled the squadron out (free space round where it is).
    void exitHyperspace() override;
    void dropOutOfHyperspace() override;
    void setOrientation(const vector3& forward, const vector3& up);
    // Returns a squadron that jumped off the map (only then: no destination yet, in hyperspace).
    void bringOnMap(const vector3& position, bool useEffects);
    // The jump's price in fixed-point resource units (value × 1024): the integer part of the lead
    // ship's hyperspace cost for the distance × 1024; 0 without a lead ship.
    static int32_t jumpCost(const Squadron& squadron, const vector3& destination);
    // A cost in resource units as fixed point (x 1024), truncated and saturating: a cost too
    // large for the integers, or one that is not a number, gives the largest.
    static int32_t fixedCost(float cost);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "HyperSpaceCommand"; }

    vector3 m_destination;
    bool m_useForwardUp = false;
    vector3 m_forward = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_up = vector3(0.0f, 1.0f, 0.0f);
    bool m_offMap = false;
    int32_t m_State = 0;
    float m_Time = 0.0f;
    bool m_bUseEffects = true;

private:
    void enterManager();
    void arrive();
};
