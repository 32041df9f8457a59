// A legacy squadron's move to a point: every formation of the squadron flies to the destination,
// optionally through a point passed first (flown without the heading) and optionally ending on a
// heading. The attack move derives from it and fights on the way (checkAttack). Game thread only.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/MoveGoalFrame.h"

class MoveCommand : public Command {
public:
    MoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin);
    explicit MoveCommand(SaveGameData* data);
    const char* getName() const override { return "COMMAND_Move"; }
    const char* saveToken() const override { return "MoveCommand"; }

    // 0 to start (or start again after the point passed first), 1 flying; any other value ends it.
    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    // Stops every formation and starts over.
    void resetCommand() override;
    // The destination, also while the point passed first is flown.
    vector3 getDestinationDtrm() const override { return m_destination; }
    vector3 getDestinationVis() const override { return m_destination; }

    // The move ends on that heading.
    void useHeading(const vector3& heading);
    // The move passes that point first, unless the ship type has no move data or moves restricted.
    void useSubDestination(const vector3& point);
    // Runs every step of the flight to the destination; nothing here, the attack move fights.
    virtual void checkAttack() {}

    vector3 m_destination;
    int32_t m_moveState = 0;
    vector3 m_heading;
    bool m_useHeading = false;
    vector3 m_subDestination;
    bool m_useSubDestination = false;

protected:
    // For the attack move, which reports its own type.
    MoveCommand(int32_t commandType, Squadron* squadron, const vector3& destination, CommandOrigin origin);
    MoveCommand(int32_t commandType, SaveGameData* data);
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
