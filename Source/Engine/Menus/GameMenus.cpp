#include "Source/Engine/Menus/GameMenus.h"

#include "Source/Engine/StandIn.h"

namespace UI {

void GameOverScreen::Show(int32_t type) { StandIn::record("UI::GameOverScreen::Show", static_cast<uint32_t>(type)); }

void PlayerLaggingScreen::ShowPlayerLagging(Player*, uint64_t id)
{
    StandIn::record("UI::PlayerLaggingScreen::ShowPlayerLagging", static_cast<uint32_t>(id));
}

}  // namespace UI
