// A legacy squadron's idle command as far as its squadron reaches it: the time it has waited, which
// a change of tactics sets back to 0 so that the squadron looks round at once. Its watching,
// retaliation and return home come with the legacy commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class IdleCommand : public Command {
public:
    IdleCommand(Squadron* squadron, CommandOrigin origin) : Command(LCOMMAND_Idle, squadron, origin) {}
    explicit IdleCommand(SaveGameData* data) : Command(LCOMMAND_Idle, data) {}
    const char* getName() const override { return "IdleCommand"; }
    const char* saveToken() const override { return "IdleCommand"; }
    // Counts the time waited; the command runs until another replaces it.
    bool update(float dt) override
    {
        m_Time += dt;
        return true;
    }

    // Seconds since the squadron last looked round.
    float m_Time = 0.0f;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
