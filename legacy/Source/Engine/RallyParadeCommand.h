// A legacy squadron's rally parade as far as the carrier's hold reaches it: the carrier whose
// rally point it parades at. It reports the parade's command type, as every legacy parade does.
// The flight to the rally point and the parade spots come with the legacy parade commands. Game
// thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class RallyParadeCommand : public Command {
public:
    RallyParadeCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin)
        : Command(LCOMMAND_Parade, squadron, origin), m_carrier(carrier)
    {
    }
    explicit RallyParadeCommand(SaveGameData* data) : Command(LCOMMAND_Parade, data) {}
    const char* getName() const override { return "RallyParadeCommand"; }
    const char* saveToken() const override { return "RallyParadeCommand"; }

    EntID m_carrier;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
