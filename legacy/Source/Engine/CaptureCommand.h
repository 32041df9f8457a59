// A legacy squadron's capture of an enemy ship: it closes in (searching at the last known position
// when the target drops out of sight, unless a script ordered it), takes one of the target's
// capture points, latches on above it by its type's latch offset and boards it, firing its
// capture beam while it shows "CaptureActive"; the target's capture manager advances the capture.
// A target that becomes its own, allied or disabled ends the capture (one the manager holds in
// activation state 2 goes on being captured); one that dies, loses its capture manager or is never
// found again ends it with the capture-failed event. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Mathlib/matrix3.h"

class Formation;
class Ship;

class CaptureCommand : public Command {
public:
    enum State : int32_t {
        Start = 0,
        ClosingIn = 1,
        Searching = 2,
        TakingPoint = 3,
        LatchingOn = 4,
        Boarding = 5,
        Finished = 6,
    };
    // Farther than this from its target, a capture ship without a free point closes in again.
    static constexpr float kTooFarSquared = 640000.0f;
    // A search at the last known position is over when the formation is this near it (squared).
    static constexpr float kSearchReachSquared = 90000.0f;

    CaptureCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit CaptureCommand(SaveGameData* data) : Command(LCOMMAND_Capture, data) {}

    CommandType getCommandType() const override { return LCOMMAND_Capture; }
    const char* getName() const override { return "COMMAND_Capture"; }
    const char* saveToken() const override { return "CaptureCommand"; }

    bool update(float dt) override;
    void cleanUpCommand() override;

    // Every ship stops boarding and lets go of the target; the first formation stops where it is;
    // the capture animation closes; finished.
    void unLatch();
    // Closes in on the target (state 1).
    void moveToTarget(Ent* target);
    // To where the target was last seen (state 2).
    void moveToLastKnownPosition();
    bool tooFarAwayFromTarget(const Ent* target) const;
    // The latch place above the capture point the target's manager gives the first ship: the point
    // plus the type's latch offset along the point's up row, in the target's frame.
    static vector3 LatchPositionAbove(const vector3& point, const matrix3& orientation, float latchOffset);
    // Where the segment from `from` to the target's centre first meets the target's box (the far
    // end when it does not), in world space.
    static vector3 AimPointOn(const Ent* target, const vector3& from);

    const EntID& getTarget() const { return m_Target; }
    State getState() const { return static_cast<State>(m_State); }

    int32_t m_State = Start;
    EntID m_Target;
    vector3 m_lastKnownPosition = vector3(0.0f, 0.0f, 0.0f);

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    Ship* firstShip() const;
    Formation* firstFormation() const;
    bool targetSeen(const Ent* target) const;
    void failed(const Ent* target);
    void showOnEveryShip(int32_t state) const;
    float latchOffset() const;
};
