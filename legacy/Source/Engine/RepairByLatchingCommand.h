// A legacy squadron's repair by latching: the best of its candidate ships (damaged allies with
// repair points first) is trailed until it is damaged, then the first formation latches onto the
// point its repair manager gives the squadron's first ship and stays while the target is mended,
// and for "timeToWaitAfterLastDamageBeforeUnlatching" seconds after it reached full health (new
// damage restarts the wait). A target that is gone or no longer allied ends the latch and the
// command looks for another; no candidate left ends the command. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/TrailTargetCommand.h"

class Ship;

class RepairByLatchingCommand : public TrailTargetCommand {
public:
    enum State : int32_t { Start = 0, Choose = 1, LatchingOn = 2, Repairing = 3 };

    RepairByLatchingCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset);
    explicit RepairByLatchingCommand(SaveGameData* data) : TrailTargetCommand(data) {}

    CommandType getCommandType() const override { return LCOMMAND_Repair; }
    const char* getName() const override { return "COMMAND_Repair"; }
    const char* saveToken() const override { return "RepairByLatchingCommand"; }

    bool update(float dt) override;
    void cleanUpCommand() override;
    void resetCommand() override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;

    // The best candidate (see getBestTarget); the distance kept while trailing it.
    Ent* getTarget() const override;
    float getDesiredDistance() const override;

    // The candidates reduced to ships allied with the owner of the squadron's first ship that offer
    // repair points; the best of them for that ship. Null when none is left.
    Ent* getBestTarget();
    // The best of the candidates for the squadron's first ship, without reducing them (null for
    // no candidate); the order pickers ask this of a selection.
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
    // A ship that offers repair points.
    static bool canLatchRepair(const Ent* object);

    State getState() const { return static_cast<State>(m_State); }
    const EntID& getCurrentTarget() const { return m_currentTarget; }
    float getTimeSinceDamage() const { return m_timeSinceDamage; }

    int32_t m_State = Start;
    Selection m_targets;
    EntID m_currentTarget;
    float m_timeSinceDamage = 0.0f;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    Ship* firstShip() const;
    // The first formation lets go of what it is latched to; the registry's point is freed.
    void unLatch();
    void publish(int32_t code, const Ent* target) const;
};
