// What each edition's "luagamemisc" answers for the calls both editions make alike
// (LuaGameMisc_common.cpp): the kind of game, playback, the interface's selector, the local player,
// the build menu while it runs and the playback's fast-forward flag. Game thread only.
#pragma once

class LuaConfig;
class Player;
class Selector;
namespace UI {
class FinalBuildMenu;
}

namespace LuaGameMiscSeams {

bool IsMultiplayer();
bool IsPlayback();
// Null without the main interface.
Selector* TheSelector();
// Null without a universe or a local player.
Player* LocalPlayer();
// The build menu while it is shown, else null.
UI::FinalBuildMenu* ActiveBuildMenu();
bool& FastForward();
// The library's numbers: the game kinds (gr_), the overlay settings (TO_) and the pan directions (PS_).
void SetNumbers(LuaConfig& state);

}  // namespace LuaGameMiscSeams
