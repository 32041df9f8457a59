// Squadron hand-over shared by the script libraries, the cinematics, the computer player's script
// functions and the campaign.
#pragma once

#include <cstdint>

class Squadron;

namespace GameUtility {

// The squadron's owner hands it to the player at `playerIndex` of the universe's list (-1: the
// neutral player). The index is not checked here: callers hold it against the player count.
void SwitchPlayer(Squadron* squadron, uint32_t playerIndex);

}  // namespace GameUtility
