/*
 * Lists announced games and takes the player from a chosen or newly hosted game to the game setup
 * screen. Lobby events change m_doc, which the view merges into table rows that it filters and
 * lets age. A join creates a ConnectionAgent that Update polls, and DoConnect hands the resulting
 * session to GameSetup; hosting gets its session directly. Handlers are static functions, so those
 * that need the screen look it up by name. m_busy holds back the timed refresh, and m_usable keeps
 * the screen closed when its colours could not be read.
 */
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"

#include <cstdio>

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/FEChatScreen.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyChatPanel.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerScreenSupport.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/Table.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Texts written into a cell are cut here: a description comes from other programs.
constexpr size_t kCellTextMax = 255;
// Counted without the terminator, for which Localised adds one place to its buffer. The distance
// entries use the same bound.
constexpr uint32_t kSubtitleMax = 256;
constexpr unsigned long long kNoSelection = LobbyScreenView::kNoSelection;

NewUIScreenManager* Screens() { return NewUIScreenManager::i(); }

// Null becomes an empty text, so a parameter or a reason can be passed in unchecked.
std::wstring Cut(const wchar_t* text)
{
    std::wstring out(text != nullptr ? text : L"");
    if (out.size() > kCellTextMax)
        out.resize(kCellTextMax);
    return out;
}

// Gives one byte for each character, so "Zoë" becomes "Zo?". The test for c > 0 also catches
// negative values where wchar_t is signed.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text.substr(0, kCellTextMax))
        out.push_back(c > 0 && c < 128 ? static_cast<char>(c) : '?');
    return out;
}

uint8_t Channel(float value)
{
    const float scaled = value * 255.0f;
    return static_cast<uint8_t>(scaled <= 0.0f ? 0.0f : scaled >= 255.0f ? 255.0f : scaled);
}

Color_4b ToColor(const vector4& colour)
{
    Color_4b out;
    out.r = Channel(colour.x), out.g = Channel(colour.y), out.b = Channel(colour.z), out.a = Channel(colour.w);
    return out;
}

// Null when the row has no such cell or the cell has no label of that name; WriteCell then passes
// the column over.
NewTextLabel* CellLabel(TableRow& row, unsigned int column)
{
    TableCell* cell = row.GetCellAt(column);
    return cell != nullptr ? dynamic_cast<NewTextLabel*>(cell->FindNamedElement("lblDefaultCell")) : nullptr;
}

void WriteCell(TableRow& row, unsigned int column, const std::wstring& text, const Color_4b& colour)
{
    if (NewTextLabel* label = CellLabel(row, column)) {
        label->SetText(text.c_str(), true);
        label->Text().color = colour;
    }
}

// The localised text of a reference such as "$4963" (the reference itself when unknown).
std::wstring Localised(const char* reference, uint32_t size)
{
    // The zero fill makes a buffer that was never written read as an empty text.
    std::vector<wchar_t> out(size + 1, L'\0');
    if (reference != nullptr && Localizer::ConvertLocIDToLocalized(reference, out.data(), size + 1))
        return out.data();
    return Localizer::String2LocString(reference != nullptr ? reference : "");
}

std::wstring LocalisedString(int32_t id) { return Localizer::GetString(id); }

// Takes exactly four numbers. With any other count `out` keeps its value and the caller has to
// treat the colour as missing.
bool ReadColour(LuaConfig& config, const char* key, vector4& out)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (config.GetFloatArray(key, values, 4) != 4)
        return false;
    out = vector4(values[0], values[1], values[2], values[3]);
    return true;
}

// ---- the create-game dialog and the front-end chat window ----

// Asks the create-game dialog for the password of a game about to be joined; false when the
// dialog is not loaded (nothing would ever answer).
bool AskJoinPassword(const wchar_t* name, const wchar_t* mode, CreateGameScreen::AcceptHandler accept)
{
    if (CreateGameScreen::Find() == nullptr)
        return false;
    CreateGameScreen::ShowJoin(name, mode, accept, LobbyScreen::NAME);
    return true;
}

// Asks the create-game dialog for a new game's name, password and rules; false without it.
bool AskNewGame(const wchar_t* playerName, CreateGameScreen::AcceptHandler accept)
{
    if (CreateGameScreen::Find() == nullptr)
        return false;
    CreateGameScreen::ShowCreate(playerName, accept, LobbyScreen::NAME);
    return true;
}

// What the create-game dialog was answered, its accept handlers released so that the next opener
// starts clean.
struct CreateGameAnswer {
    std::wstring gameName, password, rules;
};
// Without the dialog all three texts stay empty, and HostGame then stops at the empty game name.
CreateGameAnswer TakeCreateGameAnswer()
{
    CreateGameAnswer answer;
    if (CreateGameScreen* dialog = CreateGameScreen::Find()) {
        dialog->DisconnectSlots();
        answer.gameName = dialog->GetGameName();
        answer.password = dialog->GetPassword();
        answer.rules = dialog->GetGameRules();
    }
    return answer;
}

// A lobby chat line goes to the chat window's tab of that lobby, to the panel's second list.
void PassChatToChatScreen(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                          const wchar_t* text)
{
    if (FEChatScreen* chat = FEChatScreen::Find())
        chat->ReceiveMessage(type, lobby, sender, from, text, true);
}

// Leaving the lobby closes the chat window and every channel it had open.
void LeaveChatScreen()
{
    FEChatScreen* chat = FEChatScreen::Find();
    if (chat == nullptr)
        return;
    Screens()->DeactivateScreen(chat);
    chat->LeaveAllChatChannels();
}

// A chat line naming a game: a click selects it in the list, a double click refreshes and joins.
void SelectChatLobby(unsigned long long lobby)
{
    if (LobbyScreen* screen = LobbyScreen::Find())
        screen->SelectLobbyByID(lobby);
}

void JoinChatLobby(unsigned long long lobby)
{
    if (LobbyScreen* screen = LobbyScreen::Find())
        screen->RefreshAndJoinGame(lobby);
}

}  // namespace

// ---- the view ----

void LobbyScreenView::SetTable(Table* table)
{
    // The row states belong to the rows of one table and are dropped with it. The caller empties
    // the table itself, as SetIsLanGame does.
    m_table = table;
    m_rows.clear();
}

void LobbyScreenView::SetColors(const vector4& enabled, const vector4& disabled)
{
    m_enabledColor = enabled;
    m_disabledColor = disabled;
}

// Searches the rows each time, because an index is good only until a row before it is removed. The
// id in the frame's m_customData is what identifies a row.
int LobbyScreenView::RowOf(unsigned long long id) const
{
    if (m_table == nullptr)
        return -1;
    for (unsigned int i = 0; i < m_table->GetRowCount(); ++i)
        if (m_table->GetRow(i)->Frame()->m_customData == id)
            return static_cast<int>(i);
    return -1;
}

// The pointer leads into m_rows and ends with its entry: do not keep it across RemoveRowAt,
// SetTable or OnDocUpdated(true).
const LobbyScreenView::RowState* LobbyScreenView::StateAt(unsigned int index) const
{
    TableRow* row = m_table != nullptr ? m_table->GetRow(index) : nullptr;
    if (row == nullptr)
        return nullptr;
    auto it = m_rows.find(row->Frame()->m_customData);
    return it != m_rows.end() ? &it->second : nullptr;
}

// Merges the games of m_doc into the table: a passing game gets a row or has its row updated, and
// one that fails the filter loses its row. Rows whose game is no longer in m_doc are not visited
// here and stay until update() ages them out. That is why a refresh does not blank the list.
// `clear` empties the table first.
void LobbyScreenView::OnDocUpdated(bool clear)
{
    if (m_table == nullptr || m_doc == nullptr)
        return;
    if (clear) {
        m_table->ClearTable();
        m_rows.clear();
    }
    for (const auto& [id, description] : m_doc->Shown()) {
        const int index = RowOf(id);
        if (m_filter.Test(description)) {
            // An existing row is used again, which keeps its place in the table and its single
            // double-click connection.
            TableRow* row = index >= 0 ? m_table->GetRow(static_cast<unsigned int>(index)) : nullptr;
            if (row == nullptr) {
                row = m_table->InsertRow(new TableRow(m_table, nullptr), m_table->GetRowCount(), false);
                // Everything that looks up a row by game relies on this value: RowOf, StateAt,
                // RemoveRowAt, update and SaveSelection.
                row->Frame()->m_customData = id;
                if (m_rowDoubleClick != nullptr) {
                    row->Frame()->m_allowDoubleClicks = true;
                    row->Frame()->MouseSignalOf(MS_DoubleClicked).Connect(m_rowDoubleClick);
                }
                const wchar_t* name = description.FindParam("name");
                row->Frame()->SetName(name != nullptr ? Narrow(name).c_str() : "unknown");
                RowState state;
                state.id = id;
                m_rows[id] = state;
            }
            UpdateRow(*row, id, description);
        } else if (index >= 0) {
            RemoveRowAt(static_cast<unsigned int>(index));
        }
    }
    m_table->Refresh();
    // Tried after every merge, since the saved game may only return with a later announcement.
    // SelectById does nothing when its row is absent or disabled.
    if (m_savedSelection != kNoSelection)
        SelectById(m_savedSelection);
    m_table->DoLayout(nullptr, nullptr, 3);
}

// Writes the cells and renews the row's state. A description without both player counts changes
// nothing, so the row's age runs on as well.
void LobbyScreenView::UpdateRow(TableRow& row, unsigned long long id, const LobbySessionDesc& description)
{
    int players = 0, maxPlayers = 0;
    if (!description.FindIntParam("numplayers", players) || !description.FindIntParam("maxplayers", maxPlayers))
        return;
    // m_disabled passes the games that cannot be joined, hence the negation. A full game is
    // disabled too: 3/4 is enabled, 4/4 is not.
    const bool enabled = (m_disabled == nullptr || !m_disabled->Test(description)) && players < maxPlayers;
    const Color_4b colour = ToColor(enabled ? m_enabledColor : m_disabledColor);
    const struct {
        unsigned int column;
        const char* param;
    } texts[] = {{0, "name"}, {1, "map"}, {2, "gamemode"}, {4, "version"}};
    for (const auto& t : texts)
        if (const wchar_t* value = description.FindParam(t.param))
            WriteCell(row, t.column, Cut(value), colour);
    wchar_t count[32];
    // Two ints take at most 11 characters each, so with the slash and the terminator 24 of the 32
    // places are enough.
    std::swprintf(count, 32, L"%d/%d", players, maxPlayers);
    WriteCell(row, 3, count, colour);
    int password = 0;
    // The lock shares column 3 with the player count. When the description does not mention a
    // password, the icon is left as it was.
    if (description.FindIntParam("password", password)) {
        TableCell* cell = row.GetCellAt(3);
        if (InterfaceElement* lock = cell != nullptr ? cell->FindNamedElement("CellIcon") : nullptr) {
            lock->SetVisible(password != 0);
            lock->SetHelpTip(LocalisedString(4968).c_str());
        }
    }
    RowState& state = m_rows[id];
    state.id = id;
    // Starts the row's life again. OnDocUpdated comes through here for each passing game still in
    // m_doc, so one event renews all of them.
    state.age = 0;
    state.maxPlayers = maxPlayers;
    state.enabled = enabled;
}

void LobbyScreenView::RemoveRowAt(unsigned int index)
{
    TableRow* row = m_table->GetRow(index);
    if (row == nullptr)
        return;
    // The state goes first, because its key is read from the row that RemoveRow takes away.
    m_rows.erase(row->Frame()->m_customData);
    m_table->RemoveRow(index);
}

// Ages all rows by `ms` and removes those that reach `limit`. With a limit of 100, a row aged 90
// goes at a step of 16, as 106 >= 100. A step of 0 leaves all rows in place.
void LobbyScreenView::update(unsigned int ms, unsigned int limit)
{
    if (m_table == nullptr)
        return;
    for (unsigned int i = 0; i < m_table->GetRowCount();) {
        const unsigned long long id = m_table->GetRow(i)->Frame()->m_customData;
        // Creates a state if the row has none, so even a row that was never filled in ages and
        // disappears in time.
        RowState& state = m_rows[id];
        state.id = id;
        // The sum is formed in 64 bits; in 32 bits a large step could wrap to a small number and
        // keep the row.
        if (static_cast<unsigned long long>(state.age) + ms >= limit) {
            // The selection goes with its row; the row moving into its place is looked at next.
            RemoveRowAt(i);
            continue;
        }
        state.age += ms;
        ++i;
    }
}

// With no table or no selected row this stores kNoSelection, and the next merge then restores
// nothing.
void LobbyScreenView::SaveSelection()
{
    TableRow* row = m_table != nullptr ? m_table->GetSelectedRow() : nullptr;
    m_savedSelection = row != nullptr ? row->Frame()->m_customData : kNoSelection;
}

// False for a game without a row and for one that cannot be joined, so a restored selection never
// lands on a disabled row.
bool LobbyScreenView::SelectById(unsigned long long id)
{
    const int index = RowOf(id);
    if (index < 0)
        return false;
    const LobbyScreenView::RowState* state = StateAt(static_cast<unsigned int>(index));
    if (state == nullptr || !state->enabled)
        return false;
    return m_table->SelectRow(static_cast<unsigned int>(index));
}

// ---- the screen ----

LobbyScreen::LobbyScreen(const char* name)
    : NewUIScreen(name), m_disabled(std::make_unique<LobbyScreenGameDisabled>()),
      m_view(std::make_unique<LobbyScreenView>(&m_doc, m_disabled.get())), m_chat(std::make_unique<ChatUI>())
{
}

// The lobby would otherwise go on calling a destroyed object. Another listener may have taken the
// callback over, so it is cleared only while it still points here.
LobbyScreen::~LobbyScreen()
{
    if (Lobby* lobby = ApplicationLobby())
        if (lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
}

LobbyScreen* LobbyScreen::Find()
{
    return Screens() != nullptr ? dynamic_cast<LobbyScreen*>(Screens()->FindScreen(NAME, false)) : nullptr;
}

// The LAN setting comes before the activation, because OnActivate already requests and shows the
// list with the filter set here.
void LobbyScreen::Show(bool lan)
{
    LobbyScreen* screen = Find();
    if (screen == nullptr)
        return;
    if (!screen->m_usable) {
        dbWarningfAux(0, "LobbyScreen: its screen file lacks the game colours; the screen stays closed");
        return;
    }
    screen->SetIsLanGame(lan);
    Screens()->ActivateScreen(screen, ST_Replace);
}

// Gives the config the ids that Message() is later called with, under their enum names.
void LobbyScreen::OnPreLoadFile(LuaConfig& config)
{
    config.SetNumber("LM_Joining", LM_Joining);
    config.SetNumber("LM_Disconnected", LM_Disconnected);
    config.SetNumber("LM_CouldNotJoinRoom", LM_CouldNotJoinRoom);
}

// Both colours are required. Without one of them m_usable turns false, the rest of the section is
// not read, and Show, OnActivate, OnPostActivate and Update each refuse to go on. The subtitles
// are optional and stay empty when their key is missing.
void LobbyScreen::OnLoad(LuaConfig& config)
{
    vector4 disabled, enabled;
    if (!ReadColour(config, "disabledGameColor", disabled)) {
        dbFatalfAux("GameRoom.lua doesn't have disabledGameColor\n");
        m_usable = false;
        return;
    }
    if (!ReadColour(config, "enabledGameColor", enabled)) {
        dbFatalfAux("GameRoom.lua doesn't have enabledGameColor\n");
        m_usable = false;
        return;
    }
    m_view->SetColors(enabled, disabled);
    LobbyChatPanel::ReadFormats(*m_chat, config);
    std::string id;
    if (config.GetString("LobbyType_Steam_Text", id))
        m_steamSubtitle = Localised(id.c_str(), kSubtitleMax);
    if (config.GetString("LobbyType_LAN_Text", id))
        m_lanSubtitle = Localised(id.c_str(), kSubtitleMax);
    MessageUtil::LoadMessages(config, "ErrorMessages", m_messages, 3);
}

// Finds the elements, any of which may be missing, and connects their handlers. The pointers are
// therefore tested for null where they are used.
void LobbyScreen::OnPostLoad()
{
    m_tableGames = dynamic_cast<Table*>(FindNamedElement("tableGames"));
    m_frmRootGame = FindNamedElement("frmRootGame");
    m_btnBack = dynamic_cast<NewButton*>(FindNamedElement("m_btnBack"));
    m_btnJoin = dynamic_cast<NewButton*>(FindNamedElement("txtBtnJOINGAME"));
    m_btnHost = dynamic_cast<NewButton*>(FindNamedElement("txtBtnHOSTGAME"));
    m_btnRefresh = dynamic_cast<NewButton*>(FindNamedElement("txtBtnREFRESH"));
    m_btnRefreshCheck = dynamic_cast<NewButton*>(FindNamedElement("txtBtnREFRESH_Check"));
    m_btnFilters = dynamic_cast<NewButton*>(FindNamedElement("txtBtnFILTERS"));
    m_listDistances = dynamic_cast<NewListBox*>(FindNamedElement("listDistances"));
    m_btnDistances = FindNamedElement("btnDistances");
    m_lblSubtitle = FindNamedElement("txtLblSUBTITLE");
    m_lblSubtitleLan = FindNamedElement("txtLblSUBTITLELAN");
    const struct {
        NewButton* button;
        void (*handler)(InterfaceElement*);
    } clicks[] = {{m_btnBack, &LobbyScreen::OnBackClicked},       {m_btnJoin, &LobbyScreen::OnJoinGameClicked},
                  {m_btnHost, &LobbyScreen::OnHostGameClicked},   {m_btnRefresh, &LobbyScreen::OnRefreshClicked},
                  {m_btnRefreshCheck, &LobbyScreen::OnRefreshClicked}, {m_btnFilters, &LobbyScreen::OnFiltersClicked}};
    // Both refresh buttons share one handler, which sets them together. Contains guards against
    // double connections when the screen is loaded again.
    for (const auto& c : clicks)
        if (c.button != nullptr && !c.button->m_clickSignal.Contains(c.handler))
            c.button->m_clickSignal.Connect(c.handler);
    LobbyChatPanel::HandOver(*m_chat, *this, &LobbyScreen::OnSendChat);
    // A static call without a panel argument: the two actions are plain functions that find this
    // screen when a chat row is clicked.
    ChatUI::SetLobbyRowActions(&SelectChatLobby, &JoinChatLobby);
    if (m_listDistances != nullptr) {
        // Emptied first, so that a second load does not list the distances twice.
        m_listDistances->ClearListBox();
        if (InterfaceElement* itemTemplate = FindNamedElement("distanceListBoxItemTemplate")) {
            // Entry i belongs to kDistances[i]. OnActivate selects the list item by the same
            // index, so both arrays and the list must keep one order.
            const char* const texts[3] = {"$4963", "$4965", "$4966"};
            for (int i = 0; i < 3; ++i) {
                auto* item = dynamic_cast<ListBoxItem*>(itemTemplate->clone());
                if (item == nullptr)
                    break;
                item->SetName("distanceListBoxItem");
                item->SetVisible(true);
                // The item carries its distance with it; OnChooseDistance reads it from here and
                // does not depend on the index.
                item->m_customData3 = kDistances[i];
                item->m_customDataWString = Localised(texts[i], kSubtitleMax);
                MenuSupport::SetElementText(item, item->m_customDataWString.c_str());
                m_listDistances->InsertListBoxItem(item, false);
            }
        }
        if (!m_listDistances->m_itemSelectedSignal.Contains(&LobbyScreen::OnChooseDistance))
            m_listDistances->m_itemSelectedSignal.Connect(&LobbyScreen::OnChooseDistance);
    }
    if (m_tableGames != nullptr)
        m_tableGames->EnableVerticalScroll(true);
    m_view->SetRowDoubleClick(&LobbyScreen::OnRowDoubleClicked);
    // The starting distance. OnActivate selects the list entry whose kDistances value equals it.
    m_view->Filter().SetDistanceFilter(2);
}

// Switches subtitle, filter and distance button between the two kinds of list. It requests no
// games itself; that follows on activation.
void LobbyScreen::SetIsLanGame(bool lan)
{
    m_lan = lan;
    if (m_lblSubtitle != nullptr)
        if (auto* label = dynamic_cast<NewTextLabel*>(m_lblSubtitle))
            label->SetText((lan ? m_lanSubtitle : m_steamSubtitle).c_str(), false);
    m_view->Filter().SetIsLanLobbyFilter(lan);
    if (m_btnDistances != nullptr)
        m_btnDistances->SetVisible(!lan);
    if (m_lblSubtitleLan != nullptr)
        m_lblSubtitleLan->SetVisible(lan);
    if (m_frmRootGame != nullptr)
        m_frmRootGame->SetVisible(true);
    if (m_tableGames != nullptr)
        m_tableGames->ClearTable();
    // Comes after ClearTable, so that rows and their states start again together.
    m_view->SetTable(m_tableGames);
}

// The name goes into the subtitle label that SetIsLanGame shows for a LAN list only.
void LobbyScreen::SetRoomName(const wchar_t* name)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(m_lblSubtitleLan))
        label->SetText(Cut(name).c_str(), false);
}

void LobbyScreen::SetDistanceFilter(int distance) { m_view->Filter().SetDistanceFilter(distance); }

// A pressed button means on. A screen file without the button refreshes by itself all the time.
bool LobbyScreen::AutoRefresh() const { return m_btnRefresh == nullptr || m_btnRefresh->IsPressed(); }

void LobbyScreen::SetAgent(std::unique_ptr<ConnectionAgent> agent) { m_agent = std::move(agent); }

bool LobbyScreen::ErrorBoxShown() const
{
    return Screens() != nullptr && Screens()->IsActive("ErrorMessage");
}

// The error box is shared, so handlers of an earlier use are released first; otherwise they would
// also run on this accept. A null `accept` leaves the box with none.
void LobbyScreen::ShowError(const std::wstring& text, void (*accept)(InterfaceElement*))
{
    if (ErrorMessage* box = ErrorMessage::GetScreen()) {
        box->DisconnectSlots();
        if (accept != nullptr)
            box->ConnectOnAccept(accept);
    }
    ErrorMessage::Show(text.c_str(), ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text, nullptr, nullptr);
}

// Closing gives up a connection in progress, any session still held and the event callback.
// Opening starts from an empty list with automatic refresh on, and requests the games at once
// unless a room has to be joined first.
void LobbyScreen::OnActivate(bool active)
{
    Lobby* lobby = ApplicationLobby();
    if (!active) {
        // Anything that needs the session must have moved it out before the screen closes, as
        // DoConnect does.
        m_agent.reset();
        m_session.reset();
        if (lobby != nullptr && lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
        LobbyChatPanel::Activate(*m_chat, false);
        return;
    }
    if (!m_usable) {
        // A screen file without its colours leaves this screen closed, the rest of the program running.
        if (Screens() != nullptr)
            Screens()->DeactivateScreen(this);
        return;
    }
    if (lobby != nullptr)
        lobby->SetEventCallback(this);
    for (NewButton* button : {m_btnRefresh, m_btnRefreshCheck})
        if (button != nullptr)
            button->SetPressed(true);
    m_doc.Clear();
    // Emptying m_doc alone would leave the rows of the last visit in the table until they age out.
    m_view->OnDocUpdated(true);
    m_refreshClock = 0;
    m_busy = false;
    if (m_listDistances != nullptr) {
        // Showing the filter's distance is not a choice of the player: no new list request.
        m_showingDistance = true;
        for (int i = 0; i < 3; ++i)
            if (kDistances[i] == m_view->Filter().Distance())
                m_listDistances->SelectItem(i);
        m_showingDistance = false;
    }
    // With a room to join, the list waits: OnPostActivate requests the room, and
    // OnLobbyRoomJoinedResult calls EnterList once it is joined.
    if (!(m_joinRoom && m_roomId != -1))
        EnterList();
    LobbyChatPanel::SetVisible(*m_chat, lobby != nullptr && lobby->HasChat());
    LobbyChatPanel::ClearInput(*m_chat);
    if (m_btnJoin != nullptr)
        m_btnJoin->SetEnabled(false);
}

void LobbyScreen::OnPostActivate(bool active)
{
    if (!active || !m_usable)
        return;
    Lobby* lobby = ApplicationLobby();
    // Set before RoomJoin, so that the answer to the request comes to this screen.
    if (lobby != nullptr)
        lobby->SetEventCallback(this);
    if (m_joinRoom && m_roomId != -1) {
        // A request that was accepted shows the wait message until OnLobbyRoomJoinedResult hides
        // it. A refused one gets no answer later, so the error is shown here.
        if (lobby != nullptr && lobby->RoomJoin(static_cast<unsigned int>(m_roomId)))
            WaitMessage::Show(Message(LM_Joining).c_str(), false);
        else
            ShowError(Message(LM_CouldNotJoinRoom), &LobbyScreen::OnRoomJoinFailedAccept);
        if (Screens() != nullptr && Screens()->FindScreen("FEChatScreen", false) != nullptr)
            Screens()->ActivateScreen("FEChatScreen", ST_Add);
    }
}

// While another screen has the focus the timed refresh pauses; on return it may run again.
void LobbyScreen::OnFocus(bool gained)
{
    NewUIScreen::OnFocus(gained);
    m_busy = !gained;
}

// Reached straight from OnActivate, or after a successful room join. The viewing room is set
// before the games are requested.
void LobbyScreen::EnterList()
{
    LobbyChatPanel::Activate(*m_chat, true);
    if (Lobby* lobby = ApplicationLobby())
        lobby->PlayerSetViewingRoom(LobbyRoom_Games);
    DoRefreshGames(true);
}

// The selection is saved before the list is rebuilt, and the running request is stopped before a
// new one starts. m_doc is now empty, so the merge removes no row: old rows stay visible until
// their games are announced again or they age out. The clock restarts, so a manual refresh also
// puts off the next timed one.
void LobbyScreen::DoRefreshGames(bool refresh)
{
    m_view->SaveSelection();
    m_doc.Clear();
    m_view->OnDocUpdated(false);
    if (Lobby* lobby = ApplicationLobby()) {
        lobby->SessionGetListStop();
        lobby->SessionGetList(refresh, m_view->Filter().Distance());
    }
    m_refreshClock = 0;
}

// Each frame this decides on a refresh, polls a pending connection, ages the rows and shows a
// waiting disconnect reason.
void LobbyScreen::Update(unsigned int ms)
{
    NewUIScreen::Update(ms);
    if (!m_usable) {
        // A screen file without its colours: the screen closes again at its first frame.
        if (Screens() != nullptr)
            Screens()->DeactivateScreen(this);
        return;
    }
    // The button only needs some row in the table; whether the selected game can be joined is
    // checked in JoinSelected.
    if (m_btnJoin != nullptr)
        m_btnJoin->SetEnabled(m_tableGames != nullptr && !m_tableGames->IsEmpty());
    const bool released = !AutoRefresh();
    bool due = false;
    if (released) {
        // Held at zero, so that switching the refresh on again starts a full interval.
        m_refreshClock = 0;
    } else {
        // The clock also runs while the screen is busy or shows an error, so an overdue refresh
        // starts in the first free frame.
        m_refreshClock += ms;
        due = !m_busy && !ErrorBoxShown() && m_refreshClock >= kRefreshMs;
    }
    // True means the agent has finished, with or without a session. After a failure outside a
    // Steam lobby the list is refreshed at once, even with automatic refresh off, since `due` is
    // set directly.
    if (m_agent != nullptr && m_agent->Update(ms)) {
        // The session is taken out before the agent is destroyed.
        m_session = m_agent->GetResult();
        m_agent.reset();
        Lobby* lobby = ApplicationLobby();
        if (m_session != nullptr)
            DoConnect();
        else if (lobby == nullptr || lobby->GetNetwork() == nullptr || !lobby->GetNetwork()->IsSteamLobby())
            due = true;
    }
    if (due)
        DoRefreshGames(true);
    // With automatic refresh off the rows get a step of 0. Nothing would renew them regularly, and
    // ageing would empty the list in front of the player.
    m_view->update(released ? 0 : ms, LobbyScreenView::kAgeLimitMs);
    if (m_disconnectReason != 0) {
        const int32_t ids[4] = {0, 1208, 1211, 1030};
        // Reasons 1 to 3 pick their text from the table: 2 gives 1211. Any higher value, such as
        // 7, gives id 0 instead of reading past the array.
        const int32_t id = m_disconnectReason <= 3 ? ids[m_disconnectReason] : 0;
        // Cleared before the box is shown, so one report opens one box and not one each frame.
        m_disconnectReason = 0;
        ShowError(LocalisedString(id), &LobbyScreen::OnReasonAccept);
    }
}

// Only notes the low byte; Update shows the box in its next pass. 0 stands for nothing to report.
void LobbyScreen::SessionDisconnectReason(unsigned short reason) { m_disconnectReason = static_cast<uint8_t>(reason & 0xFF); }

// Changes the distance and requests a new list. The button goes off until Update finds rows in the
// table again.
void LobbyScreen::ChooseDistance(int distance)
{
    m_view->Filter().SetDistanceFilter(distance);
    if (m_btnJoin != nullptr)
        m_btnJoin->SetEnabled(false);
    // Rebuilds the table from m_doc, so rows whose game has already left m_doc vanish now instead
    // of ageing out.
    m_view->OnDocUpdated(true);
    // For -1 no distance filter is added to the request; the refresh still follows.
    if (distance != -1)
        NetworkFuncs::AddRequestLobbyListDistanceFilter(static_cast<ELobbyDistanceFilter>(distance));
    DoRefreshGames(true);
}

void LobbyScreen::SelectLobbyByID(unsigned long long id) { m_view->SelectById(id); }

// The id is left with the lobby before the new list is requested. The join itself starts in
// OnLobbyToJoinReturned.
void LobbyScreen::RefreshAndJoinGame(unsigned long long id)
{
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetLobbyToJoin(id);
    DoRefreshGames(true);
}

void LobbyScreen::JoinGameDirectly(unsigned long long id) { DoJoinGame(id, L"", false); }

void LobbyScreen::AddChatMessages(const std::vector<std::wstring>& lines)
{
    for (const std::wstring& line : lines)
        LobbyChatPanel::AddLine(*m_chat, line);
}

// Checks the selected game and then either joins it or asks for its password first. In the second
// case the join continues in OnPasswordClicked_Join, which calls JoinWithPassword.
void LobbyScreen::JoinSelected()
{
    if (m_tableGames == nullptr || m_tableGames->IsEmpty())
        return;
    TableRow* row = m_tableGames->GetSelectedRow();
    const LobbyScreenView::RowState* state = row != nullptr ? m_view->StateAt(static_cast<unsigned int>(m_tableGames->GetSelectedIndex())) : nullptr;
    if (row == nullptr || state == nullptr || !state->enabled) {
        dbTracefAux("LobbyScreen: no game that can be joined is chosen");
        return;
    }
    Lobby* lobby = ApplicationLobby();
    LobbySessionDesc description;
    // The row shows the game as last announced, so the lobby is asked for its description again
    // and the test repeated: the game may have become closed to joining since.
    if (lobby == nullptr || !lobby->SessionGetDescription(state->id, description) || m_disabled->Test(description)) {
        dbTracefAux("LobbyScreen: game %llu cannot be joined", state->id);
        return;
    }
    // Holds back the timed refresh while the password dialog is open. Each way out has to clear
    // it: JoinWithPassword, DoJoinGame or the branch without a dialog.
    m_busy = true;
    int password = 0;
    if (description.FindIntParam("password", password) && password != 0) {
        if (!AskJoinPassword(description.FindParam("name"), description.FindParam("gamemode"), &LobbyScreen::OnPasswordClicked_Join)) {
            // Nothing would answer: a busy screen would stop refreshing its list for good.
            dbWarningfAux(0, "LobbyScreen: no create-game dialog to ask for the password");
            m_busy = false;
        }
        return;
    }
    DoJoinGame(state->id, L"", false);
}

// The dialog returns only a text, so the game is read from the selection again. If its row has
// aged out meanwhile, nothing is joined.
void LobbyScreen::JoinWithPassword(const wchar_t* typed)
{
    m_busy = false;
    TableRow* row = m_tableGames != nullptr ? m_tableGames->GetSelectedRow() : nullptr;
    const LobbyScreenView::RowState* state = row != nullptr ? m_view->StateAt(static_cast<unsigned int>(m_tableGames->GetSelectedIndex())) : nullptr;
    if (state == nullptr)
        return;
    LobbySessionDesc description;
    Lobby* lobby = ApplicationLobby();
    if (lobby != nullptr && lobby->SessionGetDescription(state->id, description)) {
        // A wrong password is told at once, before any connection is tried.
        const wchar_t* expected = description.FindParam("passwordtxt");
        // The comparison needs both texts. Without "passwordtxt" in the description the typed
        // password goes to the connection unchecked.
        if (expected != nullptr && typed != nullptr && std::wstring(expected) != typed) {
            ShowError(Net::EInvalidPassword().GetMessage(), nullptr);
            return;
        }
    }
    DoJoinGame(state->id, typed != nullptr ? typed : L"", false);
}

// Starts a connection but does not wait for it: the agent made here is polled by Update, and a new
// call replaces one still running. A player without a name cannot join.
void LobbyScreen::DoJoinGame(unsigned long long id, const wchar_t* password, bool rejoin)
{
    m_busy = false;
    Lobby* lobby = ApplicationLobby();
    if (lobby == nullptr)
        return;
    std::wstring player;
    lobby->PlayerGetName(player);
    if (player.empty())
        return;
    LobbyNetwork* network = lobby->GetNetwork();
    dbTracefAux("LobbyScreen: joining game %llu", id);
    // In a Steam lobby the id alone is enough to connect, so no description is needed. `rejoin`
    // matters in this branch only.
    if (network != nullptr && network->IsSteamLobby()) {
        m_agent = std::make_unique<ConnectionAgent>(CSteamID(static_cast<uint64_t>(id)), password, player.c_str(), rejoin);
        return;
    }
    LobbySessionDesc description;
    if (!lobby->SessionGetDescription(id, description))
        return;
    int port = 0;
    // The cast below would wrap a larger number, turning 70000 into 4464, so anything outside 0 to
    // 65535 becomes 0.
    if (!description.FindIntParam("port", port) || port < 0 || port > 65535)
        port = 0;
    const wchar_t* url = description.FindParam("url");
    m_agent = std::make_unique<ConnectionAgent>(url != nullptr ? url : L"", static_cast<unsigned short>(port), password,
                                                player.c_str());
}

// Hands the finished session to the game setup screen. The session has to move before this screen
// is deactivated, because OnActivate(false) drops whatever m_session still holds.
void LobbyScreen::DoConnect()
{
    WaitMessage::DisconnectSlots();
    WaitMessage::Hide();
    NewUIScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    screens->Flush();
    GameSetup* setup = GameSetup::Find();
    if (setup == nullptr)
        return;
    m_doc.Clear();
    m_view->OnDocUpdated(false);
    Lobby* lobby = ApplicationLobby();
    if (lobby != nullptr) {
        lobby->SessionGetListStop();
        Net::SessionDescription description;
        // Without a session or a description the lobby is told an empty session name.
        if (m_session == nullptr || !m_session->GetDescription(description))
            description.sessionName.clear();
        lobby->SessionJoin(description.sessionName.c_str());
        lobby->PlayerSetViewingRoom(LobbyRoom_Game);
        if (LobbyNetwork* network = lobby->GetNetwork())
            setup->InitializeMultiplayer(std::move(m_session), network->GetLobbyID());
    }
    // Already null if the setup screen took the session; without a lobby or its network the unused
    // session ends here.
    m_session.reset();
    setup->SetPreviousScreen(NAME);
    screens->DeactivateScreen(this);
    screens->ActivateScreen(setup, ST_Replace);
    if (screens->FindScreen("FEChatScreen", false) != nullptr)
        screens->ActivateScreen("FEChatScreen", ST_Replace);
}

// Creates the session and moves on to the game setup screen. Nothing happens without a game name
// or a player name, and if no session can be created this screen stays open.
void LobbyScreen::HostGame(const wchar_t* gameName, const wchar_t* password, const MD5Hash* rules)
{
    Lobby* lobby = ApplicationLobby();
    std::wstring player;
    if (lobby != nullptr)
        lobby->PlayerGetName(player);
    // Also covers a missing lobby: the name then stays empty, so `lobby` is not null from here on.
    if (gameName == nullptr || *gameName == L'\0' || player.empty())
        return;
    // The rules are set before the session is created. Without any, the settings in force are
    // used.
    if (rules != nullptr)
        MultiplayerCommon::HostSetSettings(*rules);
    LobbyNetwork* network = lobby->GetNetwork();
    const bool visible = lobby->SessionIsCreateVisible();
    // Only a Steam lobby's session gets the lobby id; both kinds take the lobby's visibility.
    std::unique_ptr<Net::Session> session =
        network != nullptr && network->IsSteamLobby()
            ? MultiplayerConnect::HostSteamServer(gameName, password, player.c_str(), CSteamID(static_cast<uint64_t>(network->GetLobbyID())), visible)
            : MultiplayerConnect::HostServer(gameName, password, player.c_str(), visible);
    if (session == nullptr)
        return;
    lobby->SessionGetListStop();
    lobby->PlayerSetViewingRoom(LobbyRoom_Game);
    NewUIScreenManager* screens = Screens();
    GameSetup* setup = GameSetup::Find();
    if (screens == nullptr || setup == nullptr)
        return;
    if (network != nullptr)
        setup->InitializeMultiplayer(std::move(session), network->GetLobbyID());
    // The chat lines are copied before this screen closes and added once the setup screen is
    // active, so the conversation carries over.
    const std::vector<std::wstring> lines = LobbyChatPanel::SavedLines(*m_chat);
    screens->DeactivateScreen(this);
    setup->SetPreviousScreen(NAME);
    screens->ActivateScreen(setup, ST_Replace);
    if (screens->FindScreen("FEChatScreen", false) != nullptr)
        screens->ActivateScreen("FEChatScreen", ST_Add);
    setup->AddChatMessages(lines);
}

// Leaves the room, the chat and the list request before the previous screen takes over. With no
// previous screen named, this one stays.
void LobbyScreen::GoBack()
{
    if (Lobby* lobby = ApplicationLobby()) {
        lobby->RoomLeave();
        lobby->ChatDisconnect();
        lobby->SessionGetListStop();
    }
    LeaveChatScreen();
    if (Screens() != nullptr && !GetPreviousScreen().empty())
        Screens()->ActivateScreen(GetPreviousScreen().c_str(), ST_Replace);
}

// ---- element handlers ----

void LobbyScreen::OnBackClicked(InterfaceElement*)
{
    if (LobbyScreen* screen = Find())
        screen->GoBack();
}

void LobbyScreen::OnJoinGameClicked(InterfaceElement*)
{
    if (LobbyScreen* screen = Find())
        screen->JoinSelected();
}

// The clicked row is not passed on: JoinSelected works on the table's selected row.
void LobbyScreen::OnRowDoubleClicked(InterfaceElement* element, int, int, unsigned int) { OnJoinGameClicked(element); }

// The player's name goes along to the dialog; hosting continues in OnPasswordClicked_Host when it
// is accepted.
void LobbyScreen::OnHostGameClicked(InterfaceElement*)
{
    Lobby* lobby = ApplicationLobby();
    if (Find() == nullptr || lobby == nullptr)
        return;
    std::wstring player;
    lobby->PlayerGetName(player);
    if (!AskNewGame(player.c_str(), &LobbyScreen::OnPasswordClicked_Host))
        dbWarningfAux(0, "LobbyScreen: no create-game dialog to host a game");
}

void LobbyScreen::OnPasswordClicked_Host(InterfaceElement*)
{
    // Taken before the screen is looked up, so the dialog's handlers are released even if the
    // screen is gone.
    const CreateGameAnswer answer = TakeCreateGameAnswer();
    LobbyScreen* screen = Find();
    if (screen == nullptr)
        return;
    GameRulesLibrary* rules = GameRulesLibrary::Instance();
    // The dialog gives the rules by name and HostGame wants their hash. Without a rules library it
    // gets null and keeps the current settings.
    screen->HostGame(answer.gameName.c_str(), answer.password.c_str(),
                     rules != nullptr ? rules->GetGuid(answer.rules.c_str()) : nullptr);
}

void LobbyScreen::OnPasswordClicked_Join(InterfaceElement*)
{
    const CreateGameAnswer answer = TakeCreateGameAnswer();
    if (LobbyScreen* screen = Find())
        screen->JoinWithPassword(answer.password.c_str());
}

void LobbyScreen::OnRefreshClicked(InterfaceElement*)
{
    LobbyScreen* screen = Find();
    if (screen == nullptr)
        return;
    // The toggle and its check mark are one control: pressed or released together.
    const bool pressed = !screen->AutoRefresh();
    for (NewButton* button : {screen->m_btnRefresh, screen->m_btnRefreshCheck})
        if (button != nullptr)
            button->SetPressed(pressed);
}

void LobbyScreen::OnFiltersClicked(InterfaceElement*)
{
    LobbyScreen* screen = Find();
    auto* filters = Screens() != nullptr ? dynamic_cast<GameFilterScreen*>(Screens()->FindScreen(GameFilterScreen::NAME, false)) : nullptr;
    if (screen == nullptr || filters == nullptr)
        return;
    // The filter screen may still hold handlers from an earlier opening; a second connection would
    // refresh the list twice.
    filters->DisconnectSlots();
    filters->ConnectOnAccept(&LobbyScreen::OnFilterClicked_Accept);
    // The filter screen edits the view's own filter through this pointer, so accepted values take
    // effect without being copied back.
    filters->SetGameFilter(&screen->m_view->Filter());
    Screens()->ActivateScreen(filters, ST_Add);
}

// May release the handlers while they are running, because Accept goes through a copy. A row that
// fails the changed filter goes when its game is announced again or when it ages out.
void LobbyScreen::OnFilterClicked_Accept(InterfaceElement*)
{
    if (Screens() != nullptr)
        if (auto* filters = dynamic_cast<GameFilterScreen*>(Screens()->FindScreen(GameFilterScreen::NAME, false)))
            filters->DisconnectSlots();
    if (LobbyScreen* screen = Find())
        screen->DoRefreshGames(true);
}

void LobbyScreen::OnChooseDistance(InterfaceElement* element, int index)
{
    LobbyScreen* screen = Find();
    auto* list = dynamic_cast<NewListBox*>(element);
    ListBoxItem* item = list != nullptr ? list->GetListBoxItem(index) : nullptr;
    // m_showingDistance is set while OnActivate selects the current entry, which would otherwise
    // count as a choice and request the list again.
    if (screen != nullptr && item != nullptr && !screen->m_showingDistance)
        screen->ChooseDistance(item->m_customData3);
}

void LobbyScreen::OnSendChat(InterfaceElement*)
{
    if (LobbyScreen* screen = Find())
        LobbyChatPanel::Send(*screen->m_chat);
}

// Without the room there is no list to show, so the screen closes and the one before it returns.
void LobbyScreen::OnRoomJoinFailedAccept(InterfaceElement*)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
    LobbyScreen* screen = Find();
    if (screen == nullptr || Screens() == nullptr)
        return;
    Screens()->DeactivateScreen(screen);
    if (!screen->GetPreviousScreen().empty())
        Screens()->ActivateScreen(screen->GetPreviousScreen().c_str(), ST_Add);
}

// The lobby's network is already gone when this runs, so the player goes back to choosing a
// connection, not to the previous screen.
void LobbyScreen::OnDisconnectedAccept(InterfaceElement*)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
    if (Screens() == nullptr)
        return;
    Screens()->DeactivateScreen(NAME);
    Screens()->ActivateScreen("ConnectionType", ST_Add);
}

// Only releases the handler; the games list stays open and usable.
void LobbyScreen::OnReasonAccept(InterfaceElement*)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
}

// ---- lobby events ----

void LobbyScreen::OnLobbyPlayerConnect(const wchar_t* name, bool quiet) { LobbyChatPanel::PlayerConnect(*m_chat, name, quiet); }

void LobbyScreen::OnLobbyPlayerDisconnect(const wchar_t* name) { LobbyChatPanel::PlayerDisconnect(*m_chat, name); }

void LobbyScreen::OnLobbyPlayerChanged(const wchar_t* name) { LobbyChatPanel::PlayerChanged(*m_chat, name); }

// The line goes to the chat window only. This screen's own panel is not given it.
void LobbyScreen::OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                              const wchar_t* text)
{
    PassChatToChatScreen(type, lobby, sender, from, text);
}

void LobbyScreen::OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id)
{
    m_doc.OnSessionAdded(id, description);
    m_view->OnDocUpdated(false);
}

void LobbyScreen::OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id)
{
    m_doc.OnSessionAddedDirect(id, description);
    m_view->OnDocUpdated(false);
}

// When the lobby has no description for the id, m_doc gets an empty one.
void LobbyScreen::OnLobbySessionUpdated(unsigned long long id)
{
    LobbySessionDesc description;
    if (Lobby* lobby = ApplicationLobby())
        if (!lobby->SessionGetDescription(id, description))
            description.Clear();
    m_doc.OnSessionUpdated(id, description);
    m_view->OnDocUpdated(false);
}

// The game leaves m_doc at once, but its row stays until it has aged out, as the merge visits only
// games still in m_doc.
void LobbyScreen::OnLobbySessionDeleted(unsigned long long id)
{
    m_doc.OnSessionDeleted(id);
    m_view->OnDocUpdated(false);
}

void LobbyScreen::OnLobbySessionListCleared()
{
    if (m_btnJoin != nullptr)
        m_btnJoin->SetEnabled(false);
    m_doc.Clear();
    m_view->OnDocUpdated(false);
}

// Answers for other rooms are ignored. The wait message from OnPostActivate is hidden in either
// case, before the list or the error appears.
void LobbyScreen::OnLobbyRoomJoinedResult(LobbyRoomType room, bool success)
{
    if (room != LobbyRoom_Games)
        return;
    WaitMessage::Hide();
    if (Screens() != nullptr)
        Screens()->Flush();
    if (success) {
        EnterList();
        // Cleared only after success: the next activation goes straight to the list, while after a
        // failure it requests the room again.
        m_joinRoom = false;
    } else {
        ShowError(Message(LM_CouldNotJoinRoom), &LobbyScreen::OnRoomJoinFailedAccept);
    }
}

void LobbyScreen::OnLobbyDisconnected(const wchar_t* reason)
{
    WaitMessage::Hide();
    if (Screens() != nullptr)
        Screens()->Flush();
    // Other code takes a null network for no connection, so it is removed before the message is
    // shown.
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    ShowError(Message(LM_Disconnected) + L"\n" + Cut(reason), &LobbyScreen::OnDisconnectedAccept);
}

// The lobby's answer to RefreshAndJoinGame. No dialog is involved, so the password is empty.
void LobbyScreen::OnLobbyToJoinReturned(unsigned long long lobby) { DoJoinGame(lobby, L"", false); }

void LobbyScreen::OnLobbyRejoined(unsigned long long lobby) { DoJoinGame(lobby, L"", true); }

}  // namespace UI
