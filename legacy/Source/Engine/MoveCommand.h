// A legacy squadron's move command as far as its squadron's orders reach it: the destination, the
// heading it ends with and the point it flies through first. Its flight, through the squadron's
// formations, comes with the legacy commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class MoveCommand : public Command {
public:
    MoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin)
        : Command(LCOMMAND_Move, squadron, origin), m_destination(destination)
    {
    }
    explicit MoveCommand(SaveGameData* data) : Command(LCOMMAND_Move, data) {}
    const char* getName() const override { return "MoveCommand"; }
    const char* saveToken() const override { return "MoveCommand"; }
    vector3 getDestinationDtrm() const override { return m_destination; }

    // The move ends with that heading.
    void useHeading(const vector3& heading)
    {
        m_heading = heading;
        m_useHeading = true;
    }
    // The move passes that point on its way.
    void useSubDestination(const vector3& point)
    {
        m_subDestination = point;
        m_useSubDestination = true;
    }

    vector3 m_destination = vector3(0.0f, 0.0f, 0.0f);
    vector3 m_heading = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_subDestination = vector3(0.0f, 0.0f, 0.0f);
    bool m_useHeading = false;
    bool m_useSubDestination = false;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
