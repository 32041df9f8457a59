// The filter screen's two buttons, which act on the loaded screen "GameFilterScreen" in both
// editions.
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"

#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace {

GameFilterScreen* LoadedFilterScreen()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<GameFilterScreen*>(screens->FindScreen(GameFilterScreen::NAME, false)) : nullptr;
}

}  // namespace

void GameFilterScreen::OnClearClicked(InterfaceElement*)
{
    if (GameFilterScreen* screen = LoadedFilterScreen())
        screen->Clear();
}

void GameFilterScreen::OnAcceptClicked(InterfaceElement* button)
{
    if (GameFilterScreen* screen = LoadedFilterScreen())
        screen->Accept(button);
}

}  // namespace UI
