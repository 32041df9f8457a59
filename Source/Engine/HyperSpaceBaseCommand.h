// The base of every command the hyperspace manager can hold in hyperspace (the jump, the gate jump
// and the de-spawn): what the manager calls when the squadron leaves hyperspace. So far neutral
// answers; the ship commands issue completes it in place.
#pragma once

#include "Source/Engine/Command.h"

class HyperSpaceBaseCommand : public Command {
public:
    using Command::Command;

    // Seconds the squadron stays in hyperspace (-1: until brought back).
    virtual float getTransitTime() const { return -1.0f; }
    virtual void jumpEffectToEnd() {}
    // The manager releases the squadron at its destination, or early.
    virtual void exitHyperspace() {}
    virtual void dropOutOfHyperspace() {}
};
