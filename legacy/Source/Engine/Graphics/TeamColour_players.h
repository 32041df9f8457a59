// While the registry exists, players coming back from a saved game without a colour register
// theirs with it; the registry's start-up switches this on and its shut-down off. Game thread only.
#pragma once

namespace TeamColourPlayers {

void take(bool on);

}  // namespace TeamColourPlayers
