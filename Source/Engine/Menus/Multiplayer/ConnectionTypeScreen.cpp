/*
 * Lets the player choose between LAN, direct and Steam play, and sets up what the next screen
 * needs. A choice records the connection type in GameSetup, and for LAN and Steam also installs a
 * matching network in the application lobby. LAN then shows the lobby screen at once, while Steam
 * also starts a chat connection whose outcome arrives in OnLobbyChatConnectResult. The installed
 * network is the shared state: returning to this screen, a failed chat connection and a
 * disconnection each remove it again.
 */
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"

#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerScreenSupport.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Gives null when there is no screen manager, no screen of that name, or one of another type, so
// callers have to test the result.
template <class Screen>
Screen* LoadedScreen(const char* name)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<Screen*>(screens->FindScreen(name, false)) : nullptr;
}

// One of the screen's messages in the message box (flags 3); its number when the screen is gone.
void ShowMessage(ConnectionTypeScreen::Message id, const std::wstring& suffix = std::wstring())
{
    ConnectionTypeScreen* screen = LoadedScreen<ConnectionTypeScreen>(ConnectionTypeScreen::NAME);
    std::wstring text = screen != nullptr ? screen->Text(id) : L"#" + std::to_wstring(static_cast<int>(id));
    ErrorMessage::Show((text + suffix).c_str(), ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text, nullptr, nullptr);
}

}  // namespace

// Returns the first reason found, or null when Steam can be offered. The reasons are string
// literals, so the pointer stays valid.
const char* ConnectionTypeScreen::SteamRefusal()
{
    if (!NetworkFuncs::IsSteamworksInitialized())
        return "Steam is not started";
    if (!NetworkFuncs::BLoggedOn())
        return "Steam is not signed on";
    if (!g_archivesLoaded)
        return "a standard archive is missing";
    // Any of these options on the command line rules Steam out, and its name serves as the reason
    // in the trace.
    for (const char* option : {"moddatapath", "datapath", "overrideBigFile"})
        if (CmdLine::Exist(option))
            return option;
    return nullptr;
}

bool ConnectionTypeScreen::SteamAvailable() { return SteamRefusal() == nullptr; }

void ConnectionTypeScreen::OnActivate(bool activate)
{
    if (!activate)
        return;
    // Coming back from a lobby ends it.
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    // Worked out again on each activation, so a player who signs on to Steam later finds the
    // button enabled on the next visit.
    const char* refusal = SteamRefusal();
    if (InterfaceElement* steam = FindNamedElement("m_itemSteam"))
        steam->SetEnabled(refusal == nullptr);
    if (refusal == nullptr)
        dbTracefAux("ConnectionType: Steam offered");
    else
        dbTracefAux("ConnectionType: Steam not offered: %s", refusal);
}

void ConnectionTypeScreen::OnPreLoadFile(LuaConfig& config)
{
    // Defined before the file is read, so that it can refer to the messages by name.
    config.SetNumber("LM_UnableToConnect", LM_UnableToConnect);
    config.SetNumber("LM_InvalidNickname", LM_InvalidNickname);
    config.SetNumber("LM_Connecting", LM_Connecting);
    config.SetNumber("LM_Disconnected", LM_Disconnected);
}

void ConnectionTypeScreen::OnLoad(LuaConfig& config)
{
    // Fills m_messages, the texts behind ShowMessage.
    MessageUtil::LoadMessages(config, "ErrorMessages", m_messages, kMessages);
}

void ConnectionTypeScreen::OnPostLoad()
{
    // The file gives the direct connection's item its value; the other two are fixed here.
    const struct {
        const char* name;
        int value;
    } items[] = {{"m_itemLAN", CT_LAN}, {"m_itemSteam", CT_Steam}, {"m_itemDirect", -1}};
    for (const auto& item : items) {
        // A layout without one of these buttons is accepted; the others are still wired up.
        auto* button = dynamic_cast<NewButton*>(FindNamedElement(item.name));
        if (button == nullptr)
            continue;
        // The -1 of the direct item means the value from the file is kept.
        if (item.value >= 0)
            button->m_customData = static_cast<uint64_t>(item.value);
        // Connecting the handler again on a second load would make one click run it twice.
        if (!button->m_clickSignal.Contains(&ConnectionTypeScreen::OnConnectionTypeAccept))
            button->m_clickSignal.Connect(&ConnectionTypeScreen::OnConnectionTypeAccept);
    }
}

void ConnectionTypeScreen::OnConnectionTypeAccept(InterfaceElement* item)
{
    GameSetup* setup = GameSetup::Find();
    Lobby* lobby = ApplicationLobby();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // Checked together before anything changes, so an early return leaves no half-made setup.
    if (item == nullptr || setup == nullptr || lobby == nullptr || screens == nullptr)
        return;
    // The button's value, not its name, selects the connection.
    const uint64_t value = item->m_customData;
    std::wstring name;
    switch (value) {
    case CT_LAN: {
        // The name is tested before the network is replaced, so a refused nickname changes neither
        // the lobby nor the setup.
        if (!ChatName(name)) {
            ShowMessage(LM_InvalidNickname);
            return;
        }
        lobby->SetNetwork(new LobbyLAN());
        setup->SetConnectionType(MT_LAN);
        dbTracefAux("ConnectionType: local network lobby");
        // The lobby screen is set up before Show. If it is not loaded yet, these settings are
        // skipped and Show is still called.
        if (LobbyScreen* lobbyScreen = LoadedScreen<LobbyScreen>(LobbyScreen::NAME)) {
            lobbyScreen->SetIsLanGame(true);
            lobbyScreen->SetRoomID(0);
            lobbyScreen->SetJoinRoom(false);
            lobbyScreen->SetPreviousScreen(NAME);
        }
        LobbyScreen::Show(true);
        return;
    }
    case CT_Direct:
        // No chat name is needed and no network is installed here.
        setup->SetConnectionType(MT_Direct);
        dbTracefAux("ConnectionType: direct connection");
        screens->ActivateScreen("DirectConnection", ST_Replace);
        return;
    case CT_Steam: {
        if (!ChatName(name)) {
            ShowMessage(LM_InvalidNickname);
            return;
        }
        lobby->SetNetwork(new LobbySteam(lobby));
        setup->SetConnectionType(MT_Steam);
        dbTracefAux("ConnectionType: Steam lobby, chat connecting");
        if (LobbyScreen* lobbyScreen = LoadedScreen<LobbyScreen>(LobbyScreen::NAME)) {
            lobbyScreen->SetIsLanGame(false);
            lobbyScreen->SetPreviousScreen(NAME);
        }
        // The 0 means no particular lobby; JoinSteamLobbyDirect passes a lobby's id in its place.
        lobby->ChatConnect(0, NetworkFuncs::StringQV2ToSteam(name.c_str()).c_str());
        LobbyScreen::Show(false);
        return;
    }
    default:
        // Reached when a button carries a value that is none of the three; nothing has been
        // changed by then.
        dbWarningfAux(0, "unknown connection type index");
        return;
    }
}

void ConnectionTypeScreen::JoinSteamLobbyDirect(uint64_t id)
{
    GameSetup* setup = GameSetup::Find();
    Lobby* lobby = ApplicationLobby();
    std::wstring name;
    // Returns silently on an unusable name, where the menu path shows LM_InvalidNickname.
    if (setup == nullptr || lobby == nullptr || !ChatName(name))
        return;
    lobby->SetNetwork(new LobbySteam(lobby));
    setup->SetConnectionType(MT_Steam);
    if (LobbyScreen* lobbyScreen = LoadedScreen<LobbyScreen>(LobbyScreen::NAME)) {
        lobbyScreen->SetIsLanGame(false);
        lobbyScreen->SetPreviousScreen(NAME);
        // Worldwide: the lobby may be anywhere.
        lobbyScreen->SetDistanceFilter(3);
    }
    lobby->ChatConnect(id, NetworkFuncs::StringQV2ToSteam(name.c_str()).c_str());
    LobbyScreen::Show(false);
    // The lobby screen joins it once its list finds it.
    lobby->SetLobbyToJoin(id);
}

void ConnectionTypeScreen::OnLobbyChatConnectResult(bool connected, unsigned long)
{
    // The wait message is hidden on both outcomes, before the lobby or the error box comes up.
    if (connected) {
        WaitMessage::Hide();
        DoEnterLobby();
        return;
    }
    // Removes the network that the Steam choice installed, so the failed attempt leaves none
    // behind.
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    WaitMessage::Hide();
    ShowMessage(LM_UnableToConnect);
}

void ConnectionTypeScreen::OnLobbyDisconnected(const wchar_t* reason)
{
    WaitMessage::Hide();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->Flush();
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    // Connected before the box is shown, so accepting it leads back to the main menu.
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->ConnectOnAccept(&ConnectionTypeScreen::OnErrorClicked_BackToMainMenu);
    // The reason goes on a line of its own below the message; a null reason adds only the line
    // break.
    ShowMessage(LM_Disconnected, L"\n" + std::wstring(reason != nullptr ? reason : L""));
}

void ConnectionTypeScreen::OnLobbyToJoinReturned(unsigned long long lobby)
{
    dbTracefAux("ConnectionTypeScreen::OnLobbyToJoinReturned - %llu", lobby);
    // If the lobby screen is not loaded, the returned lobby is only traced and no join starts.
    if (LobbyScreen* lobbyScreen = LoadedScreen<LobbyScreen>(LobbyScreen::NAME))
        lobbyScreen->JoinGameDirectly(lobby);
}

}  // namespace UI
