// The move-to-object command: takes a squadron to an object and keeps it there at a world-space
// offset until the object is gone or the formation ends the flight; every 8 ticks (phased by the
// squadron id) it re-aims, so that the squadron stays with a moving object and faces the way it
// travels. Ship types whose move switches their abilities off fly once to a fixed point instead.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class MoveToEntCommand : public Command {
public:
    MoveToEntCommand(Squadron* squadron, const EntID& target, const vector3& offset, CommandOrigin origin);
    explicit MoveToEntCommand(SaveGameData* data);

    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_MoveToEnt; }
    // Stops the formation; the next update issues the flight again.
    void resetCommand() override;
    // Where the squadron goes: the object's position plus the offset while it lives (the fixed
    // point for a type that flies once), else the squadron's own position.
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    bool propegateCommandTo(Squadron* other) override;
    bool strikeGroupLeaveInterrupts() const override { return false; }
    bool shouldResetWhenOnStrikeGroupFollow() const override { return true; }
    const char* getName() const override { return "COMMAND_MoveToEnt"; }
    Ent* getTargetEnt() const override { return m_target.getEntPtr(); }
    // Only for a ship type whose move record switches abilities off: fly to `point` first.
    void useSubDestination(const vector3& point);

    // "MoveToEntCommand": offset, state, target, sub-destination, its flag; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "MoveToEntCommand"; }

    int32_t m_State = 0;
    EntID m_target;
    vector3 m_offsetInWorldSpace;
    vector3 m_subDestination;
    bool m_useSubDestination = false;
    // The last destination worked out (not saved).
    mutable vector3 m_destination;

private:
    // Whether the ship type flies once to a fixed point (its move-to-object record's flag).
    bool fliesOnce() const;
};
