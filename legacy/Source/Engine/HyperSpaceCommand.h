// The legacy jump: a squadron pays for the jump in resource units, fades out, is carried by the
// universe's hyperspace manager to its destination (or off the map) and comes out there facing the
// requested way, fades in and recovers. Progress goes out as hyperspace-status events (0 the jump
// started, 6 not enough resources).
//
// States: 0 waiting to jump, 1 slowing down, 2 entering, 3 in transit, 4 coming out, 5 fading in,
// 6 recovering. Saved with the game. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/HyperSpaceBaseCommand.h"

class HyperSpaceCommand : public HyperSpaceBaseCommand {
public:
    // A jump to `destination`, coming out along `forward` with `up`.
    HyperSpaceCommand(Squadron* squadron, const vector3& destination, const vector3& forward, const vector3& up,
                      CommandOrigin origin);
    // A jump off the map, waiting first for the squadron to slow down.
    HyperSpaceCommand(Squadron* squadron, CommandOrigin origin, bool useEffects);
    explicit HyperSpaceCommand(SaveGameData* data) : HyperSpaceBaseCommand(LCOMMAND_Hyperspace, data) {}
    const char* getName() const override { return "COMMAND_Hyperspace"; }
    const char* saveToken() const override { return "HyperSpaceCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_Hyperspace; }

    bool update(float dt) override;
    // Nothing replaces a running jump.
    bool canBeInterrupted(CommandType, Command*) override { return m_ended; }
    bool allowPassiveActions() const override { return false; }
    vector3 getDestinationDtrm() const override { return m_destination; }
    vector3 getDestinationVis() const override { return m_destination; }

    float getTransitTime() const override;
    void exitHyperspace() override { m_State = 4; }
    void dropOutOfHyperspace() override;
    // The heading and up the squadron comes out with.
    void setOrientation(const vector3& forward, const vector3& up);
    // Returns a squadron that jumped off the map (only then: no destination yet, a lead ship, in
    // hyperspace), with or without the effects.
    void bringOnMap(const vector3& position, bool useEffects);

    // The jump's price in fixed-point resource units (value x 1024): the integer part of the lead
    // ship's hyperspace cost for the distance x 1024, saturating (a cost too large or not a number
    // cannot be paid); 0 without a lead ship.
    static int32_t jumpCost(const Squadron& squadron, const vector3& destination);
    // A cost in resource units as fixed point, truncated and saturating as jumpCost does.
    static int32_t fixedCost(float cost);

    // Saved, in this order.
    vector3 m_destination;
    bool m_useForwardUp = false;
    vector3 m_forward = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_up = vector3(0.0f, 1.0f, 0.0f);
    bool m_offMap = false;
    float m_Time = 0.0f;
    bool m_bUseEffects = true;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    bool stepWaiting();
    void startEntering();
};
