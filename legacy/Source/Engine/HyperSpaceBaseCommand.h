// The base of the legacy commands the hyperspace manager holds in hyperspace (the jump, the gate
// jump and the de-spawn): the transit time of the jump and what the manager tells the command
// when the squadron leaves hyperspace, at its destination or early; whether the squadron may
// leave now; placing its first formation on the way out. It saves nothing of its own (one empty
// entry under its name, between the derived class's chunk and the base's). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

class Formation;

class HyperSpaceBaseCommand : public Command {
public:
    using Command::Command;

    // Slots after the base's 21, in this order.
    // Seconds the squadron stays in hyperspace (-1: until brought back).
    virtual float getTransitTime() const = 0;
    // Stops the squadron's jump effects.
    virtual void jumpEffectToEnd();
    // The manager releases the squadron at its destination, or early.
    virtual void exitHyperspace() = 0;
    virtual void dropOutOfHyperspace() = 0;

    // False while any ship of the squadron carries a hold that is docking or launching ships;
    // true for a squadron without ships.
    bool ableToEnterHyperspace() const;
    // The jump effects stop, then the base clean-up.
    void cleanUpCommand() override;

    // The nearest free place round `point` for a sphere of half the first formation's width.
    static vector3 freeSpaceNear(const Squadron* squadron, const vector3& point);
    // The first formation placed at `position` (turned to `forward` and `up` when `orient`), its
    // ships set to their places in it. Nothing without a formation.
    static void placeFirstFormation(Squadron* squadron, const vector3& position, bool orient, const vector3& forward,
                                    const vector3& up);
    static Formation* firstFormation(const Squadron* squadron);

    // The jump's state as squadrons waiting on it and the parade ask it; each kind saves it.
    int32_t m_State = 0;

protected:
    // A jump nothing may replace while it runs gives way once it has finished: the squadron then
    // puts its next command in its place in the same step. Always false (update's answer).
    bool finish()
    {
        m_ended = true;
        return false;
    }
    bool m_ended = false;
    // "HyperSpaceBaseCommand": its one empty entry (the derived chunk comes before it).
    bool saveHyperspaceBase(SaveGameData* data, SaveType type);
    bool restoreHyperspaceBase(SaveGameData* data);
};
