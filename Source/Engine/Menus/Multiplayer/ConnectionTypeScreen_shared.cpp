// The members both editions' connection type screens share: making it, entering the title room
// and the way back to the main menu after a lost lobby.
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

ConnectionTypeScreen::ConnectionTypeScreen(const char* name) : NewUIScreen(name) {}

void ConnectionTypeScreen::DoEnterLobby()
{
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        screens->DeactivateScreen(NAME);
        screens->ActivateScreen("LobbyTitleRoom", ST_Add);
    }
}

void ConnectionTypeScreen::OnErrorClicked_BackToMainMenu(InterfaceElement*)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
    WaitMessage::Hide();
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        screens->DeactivateScreen(NAME);
        screens->ActivateScreen("NewMainMenu", ST_Add);
    }
}

}  // namespace UI
