// A legacy squadron's move to an object as far as the carrier's hold reaches it: the object and the
// offset from it. The flight comes with the legacy commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class MoveToEntCommand : public Command {
public:
    MoveToEntCommand(Squadron* squadron, const EntID& target, const vector3& offset, CommandOrigin origin)
        : Command(LCOMMAND_MoveToEnt, squadron, origin), m_target(target), m_offset(offset)
    {
    }
    explicit MoveToEntCommand(SaveGameData* data) : Command(LCOMMAND_MoveToEnt, data) {}
    const char* getName() const override { return "MoveToEntCommand"; }
    const char* saveToken() const override { return "MoveToEntCommand"; }

    EntID m_target;
    vector3 m_offset = vector3(0.0f, 0.0f, 0.0f);

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
