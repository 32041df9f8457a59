// The members both editions' connection type screens share: making it, the profile's chat name,
// entering the title room and the way back to the main menu after a lost lobby.
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

ConnectionTypeScreen::ConnectionTypeScreen(const char* name) : NewUIScreen(name) {}

bool ConnectionTypeScreen::ChatName(std::wstring& name)
{
    name.clear();
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    return profile != nullptr && profile->GetChatName(name) && !name.empty();
}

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
