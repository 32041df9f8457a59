// This edition's title room: the chat panel of this edition, the rooms table's titles sorting by
// their own column.
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"

#include <vector>

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

constexpr unsigned int kTitleRoomMessageStyle = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;

// Connects a click handler at most once per button. The cast gives null both for a missing element
// and for one that is not a button, so callers may pass the result of FindNamedElement unchecked.
void WireTitleRoomClick(InterfaceElement* element, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(element);
    if (button == nullptr)
        return;
    // Wiring the same button twice, as a second OnPostLoad over the same elements would, must not
    // make one click run its handler twice.
    for (auto connected : button->m_buttonClickedCallbacks)
        if (connected == handler)
            return;
    button->m_buttonClickedCallbacks.push_back(handler);
}

}  // namespace

void LobbyTitleRoom::OnLoad(LuaConfig& config)
{
    // Position ties the two arrays together: keys[i] fills ids[i], and SetChatFormats takes the
    // five ids in that order. If kFormats grows, a key must be added here, or the loop would pass
    // a null key.
    unsigned int ids[ChatUI::kFormats];
    const char* keys[ChatUI::kFormats] = {"sayFormatID", "whisperFormatID", "whisperEchoFormatID", "playerJoinedFormatID",
                                          "playerLeftFormatID"};
    for (int i = 0; i < ChatUI::kFormats; ++i)
        config.GetInt(keys[i], ids[i], ChatUI::kNoFormat);
    m_chat->SetChatFormats(ids[0], ids[1], ids[2], ids[3], ids[4]);
    // An empty id tells OnPostLoad to leave the chat title's label as it is.
    if (!config.GetString("chatTitleID", m_chatTitleId))
        m_chatTitleId.clear();
    MessageUtil::LoadMessages(config, "ErrorMessages", m_messages, 3);
}

void LobbyTitleRoom::OnPostLoad()
{
    m_tableRooms = dynamic_cast<Table*>(FindNamedElement("tableRooms"));
    const char* titles[] = {"TableTitleRoomName", "TableTitleNumGames", "TableTitleNumPlayers"};
    for (uint64_t column = 0; column < 3; ++column)
        if (InterfaceElement* title = FindNamedElement(titles[column])) {
            // OnSortRooms reads the column back from here, so the order of titles must match the
            // cells UpdateRoomRow writes: TableTitleNumPlayers gets 2, the cell with the player
            // count.
            title->m_customData = column;
            WireTitleRoomClick(title, &LobbyTitleRoom::OnSortRooms);
        }
    ChatUI& chat = *m_chat;
    chat.SetFrameRoot(FindNamedElement("frmRootLobbycht"));
    chat.SetButtonWhisper(dynamic_cast<NewButton*>(FindNamedElement("btnWhisper")));
    chat.SetButtonWhisperToList(dynamic_cast<NewButton*>(FindNamedElement("btnWhisperToList")));
    chat.SetButtonBroadcast(dynamic_cast<NewButton*>(FindNamedElement("btnToAll")));
    chat.SetButtonSuppress(dynamic_cast<NewButton*>(FindNamedElement("btnSuppress")));
    chat.SetListPlayers(dynamic_cast<NewListBox*>(FindNamedElement("lstBoxPlayers")));
    chat.SetListPlayersTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxPlayersTemplate")));
    chat.SetListMessages(dynamic_cast<NewListBox*>(FindNamedElement("lstBoxmainChat")), false);
    chat.SetListMessagesTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxmainChatTemplate")));
    if (auto* title = dynamic_cast<NewTextLabel*>(FindNamedElement("txtLblGAMEROOMCHAT"))) {
        // One more character than the length given to the localizer, zero filled, so the text ends
        // in a terminator even when kChatTitleMax characters are written.
        std::vector<wchar_t> text(kChatTitleMax + 1, L'\0');
        if (!m_chatTitleId.empty() &&
            Localizer::ConvertLocIDToLocalized(m_chatTitleId.c_str(), text.data(), static_cast<uint32_t>(kChatTitleMax)))
            title->SetText(text.data(), false);
    }
    if (auto* send = dynamic_cast<NewButton*>(FindNamedElement("txtBtnSEND"))) {
        chat.SetButtonSend(send);
        WireTitleRoomClick(send, &LobbyTitleRoom::OnSendClicked);
    }
    if (auto* input = dynamic_cast<DestinationTextInput*>(FindNamedElement("txtInputChat"))) {
        chat.SetInputChat(input, false);
        // Accepting the input line shares the send button's handler, so both ways of sending go
        // through SendChatLobby.
        input->ConnectOnAccept(&LobbyTitleRoom::OnSendClicked);
    }
    m_btnJoin = dynamic_cast<NewButton*>(FindNamedElement("txtBtnJOINLOBBY"));
    m_btnRefresh = dynamic_cast<NewButton*>(FindNamedElement("txtBtnREFRESH"));
    WireTitleRoomClick(m_btnJoin, &LobbyTitleRoom::OnJoinClicked);
    WireTitleRoomClick(m_btnRefresh, &LobbyTitleRoom::OnRefreshClicked);
    WireTitleRoomClick(FindNamedElement("txtBtnBACK"), &LobbyTitleRoom::OnBackClicked);
}

// Entering takes over the lobby's events and asks for the title room; the chat panel and the rooms
// list wait for OnLobbyRoomJoinedResult. Leaving gives the events up and switches the chat off.
void LobbyTitleRoom::OnActivate(bool active)
{
    Lobby* lobby = ApplicationLobby();
    if (!active) {
        // Gives up the callback only while it is still this screen's, so a listener registered in
        // the meantime keeps receiving events.
        if (lobby != nullptr && lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
        m_chat->Activate(false);
        return;
    }
    m_leaving = false;
    if (lobby != nullptr) {
        // Registered before the join, because the answer comes through this callback and could
        // otherwise be missed.
        lobby->SetEventCallback(this);
        lobby->RoomJoinTitle();
    }
    m_chat->ClearChatInput();
}

void LobbyTitleRoom::ShowError(const std::wstring& text)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen()) {
        // The box is shared, so handlers left by an earlier message go first; otherwise accepting
        // this one would run them too.
        box->DisconnectSlots();
        box->ConnectOnAccept(&LobbyTitleRoom::OnErrorClicked_BackToMainMenu);
    }
    ErrorMessage::Show(text.c_str(), kTitleRoomMessageStyle, nullptr);
}

// ---- rooms ----

void LobbyTitleRoom::DoRefreshRooms()
{
    // The rows come back one at a time through OnLobbyRoomAdded, which also shows the join button
    // again; while no room arrives it stays hidden.
    if (m_tableRooms != nullptr)
        m_tableRooms->ClearTable();
    if (m_btnJoin != nullptr)
        m_btnJoin->SetVisible(false);
    if (Lobby* lobby = ApplicationLobby())
        lobby->RefreshRooms();
}

// The range is tested before the cast: 0x100000001 would otherwise shrink to 1 and fetch another
// room's description. The null test of the lobby likewise has to stand before the call on it.
void LobbyTitleRoom::OnLobbyRoomAdded(unsigned long long room)
{
    Lobby* lobby = ApplicationLobby();
    LobbyRoomDesc description;
    // Room ids are 32 bits; an id beyond them names no room of this lobby.
    if (room == 0 || room > 0xFFFFFFFFull || lobby == nullptr ||
        !lobby->RoomGetDescription(static_cast<unsigned int>(room), description))
        return;
    if (m_btnJoin != nullptr)
        m_btnJoin->SetVisible(true);
    AddRoomRow(room, description.name, description.games, description.players);
}

void LobbyTitleRoom::AddRoomRow(unsigned long long room, const std::wstring& name, unsigned int games, unsigned int players)
{
    if (m_tableRooms == nullptr)
        return;
    // Inserting at the row count appends. With four rows the new one goes in at index 4, the count
    // becomes 5, and count - 1 below addresses it again.
    TableRow* row = m_tableRooms->InsertRow(new TableRow(m_tableRooms, nullptr), m_tableRooms->GetRowCount(), true);
    if (row == nullptr || row->Frame() == nullptr)
        return;
    InterfaceElement* frame = row->Frame();
    frame->m_allowDoubleClicks = true;
    frame->m_mouseDoubleClickedCallbacks.push_back(&LobbyTitleRoom::OnRowDoubleClicked);
    // The frame carries what OnJoinClicked needs later: the id here and the room's name as the
    // element name. That name is made from the uncut one, while the visible cell is limited to
    // kRoomNameMax.
    frame->m_customData = room;
    frame->SetName(RoomNameNarrow(name).c_str());
    UpdateRoomRow(m_tableRooms->GetRowCount() - 1, name, games, players);
    if (!m_firstRow) {
        m_firstRow = true;
        m_tableRooms->SelectRow(m_tableRooms->GetRowCount() - 1);
    }
}

void LobbyTitleRoom::UpdateRoomRow(unsigned int index, const std::wstring& name, unsigned int games, unsigned int players)
{
    TableRow* row = m_tableRooms != nullptr ? m_tableRooms->GetRow(index) : nullptr;
    if (row == nullptr)
        return;
    WriteRoomCell(*row, 0, name.substr(0, kRoomNameMax));
    WriteRoomCell(*row, 1, std::to_wstring(games));
    WriteRoomCell(*row, 2, std::to_wstring(players));
}

// ---- lobby events ----

void LobbyTitleRoom::OnLobbyRoomJoinedResult(LobbyRoomType room, bool ok)
{
    // Results for other rooms are ignored before anything is touched, the wait box included.
    if (room != LobbyRoom_Title)
        return;
    WaitMessage::Hide();
    Lobby* lobby = ApplicationLobby();
    if (ok) {
        if (lobby != nullptr)
            lobby->PlayerSetViewingRoom(LobbyRoom_Title);
        DoRefreshRooms();
        m_chat->Activate(true);
        return;
    }
    // A failed join gives up the whole lobby connection, chat first and then the network;
    // accepting the box leads to the connection type screen.
    if (lobby != nullptr) {
        lobby->ChatDisconnect();
        lobby->SetNetwork(nullptr);
    }
    ShowError(Message(LM_CouldNotJoinRoom));
}

void LobbyTitleRoom::OnLobbyPlayerConnect(const wchar_t* name, bool initial)
{
    // With initial set the player is only listed; the joined line in the chat is written for the
    // others.
    m_chat->LobbyPlayerConnect(name);
    if (!initial)
        m_chat->LobbyPlayerConnectMessage(name, true);
}

void LobbyTitleRoom::OnLobbyPlayerDisconnect(const wchar_t* name)
{
    m_chat->LobbyPlayerDisconnect(name);
    m_chat->LobbyPlayerConnectMessage(name, false);
}

void LobbyTitleRoom::OnLobbyPlayerChanged(const wchar_t* name) { m_chat->LobbyPlayerChanged(name); }

void LobbyTitleRoom::OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text)
{
    m_chat->ReceiveMessage(type, from, text, false);
}

// ---- element handlers ----

void LobbyTitleRoom::OnJoinClicked(InterfaceElement*)
{
    LobbyTitleRoom* screen = Find();
    TableRow* row = screen != nullptr && screen->m_tableRooms != nullptr ? screen->m_tableRooms->GetSelectedRow() : nullptr;
    LobbyScreen* lobbyScreen = LobbyScreen::Find();
    // Whatever may be missing is tested before the title room is left, so a click without a
    // selected row changes nothing.
    if (row == nullptr || row->Frame() == nullptr || lobbyScreen == nullptr)
        return;
    if (Lobby* lobby = ApplicationLobby())
        lobby->RoomLeaveTitle();
    lobbyScreen->SetIsLanGame(false);
    lobbyScreen->SetPreviousScreen(screen->GetName().c_str());
    // Rooms whose id does not fit 32 bits are never listed.
    lobbyScreen->SetRoomID(static_cast<unsigned int>(row->Frame()->m_customData));
    lobbyScreen->SetJoinRoom(true);
    lobbyScreen->SetRoomName(Localizer::String2LocString(row->Frame()->GetName()).c_str());
    LobbyScreen::Show(false);
}

void LobbyTitleRoom::OnRefreshClicked(InterfaceElement*)
{
    if (LobbyTitleRoom* screen = Find())
        screen->DoRefreshRooms();
}

void LobbyTitleRoom::OnBackClicked(InterfaceElement*)
{
    LobbyTitleRoom* screen = Find();
    if (screen == nullptr)
        return;
    // Set before ChatDisconnect, so events the disconnect may raise already find it. No screen is
    // changed here.
    screen->m_leaving = true;
    if (Lobby* lobby = ApplicationLobby())
        lobby->ChatDisconnect();
}

void LobbyTitleRoom::OnSendClicked(InterfaceElement*)
{
    if (LobbyTitleRoom* screen = Find())
        screen->m_chat->SendChatLobby();
}

void LobbyTitleRoom::OnSortRooms(InterfaceElement* title)
{
    LobbyTitleRoom* screen = Find();
    if (screen != nullptr && screen->m_tableRooms != nullptr && title != nullptr)
        screen->m_tableRooms->SortByColAlphabetically(static_cast<unsigned int>(title->m_customData), Table::TSO_Toggle);
}

void LobbyTitleRoom::OnErrorClicked_BackToMainMenu(InterfaceElement*)
{
    // The slots come off first, so a later message in the same box does not lead back to this
    // handler.
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        screens->DeactivateScreen(NAME);
        screens->ActivateScreen(ConnectionTypeScreen::NAME, ST_Add);
    }
}

}  // namespace UI
