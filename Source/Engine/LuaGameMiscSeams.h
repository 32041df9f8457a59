// What the calls both editions' "luagamemisc" make alike (LuaGameMisc_common.cpp) ask: each
// edition answers the kind of game, playback, the local player and the playback's fast-forward
// flag; the interface's selector, the screens by name, the build menu while it runs and the
// library's numbers are both editions' (LuaGameMisc_common.cpp). Game thread only.
#pragma once

class LuaConfig;
class Player;
class Selector;
namespace UI {
class FinalBuildMenu;
class NewUIScreen;
}

namespace LuaGameMiscSeams {

bool IsMultiplayer();
bool IsPlayback();
// Null without the main interface.
Selector* TheSelector();
// The screen of that name, null when there is none (or no screen manager).
UI::NewUIScreen* FindScreen(const char* name);
// Null without a universe or a local player.
Player* LocalPlayer();
// The build menu while it is shown, else null.
UI::FinalBuildMenu* ActiveBuildMenu();
bool& FastForward();
// The library's numbers: the game kinds (gr_), the overlay settings (TO_) and the pan directions (PS_).
void SetNumbers(LuaConfig& state);

}  // namespace LuaGameMiscSeams
