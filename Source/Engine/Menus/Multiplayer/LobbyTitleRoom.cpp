/*
 * Runs the title room's list and chat from lobby events and button clicks. Activation registers
 * the screen as the lobby's event callback and asks to join the title room. A successful join
 * opens the chat and requests the rooms, which arrive one at a time through OnLobbyRoomAdded; a
 * failed one drops the network and shows an error. Joining a listed room hands the id and name
 * stored in its table row to the lobby screen. The button handlers are static, so they look the
 * screen up with Find and do nothing without it.
 */
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"

#include <cstdio>
#include <vector>

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/Multiplayer/LobbyChatPanel.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerScreenSupport.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/Table.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

void SortRooms(unsigned int column)
{
    LobbyTitleRoom* screen = LobbyTitleRoom::Find();
    if (screen != nullptr && screen->Rooms() != nullptr)
        screen->Rooms()->SortByColAlphabetically(column, Table::TSO_Toggle);
}

}  // namespace

void LobbyTitleRoom::OnLoad(LuaConfig& config)
{
    LobbyChatPanel::ReadFormats(*m_chat, config);
    if (!config.GetString("chatTitleID", m_chatTitleId))
        m_chatTitleId.clear();
    // The count matches the size of m_messages. Message(id) reads index id - 1, so
    // LM_Disconnected, 3, is the last entry, at index 2.
    MessageUtil::LoadMessages(config, "ErrorMessages", m_messages, 3);
}

void LobbyTitleRoom::OnPostLoad()
{
    // An element that is absent or of another type leaves its pointer null, so later uses of the
    // table and the join button test for that.
    m_tableRooms = dynamic_cast<Table*>(FindNamedElement("tableRooms"));
    m_btnJoin = dynamic_cast<NewButton*>(FindNamedElement("txtBtnJOINLOBBY"));
    m_btnRefresh = dynamic_cast<NewButton*>(FindNamedElement("txtBtnREFRESH"));
    const struct {
        const char* name;
        void (*handler)(InterfaceElement*);
    } clicks[] = {{"TableTitleRoomName", &LobbyTitleRoom::OnSortByName},
                  {"TableTitleNumGames", &LobbyTitleRoom::OnSortByGames},
                  {"TableTitleNumPlayers", &LobbyTitleRoom::OnSortByPlayers},
                  {"txtBtnJOINLOBBY", &LobbyTitleRoom::OnJoinClicked},
                  {"txtBtnREFRESH", &LobbyTitleRoom::OnRefreshClicked},
                  {"m_btnBack", &LobbyTitleRoom::OnBackClicked}};
    // Contains is asked first so that loading the screen again does not connect a handler twice
    // and run it twice for one click.
    for (const auto& c : clicks)
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(c.name)))
            if (!button->m_clickSignal.Contains(c.handler))
                button->m_clickSignal.Connect(c.handler);
    LobbyChatPanel::HandOver(*m_chat, *this, &LobbyTitleRoom::OnSendChat);
    if (auto* title = dynamic_cast<NewTextLabel*>(FindNamedElement("txtLblGAMEROOMCHAT"))) {
        // One element more than kChatTitleMax leaves room for the terminator. With an empty id or
        // a failed conversion the label keeps the text it has.
        std::vector<wchar_t> text(kChatTitleMax + 1, L'\0');
        if (!m_chatTitleId.empty() && Localizer::ConvertLocIDToLocalized(m_chatTitleId.c_str(), text.data(), kChatTitleMax + 1))
            title->SetText(text.data(), false);
    }
}

// Deactivation gives up the event callback only if this screen still holds it, so one that another
// screen has set meanwhile stays. Activation resets m_leaving, or a later lost connection would
// pass for the player's own exit and show no error.
void LobbyTitleRoom::OnActivate(bool active)
{
    Lobby* lobby = ApplicationLobby();
    if (!active) {
        if (lobby != nullptr && lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
        LobbyChatPanel::Activate(*m_chat, false);
        return;
    }
    m_leaving = false;
    if (lobby != nullptr) {
        // The callback is set before the join is requested, so that a result reported during the
        // call still reaches this screen.
        lobby->SetEventCallback(this);
        lobby->RoomJoinTitle();
    }
    LobbyChatPanel::ClearInput(*m_chat);
}

void LobbyTitleRoom::ShowError(const std::wstring& text)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen()) {
        // Handlers connected by an earlier user of the box go first; otherwise accepting this
        // error could run them too.
        box->DisconnectSlots();
        box->ConnectOnAccept(&LobbyTitleRoom::OnBackToConnectionType);
    }
    ErrorMessage::Show(text.c_str(), ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text, nullptr, nullptr);
}

// The table is emptied before the lobby is asked, because every room reported afterwards adds a
// row and old rows would then appear twice. The join button stays hidden until a room is added.
void LobbyTitleRoom::RefreshRooms()
{
    if (m_tableRooms != nullptr)
        m_tableRooms->ClearTable();
    if (m_btnJoin != nullptr)
        m_btnJoin->SetVisible(false);
    if (Lobby* lobby = ApplicationLobby())
        lobby->RefreshRooms();
}

void LobbyTitleRoom::OnLobbyRoomAdded(unsigned long long room)
{
    Lobby* lobby = ApplicationLobby();
    LobbyRoomDesc description;
    // Room ids are 32 bits; an id beyond them names no room of this lobby.
    if (room == 0 || room > 0xFFFFFFFFull || lobby == nullptr || m_tableRooms == nullptr ||
        !lobby->RoomGetDescription(static_cast<unsigned int>(room), description))
        return;
    if (m_btnJoin != nullptr)
        m_btnJoin->SetVisible(true);
    TableRow* row = m_tableRooms->InsertRow(new TableRow(m_tableRooms, nullptr), m_tableRooms->GetRowCount(), true);
    // The row's frame carries what JoinSelectedRoom needs later: the id, already checked to fit 32
    // bits so that the cast there loses nothing, and the narrowed name.
    row->Frame()->m_customData = room;
    row->Frame()->SetName(RoomNameNarrow(description.name).c_str());
    row->Frame()->m_allowDoubleClicks = true;
    row->Frame()->MouseSignalOf(MS_DoubleClicked).Connect(&LobbyTitleRoom::OnRowDoubleClicked);
    WriteRoomCell(*row, 0, description.name.substr(0, kRoomNameMax));
    WriteRoomCell(*row, 1, std::to_wstring(description.games));
    WriteRoomCell(*row, 2, std::to_wstring(description.players));
    // The flag limits this to the first room added. Rows are appended, so the last index is the
    // row just inserted.
    if (!m_autoSelected) {
        m_autoSelected = true;
        m_tableRooms->SelectRow(m_tableRooms->GetRowCount() - 1);
    }
}

void LobbyTitleRoom::OnLobbyRoomJoinedResult(LobbyRoomType room, bool success)
{
    if (room != LobbyRoom_Title)
        return;
    // Takes down the wait box that OnPostActivate put up, on success and failure alike.
    WaitMessage::Hide();
    Lobby* lobby = ApplicationLobby();
    if (success) {
        if (lobby != nullptr)
            lobby->PlayerSetViewingRoom(LobbyRoom_Title);
        RefreshRooms();
        LobbyChatPanel::Activate(*m_chat, true);
        return;
    }
    // The chat is disconnected while the lobby still has its network, which the next call takes
    // away.
    if (lobby != nullptr) {
        lobby->ChatDisconnect();
        lobby->SetNetwork(nullptr);
    }
    ShowError(Message(LM_CouldNotJoinRoom));
}

void LobbyTitleRoom::JoinSelectedRoom()
{
    TableRow* row = m_tableRooms != nullptr ? m_tableRooms->GetSelectedRow() : nullptr;
    LobbyScreen* lobbyScreen = LobbyScreen::Find();
    if (row == nullptr || lobbyScreen == nullptr)
        return;
    if (Lobby* lobby = ApplicationLobby())
        lobby->RoomLeaveTitle();
    const std::string& name = row->Frame()->GetName();
    // All of the target is set before Show, so that the lobby screen knows which room to join when
    // it comes up.
    lobbyScreen->SetIsLanGame(false);
    lobbyScreen->SetPreviousScreen(GetName().c_str());
    lobbyScreen->SetRoomID(static_cast<unsigned int>(row->Frame()->m_customData));
    lobbyScreen->SetJoinRoom(true);
    // RoomNameNarrow left only ASCII in the row's name, so widening it char by char is exact.
    lobbyScreen->SetRoomName(std::wstring(name.begin(), name.end()).c_str());
    LobbyScreen::Show(false);
}

// Changes no screen itself. OnLobbyDisconnected does that when the disconnect is reported, and
// m_leaving tells it to skip the error box; the flag is set first in case the report comes during
// ChatDisconnect.
void LobbyTitleRoom::GoBack()
{
    m_leaving = true;
    if (Lobby* lobby = ApplicationLobby())
        lobby->ChatDisconnect();
}

void LobbyTitleRoom::OnLobbyPlayerConnect(const wchar_t* name, bool quiet) { LobbyChatPanel::PlayerConnect(*m_chat, name, quiet); }

void LobbyTitleRoom::OnLobbyPlayerDisconnect(const wchar_t* name) { LobbyChatPanel::PlayerDisconnect(*m_chat, name); }

void LobbyTitleRoom::OnLobbyPlayerChanged(const wchar_t* name) { LobbyChatPanel::PlayerChanged(*m_chat, name); }

void LobbyTitleRoom::OnLobbyChat(LobbyChatType type, unsigned long long, unsigned long long, const wchar_t* from,
                                 const wchar_t* text)
{
    LobbyChatPanel::Receive(*m_chat, type, from, text);
}

// ---- element handlers ----

void LobbyTitleRoom::OnBackClicked(InterfaceElement*)
{
    if (LobbyTitleRoom* screen = Find())
        screen->GoBack();
}

void LobbyTitleRoom::OnJoinClicked(InterfaceElement*)
{
    if (LobbyTitleRoom* screen = Find())
        screen->JoinSelectedRoom();
}

void LobbyTitleRoom::OnRefreshClicked(InterfaceElement*)
{
    if (LobbyTitleRoom* screen = Find())
        screen->RefreshRooms();
}

void LobbyTitleRoom::OnSendChat(InterfaceElement*)
{
    if (LobbyTitleRoom* screen = Find())
        LobbyChatPanel::Send(*screen->m_chat);
}

// The column numbers of the three sort handlers are the cell indexes OnLobbyRoomAdded writes: 0
// name, 1 games, 2 players.
void LobbyTitleRoom::OnSortByName(InterfaceElement*) { SortRooms(0); }

void LobbyTitleRoom::OnSortByGames(InterfaceElement*) { SortRooms(1); }

void LobbyTitleRoom::OnSortByPlayers(InterfaceElement*) { SortRooms(2); }

void LobbyTitleRoom::OnBackToConnectionType(InterfaceElement*)
{
    // Removes the connection made by ShowError, so that the next message shown in this box does
    // not lead to the connection type screen as well.
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        screens->DeactivateScreen(NAME);
        screens->ActivateScreen("ConnectionType", ST_Add);
    }
}

}  // namespace UI
