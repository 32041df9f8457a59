// A legacy squadron command that keeps the squadron near a moving object at a desired distance:
// it holds an offset from the object in world axes, flies to that point when the object is far
// off or moving away, and holds the offset while it stays near. The object and the distance come
// from the derived command (guarding, repairing by latching). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

class Formation;
class Ship;

class TrailTargetCommand : public Command {
public:
    enum MovementState : int32_t { ChooseOffset = 0, Decide = 1, MovingToPoint = 2, Following = 3 };
    // Updates a blocked approach waits before it is tried again.
    static constexpr int32_t kAvoidanceWait = 20;
    // The hold on the offset is issued again every this many frames.
    static constexpr uint32_t kHoldRepeatFrames = 10;

    TrailTargetCommand(Squadron* squadron, CommandOrigin origin, const vector3& offset);
    explicit TrailTargetCommand(SaveGameData* data) : Command(data) {}
    const char* saveToken() const override { return "TrailTargetCommand"; }

    // The object trailed and the distance kept from it.
    virtual Ent* getTarget() const = 0;
    virtual float getDesiredDistance() const = 0;

    // One trailing step towards getTarget() at getDesiredDistance().
    void trailTarget();
    // The ship a trailing step measures from and the formation it flies.
    const Ship* trailLead() const;
    Formation* trailFormation() const;
    // Whether the squadron must move: farther than 1.1 times the desired distance, or beyond 0.9
    // times it while the target moves away from us (both editions' rule).
    static bool mustMove(float distanceSquared, float desired, const vector3& fromUsToTarget,
                         const vector3& targetVelocity);
    // The target is a ship whose command keeps one of our ships out of its avoidance, or parades
    // with one of them.
    bool targetMovingRelativeToUs(const Ent* target) const;
    // To the fixed point target + offset; at the target with the offset, heading matched.
    void moveTo(const Ent* target);
    void moveToAndMaintain(const Ent* target);

    // ---- Saved members ("TrailTargetCommand") ----
    int32_t m_movementState = Decide;
    vector3 m_wsOffsetFromTarget = vector3(0.0f, 0.0f, 0.0f);
    int32_t m_timeForAvoidanceToWork = 0;

protected:
    // The trail record, then the base's; a derived command writes its own record first.
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
