/*
 * Runs the lobby screen: lobby events change the document of reported sessions, and each change
 * rebuilds the table through the view's filter. Button handlers are static, so they look the
 * screen up by name and work on the selected row. A join leaves a connection agent behind, which
 * Update polls until it yields a session, and DoConnect then hands that session to the game setup
 * screen. Hosting creates its session at once and goes to the same setup screen. Activation
 * registers the screen for lobby events, and deactivation drops the registration, the agent and
 * any session not yet handed over.
 */
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"

#include <algorithm>
#include <cstdio>

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The titles that sort the table, by column; the version column has none.
constexpr const char* kSortTitles[5] = {"TableTitleGameHost", "TableTitleMap", "TableTitleGameMode", "TableTitlePlayers",
                                        "TableTitlePing"};

NewUIScreenManager* Screens() { return NewUIScreenManager::i(); }

// Turns a colour component from 0 to 1 into a byte, clamping outside values and cutting the
// fraction: 0.5 gives 127.5 and so 127, while 1.2 gives 255.
uint8_t Channel(float value)
{
    const float scaled = value * 255.0f;
    return static_cast<uint8_t>(scaled <= 0.0f ? 0.0f : scaled >= 255.0f ? 255.0f : scaled);
}

// A number a peer wrote: optional blanks, an optional sign and at least one digit, nothing else.
// Anything else counts as missing, as does a value that does not fit.
bool ReadNumber(const LobbySessionDesc& description, const char* name, int& value)
{
    // The output is written only on success, so a caller's default survives a missing or malformed
    // parameter. For example " -12 " reads as -12, while "12a", "-" and an empty text are refused.
    const wchar_t* text = description.FindParam(name);
    if (text == nullptr)
        return false;
    while (*text == L' ' || *text == L'\t')
        ++text;
    bool negative = false;
    // The sign is consumed in either case, but only a minus makes the comparison true.
    if (*text == L'-' || *text == L'+')
        negative = *text++ == L'-';
    if (*text < L'0' || *text > L'9')
        return false;
    long long number = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        number = number * 10 + (*text - L'0');
        // Checking after every digit stops a long run of digits before the 64-bit accumulator can
        // overflow. The limit applies to the magnitude, before the sign, so the accepted range is
        // -2147483647 to 2147483647.
        if (number > 0x7FFFFFFFll)
            return false;
    }
    while (*text == L' ' || *text == L'\t')
        ++text;
    // Text left over after the trailing blanks makes the whole value invalid, rather than yielding
    // its leading digits.
    if (*text != L'\0')
        return false;
    value = static_cast<int>(negative ? -number : number);
    return true;
}

// Serves formats with one or two numbers: L"%d/%d" with 3 and 8 gives "3/8", and for L"%d" the
// second number is passed but ignored. The buffer has one place more than the cell limit, for the
// terminator.
std::wstring NumberText(const wchar_t* format, int a, int b)
{
    wchar_t text[LobbyScreenView::kNumberCellMax + 1] = {};
    std::swprintf(text, LobbyScreenView::kNumberCellMax + 1, format, a, b);
    return text;
}

// Gives the row's frame a narrow name; a session that reports no name still gets one.
std::string RowName(const wchar_t* name)
{
    if (name == nullptr)
        return "unknown";
    return Localizer::LocString2String(name);
}

// Needs exactly four components and leaves the output untouched otherwise, so the caller can tell
// a missing colour from a black one.
bool ReadColour(LuaConfig& config, const char* key, vector4& out)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (config.GetFloatArray(key, values, 4) != 4)
        return false;
    out = vector4(values[0], values[1], values[2], values[3]);
    return true;
}

// Finds the text label inside a cell. Each step passes a null on, so a missing table, row, cell or
// label, or an element of another type, gives null instead of a crash; callers skip such cells.
NewTextLabel* CellLabel(Table* table, unsigned int row, unsigned int cell)
{
    TableRow* tableRow = table != nullptr ? table->GetRow(row) : nullptr;
    TableCell* tableCell = tableRow != nullptr ? tableRow->GetCellAt(cell) : nullptr;
    return tableCell != nullptr ? dynamic_cast<NewTextLabel*>(tableCell->FindNamedElement("lblDefaultCell")) : nullptr;
}

CreateGameScreen* CreateGame() { return CreateGameScreen::Find(); }

}  // namespace

// ---- the view ----

LobbyScreenView::LobbyScreenView(LobbyScreenDoc* doc) : m_doc(doc) {}

LobbyScreenView::~LobbyScreenView() = default;

// Copies the criteria one by one into the view's own filter, then rebuilds the rows so that the
// new filter takes effect at once.
void LobbyScreenView::SetFilter(const GameFilter& filter)
{
    m_filter.SetNameFilter(filter.NameFilter().c_str());
    m_filter.SetMapFilter(filter.MapFilter().c_str());
    m_filter.SetModeFilter(filter.ModeFilter().c_str());
    m_filter.SetMaxPlayersFilter(filter.MaxPlayersFilter());
    m_filter.SetPingFilter(filter.PingFilter());
    OnDocUpdated();
}

// Switches the view to another table, or to none with null. The rows are not filled here; that
// happens at the next OnDocUpdated.
void LobbyScreenView::SetGamesTable(Table* table)
{
    m_table = table;
    if (table == nullptr)
        return;
    for (unsigned int column = 0; column < 5; ++column) {
        auto* title = dynamic_cast<NewButton*>(table->FindNamedElement(kSortTitles[column]));
        if (title == nullptr)
            continue;
        // OnSortGames is static and gets only the clicked title, so the column number travels in
        // the title's custom data.
        title->m_customData = column;
        std::vector<NewButton::ClickedCallback>& clicks = title->m_buttonClickedCallbacks;
        // This runs whenever the screen's kind is set, so the handler is added only if absent. A
        // second registration would toggle the sort order twice per click and undo it.
        if (std::find(clicks.begin(), clicks.end(), &LobbyScreenView::OnSortGames) == clicks.end())
            clicks.push_back(&LobbyScreenView::OnSortGames);
    }
}

// Sorts the table the view currently fills, so one handler serves both the online and the LAN
// table. The comparison is by text in every column, numbers included.
void LobbyScreenView::OnSortGames(InterfaceElement* title)
{
    LobbyScreen* screen = LobbyScreen::Find();
    Table* table = screen != nullptr ? screen->GetView()->GetGamesTable() : nullptr;
    if (table == nullptr || title == nullptr)
        return;
    table->SortByColAlphabetically(static_cast<unsigned int>(title->m_customData), Table::TSO_Toggle);
}

// Rebuilds everything instead of patching rows, so row indexes hold only until the next call.
// Sessions that fail the filter stay in the document and come back when the filter allows them.
void LobbyScreenView::OnDocUpdated()
{
    if (m_table == nullptr)
        return;
    m_table->ClearTable();
    if (m_doc != nullptr)
        for (const auto& [id, description] : m_doc->Shown())
            if (m_filter.Test(description))
                UpdateGameRow(AddGameRow(id, description.FindParam("name")), description);
    m_table->Refresh();
}

// Appends a row and returns its index, which UpdateGameRow then needs to fill it.
unsigned int LobbyScreenView::AddGameRow(unsigned long long id, const wchar_t* name)
{
    auto* row = new TableRow(m_table, nullptr);
    InterfaceElement* frame = row->Frame();
    frame->m_mouseDoubleClickedCallbacks.push_back(&LobbyScreen::OnRowDoubleClicked);
    frame->m_allowDoubleClicks = true;
    // The row carries its session id here, and GetSelectedID reads it back. Sorting may move rows,
    // so a row's position cannot identify its game.
    frame->m_customData = id;
    frame->SetName(RowName(name).c_str());
    // The count before insertion is the new row's index: with three rows present, the new one goes
    // in at 3.
    const unsigned int index = m_table->GetRowCount();
    m_table->InsertRow(row, index, false);
    // The cells start blank because UpdateGameRow skips the ones whose parameter is missing.
    const wchar_t* const empty[kCells] = {L"", L"", L"", L"", L"", L""};
    UpdateGameRowText(index, empty);
    return index;
}

// Writes the cells in the order name, map, game mode, players, ping, version. A cell without a
// value keeps both its text and its colour.
void LobbyScreenView::UpdateGameRow(unsigned int row, const LobbySessionDesc& description)
{
    // Without a disable test every game counts as joinable.
    const bool enabled = m_disabled == nullptr || !m_disabled->Test(description);
    const wchar_t* texts[kCells] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    texts[0] = description.FindParam("name");
    texts[1] = description.FindParam("map");
    texts[2] = description.FindParam("gamemode");
    texts[5] = description.FindParam("version");
    // These strings must live until the loop below has run, since the text array only points into
    // them.
    std::wstring players, ping;
    int count = 0, limit = 0, ms = 0;
    // Both numbers are needed; with one missing or malformed the players cell stays blank rather
    // than showing half a count.
    if (ReadNumber(description, "numplayers", count) && ReadNumber(description, "maxplayers", limit)) {
        players = NumberText(L"%d/%d", count, limit);
        texts[3] = players.c_str();
    }
    if (ReadNumber(description, "ping", ms)) {
        ping = NumberText(L"%d", ms, 0);
        texts[4] = ping.c_str();
    }
    for (unsigned int cell = 0; cell < kCells; ++cell) {
        if (texts[cell] == nullptr)
            continue;
        if (NewTextLabel* label = CellLabel(m_table, row, cell))
            label->SetText(texts[cell], false);
        SetRowCellEnabled(m_table, row, cell, enabled);
    }
}

// Checks for an empty table before asking for its selected row, and reads the session id that
// AddGameRow stored in the row's frame.
unsigned long long LobbyScreenView::GetSelectedID() const
{
    TableRow* row = m_table != nullptr && !m_table->IsEmpty() ? m_table->GetSelectedRow() : nullptr;
    return row != nullptr ? row->Frame()->m_customData : kNoSelection;
}

bool LobbyScreenView::IsEmpty() const { return m_table == nullptr || m_table->IsEmpty(); }

void LobbyScreenView::SetColours(const vector4& enabled, const vector4& disabled)
{
    m_enabled = enabled;
    m_disabledColour = disabled;
}

// Greys or restores a single cell by colouring its label; it does not block clicks. Joining a
// greyed game is refused in OnJoinGameClicked, which runs the disable test again.
void LobbyScreenView::SetRowCellEnabled(Table* table, unsigned int row, unsigned int cell, bool enabled)
{
    NewTextLabel* label = CellLabel(table, row, cell);
    if (label == nullptr)
        return;
    const vector4& colour = enabled ? m_enabled : m_disabledColour;
    label->Text().color = Color_4b{Channel(colour.x), Channel(colour.y), Channel(colour.z), Channel(colour.w)};
}

// Sets all cells of a row at once, and unlike UpdateGameRow blanks those given as null.
void LobbyScreenView::UpdateGameRowText(unsigned int row, const wchar_t* const texts[kCells])
{
    for (unsigned int cell = 0; cell < kCells; ++cell)
        if (NewTextLabel* label = CellLabel(m_table, row, cell))
            label->SetText(texts[cell] != nullptr ? texts[cell] : L"", false);
}

// ---- the screen ----

LobbyScreen::LobbyScreen(const char* name)
    : NewUIScreen(name), m_chat(std::make_unique<ChatUI>()), m_doc(std::make_unique<LobbyScreenDoc>())
{
    // The view keeps a plain pointer to the document, so the document is created first, in the
    // initialiser list. The disable test is a member of the screen and is likewise only pointed
    // to.
    m_view = std::make_unique<LobbyScreenView>(m_doc.get());
    m_view->SetGameDisableTest(&m_gameDisabled);
}

LobbyScreen::~LobbyScreen()
{
    if (Lobby* lobby = ApplicationLobby())
        if (lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
}

// Returns null when there is no manager, no such screen, or a screen of another type. A non-null
// result therefore also means that the manager exists, which the handlers rely on.
LobbyScreen* LobbyScreen::Find()
{
    return Screens() != nullptr ? dynamic_cast<LobbyScreen*>(Screens()->FindScreen(NAME, false)) : nullptr;
}

void LobbyScreen::Show(bool lan)
{
    LobbyScreen* screen = Find();
    if (screen == nullptr)
        return;
    // The kind is set before activation, because activating may refresh the list, and the rows
    // must go to the right table.
    screen->SetIsLanGame(lan);
    Screens()->ActivateScreen(screen, eTransition);
}

void LobbyScreen::OnPreLoadFile(LuaConfig& config)
{
    // Publishes the message numbers to the screen's script before it loads, so that its message
    // table can use the same names.
    config.SetNumber("LM_Joining", LM_Joining);
    config.SetNumber("LM_Disconnected", LM_Disconnected);
    config.SetNumber("LM_CouldNotJoinRoom", LM_CouldNotJoinRoom);
}

void LobbyScreen::OnLoad(LuaConfig& config)
{
    vector4 disabled, enabled;
    // A missing colour ends the load here, before the chat formats and the messages are read.
    if (!ReadColour(config, "disabledGameColor", disabled)) {
        dbFatalfAux("GameRoom.lua doesn't have disabledGameColor\n");
        return;
    }
    if (!ReadColour(config, "enabledGameColor", enabled)) {
        dbFatalfAux("GameRoom.lua doesn't have enabledGameColor\n");
        return;
    }
    m_view->SetColours(enabled, disabled);
    // The order of the keys must match the parameters of SetChatFormats, since the values are
    // passed on by index.
    const char* const keys[ChatUI::kFormats] = {"sayFormatID", "whisperFormatID", "whisperEchoFormatID",
                                                "playerJoinedFormatID", "playerLeftFormatID"};
    unsigned long formats[ChatUI::kFormats];
    for (int i = 0; i < ChatUI::kFormats; ++i) {
        int value = 0;
        // A key missing from the file gets the "no format" marker instead of 0, so the two stay
        // distinguishable.
        formats[i] = config.GetInt(keys[i], value) ? static_cast<unsigned long>(value) : ChatUI::kNoFormat;
    }
    m_chat->SetChatFormats(formats[0], formats[1], formats[2], formats[3], formats[4]);
    // Fills three texts from index 0, while the message numbers start at 1; GetMessage subtracts
    // one to match.
    MessageUtil::LoadMessages(config, "ErrorMessages", m_messages, 3);
}

// Looks up the elements by name once the file is loaded. An absent or differently typed element
// gives null, so users of these pointers check them first.
void LobbyScreen::OnPostLoad()
{
    m_tableGames = dynamic_cast<Table*>(FindNamedElement("tableGames"));
    m_tableGamesLan = dynamic_cast<Table*>(FindNamedElement("tableGamesLAN"));
    m_btnBack = FindNamedElement("txtBtnBACK");
    m_btnJoin = FindNamedElement("txtBtnJOINGAME");
    m_btnHost = FindNamedElement("txtBtnHOSTGAME");
    m_btnRefresh = FindNamedElement("txtBtnREFRESH");
    m_btnRefreshLan = FindNamedElement("txtBtnREFRESHLAN");
    m_btnGameInfo = FindNamedElement("txtBtnGAMEINFO");
    m_btnWhisper = dynamic_cast<NewButton*>(FindNamedElement("btnWhisper"));
    m_btnWhisperToList = dynamic_cast<NewButton*>(FindNamedElement("btnWhisperToList"));
    m_btnToAll = dynamic_cast<NewButton*>(FindNamedElement("btnToAll"));
    m_btnSuppress = dynamic_cast<NewButton*>(FindNamedElement("btnSuppress"));
    m_lblSubtitle = FindNamedElement("txtLblSUBTITLE");
    m_lblSubtitleLan = FindNamedElement("txtLblSUBTITLELAN");
    m_frmRootGame = FindNamedElement("frmRootGame");
    m_frmRootGameLan = FindNamedElement("frmRootGameLAN");

    m_chat->SetFrameRoot(FindNamedElement("frmRootLobbycht"));
    m_chat->SetButtonWhisper(m_btnWhisper);
    m_chat->SetButtonWhisperToList(m_btnWhisperToList);
    m_chat->SetButtonBroadcast(m_btnToAll);
    m_chat->SetButtonSuppress(m_btnSuppress);
    m_chat->SetListPlayers(dynamic_cast<NewListBox*>(FindNamedElement("lstBoxPlayers")));
    m_chat->SetListPlayersTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxPlayersTemplate")));
    m_chat->SetListMessages(dynamic_cast<NewListBox*>(FindNamedElement("lstBoxmainChat")), false);
    m_chat->SetListMessagesTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxmainChatTemplate")));
    m_chat->SetButtonSend(dynamic_cast<NewButton*>(FindNamedElement("txtBtnSEND")));
    auto* input = dynamic_cast<DestinationTextInput*>(FindNamedElement("txtInputChat"));
    m_chat->SetInputChat(input, true);
    if (input != nullptr)
        input->ConnectOnAccept(&LobbyScreen::OnSendClicked);

    const struct {
        const char* name;
        NewButton::ClickedCallback handler;
    } clicks[] = {{"txtBtnBACK", &LobbyScreen::OnBackClicked},           {"txtBtnJOINGAME", &LobbyScreen::OnJoinGameClicked},
                  {"txtBtnHOSTGAME", &LobbyScreen::OnHostGameClicked},   {"txtBtnREFRESH", &LobbyScreen::OnRefreshClicked},
                  {"txtBtnREFRESHLAN", &LobbyScreen::OnRefreshClicked},  {"txtBtnGAMEINFO", &LobbyScreen::OnGameInfoClicked},
                  {"txtBtnSEND", &LobbyScreen::OnSendClicked},           {"txtBtnFILTERS", &LobbyScreen::OnFiltersClicked}};
    // Absent buttons are skipped, so a layout need not have all of them. Both refresh buttons
    // share one handler, because the refresh does not depend on the kind of list.
    for (const auto& c : clicks)
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(c.name)))
            button->m_buttonClickedCallbacks.push_back(c.handler);
}

// Shows the elements of one kind and hides those of the other, then points the view at the
// matching table. Either subtitle, frame or table may be null.
void LobbyScreen::SetIsLanGame(bool lan)
{
    m_lan = lan;
    const struct {
        InterfaceElement* element;
        bool visible;
    } shown[] = {{m_lblSubtitle, !lan}, {m_frmRootGame, !lan}, {m_lblSubtitleLan, lan}, {m_frmRootGameLan, lan}};
    for (const auto& s : shown)
        if (s.element != nullptr)
            s.element->SetVisible(s.visible);
    // Both tables are emptied, so no rows from the kind shown before remain in the table being
    // left.
    for (Table* table : {m_tableGames, m_tableGamesLan})
        if (table != nullptr)
            table->ClearTable();
    m_view->SetGamesTable(lan ? m_tableGamesLan : m_tableGames);
}

void LobbyScreen::SetRoomName(const wchar_t* name)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(m_lblSubtitle))
        label->SetText(name != nullptr ? name : L"", false);
}

void LobbyScreen::AddChatMessages(const std::vector<std::wstring>& messages)
{
    for (const std::wstring& message : messages)
        m_chat->AddMessage(message.c_str(), false);
}

// Shows the error box with at most one accept handler. Old handlers are disconnected first, or an
// earlier error's action would run as well when this one is accepted.
void LobbyScreen::ShowError(const std::wstring& text, void (*accept)(InterfaceElement*))
{
    if (ErrorMessage* box = ErrorMessage::GetScreen()) {
        box->DisconnectSlots();
        if (accept != nullptr)
            box->ConnectOnAccept(accept);
    }
    ErrorMessage::Show(text.c_str(), ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text, nullptr);
}

// Deactivation abandons a running join and destroys a session that was not handed over. Activation
// registers for events and, unless a room must be joined first, starts the chat and the list.
void LobbyScreen::OnActivate(bool active)
{
    Lobby* lobby = ApplicationLobby();
    if (!active) {
        m_agent.reset();
        m_session.reset();
        if (lobby != nullptr)
            lobby->SetEventCallback(nullptr);
        m_chat->Activate(false);
        return;
    }
    if (lobby != nullptr)
        lobby->SetEventCallback(this);
    // With a room still to join, this step waits: OnPostActivate asks for the room, and
    // OnLobbyRoomJoinedResult runs it once the answer is good. A room id of -1 means no room was
    // set.
    if (!(m_joinRoom && m_roomId != -1))
        DoActivatedAndJoined();
    m_chat->SetVisible(lobby != nullptr && lobby->HasChat());
    m_chat->ClearChatInput();
    // Nothing can be selected yet; Update enables these buttons again as soon as the table has
    // rows.
    for (InterfaceElement* button : {m_btnJoin, m_btnGameInfo})
        if (button != nullptr)
            button->SetEnabled(false);
}

void LobbyScreen::OnPostActivate(bool active)
{
    if (!active)
        return;
    Lobby* lobby = ApplicationLobby();
    if (lobby != nullptr)
        lobby->SetEventCallback(this);
    if (!m_joinRoom || m_roomId == -1)
        return;
    // A true result only means that the request was started; the outcome arrives in
    // OnLobbyRoomJoinedResult, which hides the wait message. A missing lobby is reported the same
    // way as a refused request.
    if (lobby != nullptr && lobby->RoomJoin(static_cast<unsigned int>(m_roomId)))
        WaitMessage::Show(GetMessage(LM_Joining).c_str(), false);
    else
        ShowError(GetMessage(LM_CouldNotJoinRoom), &LobbyScreen::OnErrorClicked_Back);
}

void LobbyScreen::DoActivatedAndJoined()
{
    m_chat->Activate(true);
    if (Lobby* lobby = ApplicationLobby())
        lobby->PlayerSetViewingRoom(LobbyRoom_Games);
    DoRefreshGames();
}

// Empties the document and the table before asking for the list, so games that have gone do not
// linger. The new ones arrive one by one through the session events.
void LobbyScreen::DoRefreshGames()
{
    for (InterfaceElement* button : {m_btnGameInfo, m_btnJoin})
        if (button != nullptr)
            button->SetEnabled(false);
    m_doc->Clear();
    m_view->OnDocUpdated();
    if (Lobby* lobby = ApplicationLobby())
        lobby->SessionGetList();
}

// Keeps the join and information buttons in step with the table on every frame, then polls the
// connection agent if a join is running.
void LobbyScreen::Update(unsigned int elapsedMs)
{
    NewUIScreen::Update(elapsedMs);
    const bool rows = !m_view->IsEmpty();
    for (InterfaceElement* button : {m_btnJoin, m_btnGameInfo})
        if (button != nullptr)
            button->SetEnabled(rows);
    if (m_agent == nullptr || !m_agent->Update(elapsedMs))
        return;
    // The result is taken before the agent is destroyed. A null result is a failed join: the agent
    // goes and the lobby stays as it is.
    m_session = m_agent->GetResult();
    m_agent.reset();
    if (m_session != nullptr)
        DoConnect();
}

// Starts a connection and returns at once; Update picks up the result. It does nothing without a
// lobby, a description for the session or a player name. Assigning the agent destroys one left
// from an earlier attempt.
void LobbyScreen::DoJoinGame(unsigned long long sessionId, const wchar_t* password)
{
    Lobby* lobby = ApplicationLobby();
    LobbySessionDesc description;
    if (lobby == nullptr || !lobby->SessionGetDescription(sessionId, description))
        return;
    const wchar_t* url = description.FindParam("url");
    // A port outside 16 bits would connect elsewhere: it is searched for, as a missing one.
    int port = 0;
    // The number is checked before it is narrowed to 16 bits: 70000 would otherwise wrap to 4464,
    // whereas here it becomes 0.
    if (!ReadNumber(description, "port", port) || port < 0 || port > 65535)
        port = 0;
    std::wstring player;
    lobby->PlayerGetName(player);
    if (player.empty())
        return;
    m_agent = std::make_unique<ConnectionAgent>(url != nullptr ? url : L"", static_cast<unsigned short>(port),
                                                password != nullptr ? password : L"", player.c_str());
}

// Moves a freshly connected session into the setup screen: the lobby's list is stopped, the lobby
// is told of the join, and only then is setup activated.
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
    m_doc->Clear();
    m_view->OnDocUpdated();
    unsigned long long lobbyId = 0;
    if (Lobby* lobby = ApplicationLobby()) {
        lobby->SessionGetListStop();
        Net::SessionDescription description;
        if (m_session == nullptr || !m_session->GetDescription(description))
            description.sessionName.clear();
        lobby->SessionJoin(description.sessionName.c_str());
        lobby->PlayerSetViewingRoom(LobbyRoom_Game);
        if (LobbyNetwork* network = lobby->GetNetwork())
            lobbyId = network->GetLobbyID();
    }
    // Ownership passes to the setup screen here. It must happen before the activation below,
    // because this screen's deactivation resets m_session and would destroy a session still held.
    setup->InitializeMultiplayer(m_session.release(), lobbyId);
    m_session.reset();
    setup->SetPreviousScreen(NAME);
    screens->ActivateScreen(setup, eTransition);
}

// ---- element handlers ----

void LobbyScreen::OnBackClicked(InterfaceElement*)
{
    LobbyScreen* screen = Find();
    if (screen == nullptr)
        return;
    if (Lobby* lobby = ApplicationLobby()) {
        lobby->RoomLeave();
        lobby->SessionGetListStop();
    }
    // The previous screen's name may be empty, in which case the room is left but no screen change
    // follows.
    if (!screen->GetPreviousScreen().empty())
        Screens()->ActivateScreen(screen->GetPreviousScreen().c_str(), eTransition);
}

void LobbyScreen::OnJoinGameClicked(InterfaceElement*)
{
    LobbyScreen* screen = Find();
    Lobby* lobby = ApplicationLobby();
    if (screen == nullptr || lobby == nullptr || screen->m_view->IsEmpty())
        return;
    const unsigned long long id = screen->m_view->GetSelectedID();
    LobbySessionDesc description;
    // The table can lag behind the lobby, so the description is fetched afresh and the disable
    // test repeated on it. A greyed or vanished game is silently ignored.
    if (id == LobbyScreenView::kNoSelection || !lobby->SessionGetDescription(id, description) ||
        screen->m_gameDisabled.Test(description))
        return;
    int password = 0;
    // Any number except 0 means that the game wants a password, which the create-game dialog asks
    // for. A missing or unreadable parameter counts as no password.
    if (ReadNumber(description, "password", password) && password != 0) {
        CreateGameScreen::ShowJoin(description.FindParam("name"), description.FindParam("gamemode"),
                                   &LobbyScreen::OnPasswordClicked_Join, NAME);
        return;
    }
    screen->DoJoinGame(id, L"");
}

// The element is not used to pick the game; the join goes by the table's selected row, as with the
// button.
void LobbyScreen::OnRowDoubleClicked(InterfaceElement* element, int, int, unsigned int) { OnJoinGameClicked(element); }

void LobbyScreen::OnPasswordClicked_Join(InterfaceElement*)
{
    CreateGameScreen* dialog = CreateGame();
    // The dialog serves both joining and hosting, so its handlers are removed as soon as one
    // fires; otherwise they would still be attached at its next use.
    if (dialog != nullptr)
        dialog->DisconnectSlots();
    LobbyScreen* screen = Find();
    Lobby* lobby = ApplicationLobby();
    if (screen == nullptr || lobby == nullptr || dialog == nullptr)
        return;
    // The id was not kept while the dialog was open, so the selection is read again and its
    // description looked up once more.
    const unsigned long long id = screen->m_view->GetSelectedID();
    LobbySessionDesc description;
    if (id == LobbyScreenView::kNoSelection || !lobby->SessionGetDescription(id, description))
        return;
    screen->DoJoinGame(id, dialog->GetPassword().c_str());
}

void LobbyScreen::OnHostGameClicked(InterfaceElement*)
{
    Lobby* lobby = ApplicationLobby();
    if (Find() == nullptr || lobby == nullptr)
        return;
    std::wstring player;
    lobby->PlayerGetName(player);
    CreateGameScreen::ShowCreate(player.c_str(), &LobbyScreen::OnPasswordClicked_Host, NAME);
}

void LobbyScreen::OnPasswordClicked_Host(InterfaceElement*)
{
    CreateGameScreen* dialog = CreateGame();
    if (dialog != nullptr)
        dialog->DisconnectSlots();
    LobbyScreen* screen = Find();
    Lobby* lobby = ApplicationLobby();
    if (screen == nullptr || lobby == nullptr || dialog == nullptr)
        return;
    // The dialog's texts are copied into local strings first, as hosting takes several steps that
    // need them.
    const std::wstring gameName = dialog->GetGameName();
    const std::wstring password = dialog->GetPassword();
    const std::wstring rules = dialog->GetGameRules();
    const bool visible = lobby->SessionIsCreateVisible();
    std::wstring player;
    lobby->PlayerGetName(player);
    // Hosting needs both a game name and a player name; an empty password is accepted.
    if (gameName.empty() || player.empty())
        return;
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    // The rules must be chosen before the server starts. A name for which the library has no id
    // skips this step, and hosting goes on.
    if (const MD5Hash* guid = library != nullptr ? library->GetGuid(rules.c_str()) : nullptr)
        MultiplayerCommon::HostSetSettings(*guid);
    std::unique_ptr<Net::Session> session =
        MultiplayerConnect::HostServer(gameName.c_str(), password.c_str(), player.c_str(), visible);
    if (session == nullptr)
        return;
    lobby->SessionGetListStop();
    lobby->PlayerSetViewingRoom(LobbyRoom_Game);
    GameSetup* setup = GameSetup::Find();
    if (setup == nullptr)
        return;
    LobbyNetwork* network = lobby->GetNetwork();
    // The setup screen takes ownership of the session; without a network the lobby id is 0.
    setup->InitializeMultiplayer(session.release(), network != nullptr ? network->GetLobbyID() : 0);
    std::vector<std::wstring> messages;
    // The chat lines are saved before this screen is deactivated, since deactivation also shuts
    // down its chat. They are added to the setup screen after it has been activated.
    screen->m_chat->SaveChatMessages(messages, ChatUI::ChatList_Current);
    Screens()->DeactivateScreen(screen);
    setup->SetPreviousScreen(NAME);
    Screens()->ActivateScreen(setup, eTransition);
    // The lobby's chat goes on in the setup screen's.
    setup->AddChatMessages(messages);
}

void LobbyScreen::OnRefreshClicked(InterfaceElement*)
{
    if (LobbyScreen* screen = Find())
        screen->DoRefreshGames();
}

void LobbyScreen::OnGameInfoClicked(InterfaceElement*)
{
    LobbyScreen* screen = Find();
    auto* info = Screens() != nullptr ? dynamic_cast<GameInfoScreen*>(Screens()->FindScreen(GameInfoScreen::NAME, false)) : nullptr;
    Lobby* lobby = ApplicationLobby();
    if (screen == nullptr || info == nullptr || lobby == nullptr || screen->m_view->IsEmpty())
        return;
    // The id is stored before the update is requested, so that OnLobbySessionUpdated can match the
    // answer to the popup and refresh it. Until then the popup shows what the lobby already knows.
    screen->m_infoSession = screen->m_view->GetSelectedID();
    lobby->SessionUpdate(screen->m_infoSession);
    LobbySessionDesc description;
    if (!lobby->SessionGetDescription(screen->m_infoSession, description))
        return;
    info->SetData(description);
    Screens()->ActivateScreen(info, ePopup);
}

void LobbyScreen::OnSendClicked(InterfaceElement*)
{
    if (LobbyScreen* screen = Find())
        screen->m_chat->SendChatLobby();
}

void LobbyScreen::OnFiltersClicked(InterfaceElement*)
{
    LobbyScreen* screen = Find();
    auto* filters = Screens() != nullptr ? dynamic_cast<GameFilterScreen*>(Screens()->FindScreen(GameFilterScreen::NAME, false)) : nullptr;
    if (screen == nullptr || filters == nullptr)
        return;
    // Earlier handlers are dropped so that reopening the popup does not stack a second accept
    // action. The popup is then loaded with the filter now in force.
    filters->DisconnectSlots();
    filters->ConnectOnAccept(&LobbyScreen::OnFilterClicked_Accept);
    filters->SetGameFilter(screen->m_view->GetFilter());
    Screens()->ActivateScreen(filters, ePopup);
}

// Takes the filter from the popup into the view, which refills the table. If the lobby screen is
// gone, the popup's handlers are still disconnected.
void LobbyScreen::OnFilterClicked_Accept(InterfaceElement*)
{
    auto* filters = Screens() != nullptr ? dynamic_cast<GameFilterScreen*>(Screens()->FindScreen(GameFilterScreen::NAME, false)) : nullptr;
    if (filters == nullptr)
        return;
    filters->DisconnectSlots();
    if (LobbyScreen* screen = Find())
        screen->m_view->SetFilter(filters->GetGameFilter());
}

void LobbyScreen::OnErrorClicked_Back(InterfaceElement*)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
    LobbyScreen* screen = Find();
    if (screen == nullptr)
        return;
    // The lobby closes before the previous screen opens; with no previous screen it just closes.
    Screens()->DeactivateScreen(screen);
    if (!screen->GetPreviousScreen().empty())
        Screens()->ActivateScreen(screen->GetPreviousScreen().c_str(), ePopup);
}

// After a disconnect the way back is the fixed "ConnectionType" screen, not the previous one. The
// lobby is deactivated by name, so no pointer to it is needed.
void LobbyScreen::OnErrorClicked_BackToMainMenu(InterfaceElement*)
{
    if (ErrorMessage* box = ErrorMessage::GetScreen())
        box->DisconnectSlots();
    if (Screens() == nullptr)
        return;
    Screens()->DeactivateScreen(NAME);
    Screens()->ActivateScreen("ConnectionType", ePopup);
}

// ---- lobby events ----

void LobbyScreen::OnLobbyPlayerConnect(const wchar_t* name, bool initial)
{
    m_chat->LobbyPlayerConnect(name);
    // Players already present when the list is first sent are added without a "joined" message,
    // which would otherwise flood the chat.
    if (!initial)
        m_chat->LobbyPlayerConnectMessage(name, true);
}

void LobbyScreen::OnLobbyPlayerDisconnect(const wchar_t* name)
{
    m_chat->LobbyPlayerDisconnect(name);
    m_chat->LobbyPlayerConnectMessage(name, false);
}

void LobbyScreen::OnLobbyPlayerChanged(const wchar_t* name) { m_chat->LobbyPlayerChanged(name); }

void LobbyScreen::OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text)
{
    m_chat->ReceiveMessage(type, from, text, false);
}

void LobbyScreen::OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id)
{
    m_doc->OnSessionAdded(id, description);
    m_view->OnDocUpdated();
}

void LobbyScreen::OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id)
{
    m_doc->OnSessionAddedDirect(id, description);
    m_view->OnDocUpdated();
}

void LobbyScreen::OnLobbySessionDeleted(unsigned long long id)
{
    m_doc->OnSessionDeleted(id);
    m_view->OnDocUpdated();
}

// Passes a changed session to the document and rebuilds the table. If the lobby no longer has a
// description, the document receives a cleared one.
void LobbyScreen::OnLobbySessionUpdated(unsigned long long id)
{
    LobbySessionDesc description;
    Lobby* lobby = ApplicationLobby();
    if (lobby == nullptr || !lobby->SessionGetDescription(id, description))
        description.Clear();
    m_doc->OnSessionUpdated(id, description);
    m_view->OnDocUpdated();
    NewUIScreenManager* screens = Screens();
    auto* info = screens != nullptr ? dynamic_cast<GameInfoScreen*>(screens->FindScreen(GameInfoScreen::NAME, false)) : nullptr;
    // The popup is refreshed only while it is the top screen and shows this very session; updates
    // for other games must not overwrite it.
    if (info != nullptr && screens->GetTopLevelScreen() == info && m_infoSession == id)
        info->SetData(description);
}

void LobbyScreen::OnLobbyRoomJoinedResult(LobbyRoomType room, bool ok)
{
    // Results for other rooms are ignored, as only the games room has a wait message to close
    // here.
    if (room != LobbyRoom_Games)
        return;
    WaitMessage::Hide();
    if (Screens() != nullptr)
        Screens()->Flush();
    if (ok) {
        DoActivatedAndJoined();
        // Once joined, later activations go straight to the list. After a failure the flag stays
        // set, so the next activation asks for the room again.
        m_joinRoom = false;
    } else {
        ShowError(GetMessage(LM_CouldNotJoinRoom), &LobbyScreen::OnErrorClicked_Back);
    }
}

void LobbyScreen::OnLobbyDisconnected(const wchar_t* reason)
{
    WaitMessage::Hide();
    if (Screens() != nullptr)
        Screens()->Flush();
    // The lobby lets go of its network before the error appears, and accepting the error leads
    // back to choosing a connection.
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    // A null reason adds nothing after the line break, so the fixed message is still shown.
    ShowError(GetMessage(LM_Disconnected) + L"\n" + (reason != nullptr ? reason : L""),
              &LobbyScreen::OnErrorClicked_BackToMainMenu);
}

}  // namespace UI
