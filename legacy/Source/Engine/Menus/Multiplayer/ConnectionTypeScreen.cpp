// This edition's connection type screen: the persona name for Steam, the profile's chat name for the
// local network, the lobby's other events heard and ignored.
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"

#include "Compat/Steam/steam_api.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Accept is the only button that both uses of this style show; the text flag goes with it because
// ShowMessage passes its own string.
constexpr unsigned int kMessageStyle = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;

// One of the screen's messages in the message box; the text of `suffix` follows it.
void ShowMessage(int id, const std::wstring& suffix = std::wstring())
{
    // The screen is looked up on each call because the static accept handler has no `this`.
    // Without the screen the box shows the suffix alone.
    ConnectionTypeScreen* screen = ConnectionTypeScreen::Find();
    const std::wstring text = (screen != nullptr ? screen->Text(id) : std::wstring()) + suffix;
    ErrorMessage::Show(text.c_str(), kMessageStyle, nullptr);
}

// The Steam user's persona name (empty without Steam).
std::string PersonaName()
{
    // A missing interface and a null name both end as an empty string, so the caller has one test
    // to make. Building a std::string from null would be undefined.
    ISteamFriends* friends = SteamFriends();
    const char* name = friends != nullptr ? friends->GetPersonaName() : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace

ConnectionTypeScreen::~ConnectionTypeScreen()
{
    // The lobby holds a plain pointer to its listener. It is cleared only while it still points
    // here: left in place it would dangle, and clearing it unconditionally would cut off a screen
    // that registered later.
    if (Lobby* lobby = ApplicationLobby())
        if (lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
}

ConnectionTypeScreen* ConnectionTypeScreen::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // The cast also gives null when the screen of that name is of another type, so callers test
    // one result for every way of failing.
    return screens != nullptr ? dynamic_cast<ConnectionTypeScreen*>(screens->FindScreen(NAME, false)) : nullptr;
}

const std::wstring& ConnectionTypeScreen::Text(int id) const
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::wstring kNone;
    // Message numbers start at 1 and the array at 0: number 3 reads m_messages[2], number 7 the
    // last entry, while 0 and 8 give the empty text.
    return id >= 1 && id <= kMessages ? m_messages[id - 1] : kNone;
}

void ConnectionTypeScreen::OnActivate(bool activate)
{
    if (!activate)
        return;
    // Every visit starts without a network: coming back from a lobby ends it.
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
}

void ConnectionTypeScreen::OnPreLoadFile(LuaConfig& config)
{
    // The numbers are set under their names before the messages are read, so a screen file can
    // refer to a message by name instead of by a bare number.
    config.SetNumber("LM_Entering", LM_Entering);
    config.SetNumber("LM_UnableToConnect", LM_UnableToConnect);
    config.SetNumber("LM_InvalidNickname", LM_InvalidNickname);
    config.SetNumber("LM_Disconnected", LM_Disconnected);
}

void ConnectionTypeScreen::OnLoad(LuaConfig& config)
{
    // A file without the entry gives 0, also when an earlier load had stored another number.
    if (!config.GetInt("nameInUseFormatID", m_nameInUseFormatId))
        m_nameInUseFormatId = 0;
    MessageUtil::LoadMessages(config, "ErrorMessages", m_messages, kMessages);
}

void ConnectionTypeScreen::OnPostLoad()
{
    // The file gives the direct connection's item its value; the other two are fixed here.
    const struct {
        const char* name;
        int value;
    } items[] = {{"m_itemLAN", CT_LAN}, {"m_itemSteam", CT_Steam}, {"m_itemDirect", -1}};
    // An item the file lacks, or one that is no button, is skipped and the others are still wired.
    for (const auto& item : items) {
        auto* button = dynamic_cast<NewButton*>(FindNamedElement(item.name));
        if (button == nullptr)
            continue;
        // The local network's value is 0, so the test has to include 0; -1 marks the item whose
        // value is left as the file set it.
        if (item.value >= 0)
            button->m_customData = static_cast<uint64_t>(item.value);
        // The list is searched first so that a second load does not add the handler again.
        // Connected twice, one click would run the accept twice and install two back-ends in turn.
        bool connected = false;
        for (auto handler : button->m_buttonClickedCallbacks)
            connected = connected || handler == &ConnectionTypeScreen::OnConnectionTypeAccept;
        if (!connected)
            button->m_buttonClickedCallbacks.push_back(&ConnectionTypeScreen::OnConnectionTypeAccept);
    }
}

void ConnectionTypeScreen::OnConnectionTypeAccept(InterfaceElement* item)
{
    ConnectionTypeScreen* screen = item != nullptr ? dynamic_cast<ConnectionTypeScreen*>(item->GetScreen()) : nullptr;
    GameSetup* setup = GameSetup::Find();
    if (screen == nullptr || setup == nullptr)
        return;
    // Cleared ahead of the checks below, so even a refused choice leaves no flag from an earlier
    // connection.
    screen->m_chatConnectFlag = false;
    // Past the check that follows, the Steam and local network cases may use the lobby without
    // testing it. An unknown value still goes on to the default case and is logged.
    Lobby* lobby = ApplicationLobby();
    // The back-ends are the application lobby's: without one only the direct connection remains.
    if (lobby == nullptr && (item->m_customData == CT_LAN || item->m_customData == CT_Steam))
        return;
    switch (item->m_customData) {
    case CT_Steam: {
        // The name is tested before anything is installed, so a refusal leaves the network and the
        // setup screen's type as they were.
        const std::string persona = PersonaName();
        if (persona.empty()) {
            ShowMessage(LM_InvalidNickname);
            return;
        }
        // The back-end is handed to the lobby and no pointer to it is kept here. It must be in
        // place before ChatConnect below, which is meant for this network.
        lobby->SetNetwork(new LobbySteam());
        setup->SetMultiplayerType(MT_Steam);
        LobbyScreen* lobbyScreen = LobbyScreen::Find();
        if (lobbyScreen != nullptr) {
            lobbyScreen->SetIsLanGame(false);
            lobbyScreen->SetPreviousScreen(NAME);
        }
        dbTracefAux("ConnectionType: Steam lobby, chat connecting");
        // No result is read here; success or failure arrives through OnLobbyChatConnectResult.
        lobby->ChatConnect(persona.c_str());
        LobbyScreen::Show(false);
        return;
    }
    case CT_Direct:
        setup->SetMultiplayerType(MT_Direct);
        dbTracefAux("ConnectionType: direct connection");
        // This branch installs no back-end and does not touch the lobby, which is why it also
        // works without one.
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->ActivateScreen("DirectConnection", ST_Replace);
        return;
    case CT_LAN: {
        std::wstring name;
        // As with Steam, an unusable name ends the choice before any state other than the chat
        // flag changes.
        if (!ChatName(name)) {
            ShowMessage(LM_InvalidNickname);
            return;
        }
        lobby->SetNetwork(new LobbyLAN());
        setup->SetMultiplayerType(MT_LAN);
        dbTracefAux("ConnectionType: local network lobby");
        if (LobbyScreen* lobbyScreen = LobbyScreen::Find()) {
            lobbyScreen->SetIsLanGame(true);
            // The lobby screen object can be in use again after an earlier game; the room and the
            // join flag are reset so that nothing of that visit carries over.
            lobbyScreen->SetRoomID(0);
            lobbyScreen->SetJoinRoom(false);
            lobbyScreen->SetPreviousScreen(NAME);
        }
        LobbyScreen::Show(true);
        return;
    }
    default:
        dbWarningfAux(0, "unknown connection type index");
        return;
    }
}

void ConnectionTypeScreen::OnLobbyChat(LobbyChatType, const wchar_t*, const wchar_t*) {}

void ConnectionTypeScreen::OnLobbyChatConnectResult(bool ok, unsigned long code)
{
    Lobby* lobby = ApplicationLobby();
    if (lobby == nullptr)
        return;
    // Only the lowest bit counts: code 5 sets the flag, code 4 clears it. It is stored before
    // DoEnterLobby so that whatever runs from there reads the new value.
    m_chatConnectFlag = (code & 1u) != 0;
    if (ok) {
        WaitMessage::SetMessage(Text(LM_Entering).c_str());
        WaitMessage::Hide();
        DoEnterLobby();
        return;
    }
    // A failed connect takes the back-end out again, so the next choice starts without a network.
    // The wait message goes before the error box comes up.
    lobby->SetNetwork(nullptr);
    WaitMessage::Hide();
    ShowMessage(LM_UnableToConnect);
}

void ConnectionTypeScreen::OnLobbyDisconnected(const wchar_t* reason)
{
    // The wait message, the open screens and the network are cleared away before the box is shown,
    // so the flush cannot affect the new box.
    WaitMessage::Hide();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->Flush();
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    if (ErrorMessage* box = ErrorMessage::GetScreen()) {
        // Earlier handlers are dropped first: the box is shared, and otherwise an old action would
        // run on this accept, or the way back would be connected once for every disconnection.
        box->DisconnectSlots();
        box->ConnectOnAccept(&ConnectionTypeScreen::OnErrorClicked_BackToMainMenu);
    }
    // The reason goes on a line of its own under the message. A null reason becomes empty text,
    // since a std::wstring must not be built from null.
    ShowMessage(LM_Disconnected, L"\n" + std::wstring(reason != nullptr ? reason : L""));
}

}  // namespace UI
