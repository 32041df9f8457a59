// A legacy squadron's parade command as far as the carrier's hold reaches it: the ship it parades
// round and the mode (0 round a rally ship, 1 round the carrier after a hyperspace arrival). The
// parade flight comes with the legacy parade commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class ParadeCommand : public Command {
public:
    ParadeCommand(Squadron* squadron, const EntID& ship, int32_t mode, CommandOrigin origin)
        : Command(LCOMMAND_Parade, squadron, origin), m_paradeWith(ship), m_mode(mode)
    {
    }
    explicit ParadeCommand(SaveGameData* data) : Command(LCOMMAND_Parade, data) {}
    const char* getName() const override { return "ParadeCommand"; }
    const char* saveToken() const override { return "ParadeCommand"; }

    EntID m_paradeWith;
    int32_t m_mode = 0;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
