// The base of every command the hyperspace manager can hold in hyperspace (the jump, the gate jump
// and the de-spawn): what the manager calls when the squadron leaves hyperspace, and the clean-ups
// that stop the jump effects or drop a squadron still in transit.
#pragma once

#include <span>

#include "Source/Engine/Command.h"

class HyperSpaceBaseCommand : public Command {
public:
    using Command::Command;

    // Seconds the squadron stays in hyperspace (-1: until brought back).
    virtual float getTransitTime() const { return -1.0f; }
    // Stops the squadron's jump effects.
    virtual void jumpEffectToEnd();
    // The manager releases the squadron at its destination, or early.
    virtual void exitHyperspace() {}
    virtual void dropOutOfHyperspace() {}

    // False while the lead ship's hold is docking or launching.
    bool ableToEnterHyperspace() const;
    // The jump effects stop, then the base clean-up.
    void cleanUpCommand() override;
    // A squadron still in hyperspace drops out, then the base emergency clean-up.
    void emergencyCleanUp() override;
    bool strikeGroupLeaveInterrupts() const override { return false; }

protected:
    // The nearest free space round `point` for a sphere of half the formation's width.
    vector3 freeSpaceNear(const vector3& point) const;
    // The formation placed at `position` (turned to `forward` and `up` when `orient`), its ships on
    // their slots, and the lead ship's place and heading made the squadron's home.
    void placeSquadron(const vector3& position, bool orient, const vector3& forward, const vector3& up);
    // The kind's chunk, then "HyperSpaceBaseCommand" (one empty entry), then the "Command" chunk.
    bool saveHyperspaceWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows);
    bool restoreHyperspaceWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows);
};
