// This program's in-game menu (GameMenus.h).
#include "Source/Engine/Menus/GameMenus.h"

namespace UI {

bool GameMenu::ms_isGamePaused = false;

GameMenu::GameMenu(const char* name) : NewUIScreen(name) {}

GameMenu::~GameMenu() = default;

}  // namespace UI
