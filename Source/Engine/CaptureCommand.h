// The capture command: a boarding craft flies to an enemy ship that can be captured, takes one of
// its capture points and, latched, keeps firing its boarding weapon at the hull while the target's
// capture ability counts the progress and changes the owner. A target lost from sight is followed
// to where it was last seen. The command ends when the target is lost, turns friendly or the craft
// detaches. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector3.h"

class Ship;

class CaptureCommand : public Command {
public:
    enum State : int32_t {
        Start = 0,
        MovingToTarget = 1,
        MovingToLastKnownPosition = 2,
        WaitingForFreeSlot = 3,
        Latching = 4,
        Latched = 5,
        Detaching = 6,
    };

    CaptureCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit CaptureCommand(SaveGameData* data);

    bool update(float dt) override;
    // Only a new capture of the same target is refused.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Capture; }
    const char* getName() const override { return "COMMAND_Capture"; }
    // The boarding weapon's activation.
    int32_t getWeaponActivation() const override { return 4; }
    bool canJoinStrikeGroup() const override { return m_State <= MovingToLastKnownPosition; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override { return getEntToNotAvoid(); }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    Ent* getTargetEnt() const override { return m_Target.getEntPtr(); }
    void cleanUpCommand() override;
    void resetCommand() override;
    void getDebugStrings(std::vector<DebugString>& out) const override;

    // "CaptureCommand": the target, the state, the last known position, the jump mark and the
    // restart time; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "CaptureCommand"; }

    EntID m_Target;
    int32_t m_State = Start;
    vector3 m_lastKnownPosition;
    bool m_wasInHyperspace = false;
    float m_restartTime = 0.0f;

private:
    Ship* lead() const;
    bool seen(const Ent* target) const;
    void failed() const;
    void moveToTarget(Ent* target);
    void moveToLastKnownPosition();
    void unLatch();
};
