// The legacy idle command as far as the squadron reaches it: its type and the time it has watched
// (which a change of tactics starts again). Its watching and retaliation come with the legacy
// commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

class Squadron;

// stand-in: qv_orders_prevel
class IdleCommand : public Command {
public:
    IdleCommand(Squadron* squadron, CommandOrigin origin) : Command(LCOMMAND_Idle, squadron, origin) {}
    float m_Time = 0.0f;
};
