#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"

#include "Source/Engine/StandIn.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

LobbyScreen::LobbyScreen(const char* name) : NewUIScreen(name) {}

void LobbyScreen::Show(bool lan)
{
    StandIn::record("UI::LobbyScreen::Show", lan ? 1u : 0u);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* screen = screens != nullptr ? dynamic_cast<LobbyScreen*>(screens->FindScreen(NAME, false)) : nullptr;
    if (screen == nullptr)
        return;
    screen->SetIsLanGame(lan);
    screens->ActivateScreen(screen, ST_Replace);
}

void LobbyScreen::SetIsLanGame(bool lan) { StandIn::record("UI::LobbyScreen::SetIsLanGame", lan ? 1u : 0u); }

void LobbyScreen::SetRoomID(unsigned int room) { StandIn::record("UI::LobbyScreen::SetRoomID", room); }

void LobbyScreen::SetJoinRoom(bool join) { StandIn::record("UI::LobbyScreen::SetJoinRoom", join ? 1u : 0u); }

void LobbyScreen::SetDistanceFilter(int distance)
{
    StandIn::record("UI::LobbyScreen::SetDistanceFilter", static_cast<uint32_t>(distance));
}

void LobbyScreen::JoinGameDirectly(unsigned long long lobby)
{
    StandIn::record("UI::LobbyScreen::JoinGameDirectly", static_cast<uint32_t>(lobby));
}

}  // namespace UI
