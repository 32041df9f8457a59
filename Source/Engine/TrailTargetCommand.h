// The trailing base of the guard and repair commands: keeps a squadron at a chosen distance from a
// moving object, planning a new flight only when the distance leaves the band 0.9 to 1.1 times the
// desired one (or the target, inside the band, is not coming towards the squadron). A target busy
// with our own lead ship (docking with it, parading round it) is never chased.
//
// Movement states: 0 choose the offset, 1 decide, 2 flying to a fixed point, 3 following. Game
// thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

class Formation;
class Ship;

class TrailTargetCommand : public Command {
public:
    enum MovementState : int32_t { ChooseOffset = 0, Decide = 1, MovingToPoint = 2, Following = 3 };
    // Updates a fixed-point flight waits, when the ship has been avoiding for long, before it plans
    // again from where the formation is.
    static constexpr int32_t kAvoidanceWait = 20;

    TrailTargetCommand(Squadron* squadron, CommandOrigin origin, const vector3& offset);
    explicit TrailTargetCommand(SaveGameData* data);

    // The object to trail (null: nothing to do) and the distance to keep from it.
    virtual Ent* getTarget() const = 0;
    virtual float getDesiredDistance() const = 0;

    // One step of trailing; the subclass calls it from its update.
    void trailTarget();
    // The ship a trailing step measures from and the formation it flies.
    const Ship* trailLead() const;
    Formation* trailFormation() const;
    // Whether the target is busy with our lead ship: its command avoids it not (docking) or it
    // parades round it.
    bool targetMovingRelativeToUs(const Ent* target) const;
    // Whether the squadron must fly to keep its distance (Algorithms of the band).
    static bool mustMove(float distanceSquared, float desired, const vector3& fromUsToTarget, const vector3& targetVelocity);
    // Flies to the fixed point target + offset (last home there).
    void moveTo(const Ent* target);
    // Follows the target at the world-space offset (last home on the target).
    void moveToAndMaintain(const Ent* target);

    // "TrailTargetCommand": state, offset, avoidance wait, destination; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "TrailTargetCommand"; }

    int32_t m_movementState = Decide;
    vector3 m_wsOffsetFromTarget;
    int32_t m_timeForAvoidanceToWork = 0;
    vector3 m_shipDestination;
};
