#include "Source/Engine/FrontEnd/NewMainMenu.h"

#include "Source/Engine/StandIn.h"

void UI::NewMainMenu::EnableMultiplayerButton(bool enable)
{
    StandIn::record("UI::NewMainMenu::EnableMultiplayerButton", enable ? 1u : 0u);
}
