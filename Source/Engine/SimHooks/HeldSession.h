// The network session the game settings hold until a game takes it: only the session floor makes
// one, so only it can delete one, through its hook.
#pragma once

#include "Source/Engine/SimHooks/Session.h"

namespace SimHooks {

// The session the settings held, deleted by the floor that made it; nothing for none, or before
// that floor installed its hook.
inline void deleteHeldSession(Net::Session* held)
{
    if (held != nullptr && session().deleteSession != nullptr)
        session().deleteSession(held);
}

}  // namespace SimHooks
