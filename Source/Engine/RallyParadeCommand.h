// The rally-parade command: a launched squadron parades round its carrier's rally point. So far
// what the carrier's hold asks of it (the ship it parades with, giving up its spot); the formations
// issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/StandIn.h"

class Ship;
class Squadron;

class RallyParadeCommand : public Command {
public:
    RallyParadeCommand(Squadron* squadron, const EntID& host, int32_t origin)
        : Command(COMMAND_RallyParade), m_squadron(squadron), m_host(host), m_origin(origin)
    {
    }
    Ship* getWhatWeAreParadingWith() const { return m_host.getShipPtr(); }
    // Gives up the squadron's spot in the host's rally parade (stand-in: recorded).
    // stand-in: qv_formations
    void unregisterParadeSpot() { StandIn::record("RallyParadeCommand::unregisterParadeSpot", m_host.getID()); }

    Squadron* m_squadron;
    EntID m_host;
    int32_t m_origin;
};
