// The legacy connection code as far as the LAN lobby reaches it: the enumerator of the games on
// the local network.
#pragma once

#include <memory>

#include "Source/NetworkSession/source/SessionEnumerator.h"

namespace MultiplayerConnect {

// stand-in: qv_lobby_prevel
// A new LAN enumerator for the application's id; null when the session layer refuses one (no
// transport).
std::unique_ptr<Net::SessionEnumerator> EnumSession();

}  // namespace MultiplayerConnect
