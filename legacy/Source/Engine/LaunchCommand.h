// A legacy squadron's launch command as far as its squadron's orders and the carrier's hold reach
// it: the carrier it leaves. Only a dock order takes its place while it runs (any other, such as
// the first order after the launch, waits); its first step takes the squadron out of the
// carrier's hold and off its hull, wakes it and ends. The flight out along the dock path comes
// with the legacy dock commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class LaunchCommand : public Command {
public:
    LaunchCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin)
        : Command(LCOMMAND_Launch, squadron, origin), m_carrier(carrier)
    {
    }
    explicit LaunchCommand(SaveGameData* data) : Command(LCOMMAND_Launch, data) {}
    const char* getName() const override { return "LaunchCommand"; }
    const char* saveToken() const override { return "LaunchCommand"; }
    const EntID& getCarrier() const { return m_carrier; }
    bool canBeInterrupted(CommandType commandType, Command*) override { return commandType == LCOMMAND_Dock; }
    bool update(float dt) override;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct LeastCommandSaveRows;
    EntID m_carrier;
};
