// A legacy squadron's capture command as far as its squadron's orders reach it: the ship it captures.
// Latching on and the capture's progress come with the legacy capture command. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class CaptureCommand : public Command {
public:
    CaptureCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
        : Command(LCOMMAND_Capture, squadron, origin), m_target(target)
    {
    }
    explicit CaptureCommand(SaveGameData* data) : Command(LCOMMAND_Capture, data) {}
    const char* getName() const override { return "CaptureCommand"; }
    const char* saveToken() const override { return "CaptureCommand"; }
    const EntID& getTarget() const { return m_target; }

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct LeastCommandSaveRows;
    EntID m_target;
};
