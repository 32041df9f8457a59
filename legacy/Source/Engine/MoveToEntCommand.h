// A legacy squadron's move to a simulation object: the squadron's first formation flies to the
// object at an offset in world axes and keeps station alongside it, facing where a fast object
// goes, until the object starts docking with, guarding or parading round this squadron, or the
// formation's move ends. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

class MoveToEntCommand : public Command {
public:
    MoveToEntCommand(Squadron* squadron, const EntID& target, const vector3& offset, CommandOrigin origin);
    explicit MoveToEntCommand(SaveGameData* data);
    const char* getName() const override { return "COMMAND_MoveToEnt"; }
    const char* saveToken() const override { return "MoveToEntCommand"; }

    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    // Stops every formation and starts over.
    void resetCommand() override;
    // The object's position plus the offset (the squadron's position once the object is gone);
    // for a ship type that moves restricted, the point fixed when the move started.
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;

    // The move passes that point first, unless the ship type has no move data or moves restricted.
    void useSubDestination(const vector3& point);

    // 0 not started, 1 moving.
    int32_t m_State = 0;
    EntID m_target;
    vector3 m_offsetInWorldSpace;
    vector3 m_subDestination;
    bool m_useSubDestination = false;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    bool restricted() const;
    // Whether the object's squadron's running command docks with, guards or parades round a ship
    // of this squadron.
    bool targetTurnedToUs() const;

    // The last destination answered (not saved).
    mutable vector3 m_destination;
};
