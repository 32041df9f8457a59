// The base of the legacy commands the hyperspace manager holds in hyperspace, as far as the manager
// reaches them: the transit time of the jump and what the manager tells the command when the
// squadron leaves hyperspace, at its destination or early. The jumps' own steps come with the
// legacy hyperspace commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class HyperSpaceBaseCommand : public Command {
public:
    using Command::Command;

    // Seconds the squadron stays in hyperspace (-1: until brought back).
    virtual float getTransitTime() const { return -1.0f; }
    // The manager releases the squadron at its destination, or early.
    virtual void exitHyperspace() {}
    virtual void dropOutOfHyperspace() {}

    // The jump's state as squadrons waiting on it ask it (2: entering hyperspace).
    int32_t m_State = 0;
};
