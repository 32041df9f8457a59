// The legacy move command as far as the squadron reaches it: its destination, the heading it ends
// with and the sub-destination it flies by. Its flight and save come with the legacy commands.
// Game thread only.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Mathlib/vector3.h"

class Squadron;

// stand-in: qv_orders_prevel
class MoveCommand : public Command {
public:
    MoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin)
        : Command(LCOMMAND_Move, squadron, origin), m_destination(destination)
    {
    }
    vector3 getDestinationDtrm() const override { return m_destination; }
    void useHeading(const vector3& heading)
    {
        m_heading = heading;
        m_useHeading = true;
    }
    void useSubDestination(const vector3& point)
    {
        m_subDestination = point;
        m_useSubDestination = true;
    }
    vector3 m_destination;
    vector3 m_heading;
    vector3 m_subDestination;
    bool m_useHeading = false;
    bool m_useSubDestination = false;
};
