/*
 * Runs a lobby's chat panel: a list of player rows, one or two message lists and the input that
 * sends text. Lobby events add, change or remove player rows, found by name or by id, while the
 * selection is kept on its row as the list is sorted. Incoming text passes through BuildChatText
 * and FormatLine into AddMessage; outgoing text is read from the input, sent and, for whispers,
 * echoed locally. Lists, templates and inputs are plain pointers that may be null, so they must be
 * set before the calls that use them. The mode buttons edit the current profile's whisper and
 * ignore lists.
 */
#include "Source/Engine/FrontEnd/ChatUI.h"

#include <cwctype>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/TextInput.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

// The longest chat text taken from a player or sent: a longer one is cut.
constexpr size_t kMaxChatText = 255;

// Shared by the whole file, so that the static click handlers, which receive just the clicked
// element, can reach them. Either may stay null, and its click then does nothing.
ChatUI::LobbyRowAction s_selectLobby = nullptr;
ChatUI::LobbyRowAction s_joinLobby = nullptr;

// Converts through a zero-filled buffer of 2049 characters. When the conversion fails, the id
// itself is widened character by character and returned, so a missing entry shows as "$3419"
// rather than as nothing.
std::wstring Localised(const char* id)
{
    std::vector<wchar_t> out(2049, L'\0');
    if (Localizer::ConvertLocIDToLocalized(id, out.data(), static_cast<uint32_t>(out.size())))
        return out.data();
    return std::wstring(id, id + std::char_traits<char>::length(id));
}

// Returns a copy of at most `room` characters, and an empty string for null. With a room of 255, a
// text of 300 characters loses its last 45.
std::wstring Cut(const wchar_t* text, size_t room)
{
    if (text == nullptr)
        return std::wstring();
    std::wstring out(text);
    if (out.size() > room)
        out.resize(room);
    return out;
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// std::remove moves the kept names forward and erase cuts off the tail, so every copy of the name
// goes, and a name that is absent changes nothing.
void Remove(std::vector<std::wstring>& list, const std::wstring& name)
{
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

// Visibility and enabling are changed together, so a button hidden here does not stay enabled.
// Null is accepted because callers pass the result of FindNamedElement straight in.
void Show(InterfaceElement* element, bool shown)
{
    if (element == nullptr)
        return;
    element->SetVisible(shown);
    element->SetEnabled(shown);
}

// A missing element counts as not shown, which lets SendChatLobby test optional elements without a
// null check.
bool Shown(const InterfaceElement* element) { return element != nullptr && element->m_visible; }

// The text a message row shows: its label's, else its own.
std::wstring RowText(ListBoxItem* row)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("m_lblText")))
        return label->Text().GetText();
    return row->Text().GetText();
}

// A player row keeps its player's name as its data. A row whose template has a "lblName" label
// shows the name there alone (with its status colour); only a row without one shows it as its own text.
const std::wstring& PlayerName(const ListBoxItem* row) { return row->m_customDataWString; }

// The data is the key that lookups by name compare, so it is set whether or not the row has a
// label. The label's own text is left to the caller.
void SetPlayerName(ListBoxItem* row, const std::wstring& name)
{
    row->m_customDataWString = name;
    if (row->FindNamedElement("lblName") == nullptr)
        row->SetText(name.c_str(), false);
}

// The row's name as shown: its "lblName" label, else the row text.
std::wstring ShownName(TouchListBoxItem* row)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("lblName")))
        return label->Text().GetText();
    return row->Text().GetText();
}

// Compares without regard to case. A null or empty prefix matches every name, and a prefix longer
// than the name fails: "an" matches "Anna", "annab" does not.
bool PrefixMatches(const wchar_t* prefix, const std::wstring& name)
{
    if (prefix == nullptr)
        return true;
    size_t i = 0;
    for (; prefix[i] != L'\0'; ++i) {
        if (i >= name.size())
            return false;
        if (std::towlower(static_cast<wint_t>(prefix[i])) != std::towlower(static_cast<wint_t>(name[i])))
            return false;
    }
    return true;
}

// Climbs from the element, itself included, to the nearest enclosing player row, so a button
// nested at any depth finds its row.
TouchListBoxItem* MessageOrPlayerRow(InterfaceElement* element)
{
    for (InterfaceElement* e = element; e != nullptr; e = e->GetParent())
        if (auto* row = dynamic_cast<TouchListBoxItem*>(e))
            return row;
    return nullptr;
}

// Adapts the four arguments of the mouse signal to the public handler, which takes just the row.
void MessageDoubleClicked(InterfaceElement* row, int, int, unsigned int) { ChatUI::OnMessageDoubleClicked(row); }

// The mode buttons' cycle: which button a click hides and which it shows, and how the profile's
// lists change.
void CycleMode(InterfaceElement* button, const char* next, void (*change)(PlayerProfile&, const std::wstring&))
{
    TouchListBoxItem* row = MessageOrPlayerRow(button);
    // The click shows another mode button on the same row. The flag allows one mode change until
    // the row's next OnUpdate, so the same click cannot run on through the cycle.
    if (row == nullptr || row->m_handledThisFrame)
        return;
    row->m_handledThisFrame = true;
    Show(button, false);
    Show(row->FindNamedElement(next), true);
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    if (profile != nullptr)
        change(*profile, PlayerName(row));
}

}  // namespace

// ---- player rows ----

TouchListBoxItem::TouchListBoxItem(const char* name) : ListBoxItem(name) {}

TouchListBoxItem::TouchListBoxItem(const ListBoxItem& rowTemplate) : ListBoxItem(rowTemplate) {}

// The copy takes both status words but starts with the frame flag clear, so its buttons respond at
// once.
TouchListBoxItem::TouchListBoxItem(const TouchListBoxItem& other)
    : ListBoxItem(other), m_handledThisFrame(false), m_status(other.m_status), m_localStatus(other.m_localStatus)
{
}

void TouchListBoxItem::OnUpdate(unsigned int elapsedMs)
{
    m_handledThisFrame = false;
    ListBoxItem::OnUpdate(elapsedMs);
}

namespace {

// The sort key, lowest first. The tests run from the strongest state to the weakest, so one
// decides when several are set: a muted player who is also in a game ranks 4, not 3. An element
// that is not a player row ranks 0, like a player with no status.
int Rank(InterfaceElement* element)
{
    const auto* row = dynamic_cast<const TouchListBoxItem*>(element);
    if (row == nullptr)
        return 0;
    if ((row->m_localStatus & ChatUI::kLocalStatusMuted) != 0)
        return 4;
    if ((row->m_status & ChatUI::kStatusInGame) != 0)
        return 3;
    if ((row->m_status & ChatUI::kStatusAway) != 0)
        return 2;
    if ((row->m_status & ChatUI::kStatusInGameLobby) != 0)
        return 1;
    return 0;
}

}  // namespace

// A strict less-than, as a sort needs: players of equal rank are equivalent, and their names play
// no part.
bool playerSortByStatus(InterfaceElement* a, InterfaceElement* b) { return Rank(a) < Rank(b); }

// ---- set-up ----

ChatUI::ChatUI() : m_formatTexts(kFormats)
{
    for (uint32_t& id : m_formatIds)
        id = kNoFormat;
}

ChatUI::~ChatUI() = default;

// The position of an id in the array is the format index by which FormatLine looks it up, so the
// order of the arguments must match the format constants.
void ChatUI::SetChatFormats(unsigned long say, unsigned long whisper, unsigned long whisperEcho, unsigned long reply,
                            unsigned long replyEcho, unsigned long playerJoined, unsigned long playerLeft,
                            unsigned long invite, unsigned long inviteEcho, unsigned long playerName,
                            unsigned long playerAway, unsigned long playerInLobby, unsigned long playerInGame)
{
    const unsigned long ids[kFormats] = {say,        whisper,    whisperEcho, reply,     replyEcho,
                                         playerJoined, playerLeft, invite,    inviteEcho, playerName,
                                         playerAway, playerInLobby, playerInGame};
    for (int i = 0; i < kFormats; ++i)
        m_formatIds[i] = static_cast<uint32_t>(ids[i]);
}

// Sets the patterns as text, which FormatLine prefers to the ids. The resize keeps every format
// index valid: a shorter list is padded with empty texts, which fall back to their ids, and
// surplus entries are dropped.
void ChatUI::SetChatFormats(const std::vector<std::wstring>& formats)
{
    m_formatTexts = formats;
    m_formatTexts.resize(kFormats);
}

// An index outside 0 to kFormats - 1 gives kNoFormat, the same answer as a format that was not
// set.
uint32_t ChatUI::GetChatFormatID(int format) const
{
    return format >= 0 && format < kFormats ? m_formatIds[format] : kNoFormat;
}

// Rows inserted later are placed by this comparator; rows already in the list are not sorted here.
void ChatUI::SetListPlayers(NewListBox* list)
{
    m_players = list;
    if (m_players != nullptr)
        m_players->m_sortFunction = &playerSortByStatus;
}

// Makes `list` both the first and the current list. The second is looked up by name under the
// parent and otherwise built as an emptied copy, so a repeated call finds the earlier copy instead
// of adding another.
void ChatUI::SetListMessages(NewListBox* list, bool withSecond)
{
    m_first = list;
    m_current = list;
    m_second = nullptr;
    if (list == nullptr || !withSecond)
        return;
    InterfaceElement* parent = list->GetParent();
    // A match counts only when it is a different list directly under the same parent; otherwise
    // the first list could double as the second, or a list nested elsewhere could be taken.
    if (parent != nullptr)
        if (auto* existing = dynamic_cast<NewListBox*>(parent->FindNamedElement("lstBoxLobbyChat")))
            if (existing != list && existing->GetParent() == parent)
                m_second = existing;
    if (m_second == nullptr) {
        m_second = new NewListBox(*list);
        // The copy must not repeat the first list's rows, and it needs this name for the next call
        // to find it.
        m_second->ClearListBox();
        m_second->SetName("lstBoxLobbyChat");
        if (parent != nullptr)
            parent->AddChildR(m_second);
    }
    m_second->SetVisible(false);
}

void ChatUI::SetLobbyID(unsigned long long lobby) { m_lobbyId = lobby; }

// The input is kept under two pointers: m_input for reading and clearing the text, m_destInput for
// the names it can address. `whisperListFirst` reserves destination 0 for the whisper list;
// UpdateChatDestinations fills that entry and SendChatLobby interprets it.
void ChatUI::SetInputChat(DestinationTextInput* input, bool whisperListFirst)
{
    m_input = input;
    m_destInput = input;
    m_whisperListFirst = whisperListFirst;
    if (input == nullptr)
        return;
    input->m_commandPrefix = L"/";
    input->m_completionFormat = VRK::Game::GetFixedWideFormat(Localised("$2849"));
    input->m_completionFormatKey = "$2849";
    input->m_separator = L">";
}

// A plain input offers no destinations, so m_destInput goes null and SendChatLobby decides by the
// whisper elements and the selected player row.
void ChatUI::SetInputChat(NewTextInput* input)
{
    m_input = input;
    m_destInput = nullptr;
    m_whisperListFirst = false;
}

void ChatUI::SetLobbyRowActions(LobbyRowAction select, LobbyRowAction join)
{
    s_selectLobby = select;
    s_joinLobby = join;
}

// ---- use ----

void ChatUI::Activate(bool activate)
{
    // Deactivating just clears the flag and leaves all rows in place; the lists are emptied and
    // the players refreshed on activation.
    m_active = activate;
    if (!activate)
        return;
    if (m_first != nullptr)
        m_first->ClearListBox();
    if (m_second != nullptr)
        m_second->ClearListBox();
    DoRefreshPlayers();
}

// The old rows go first, then one source is asked to refresh: a game setup that is not a Steam
// session, otherwise the application's lobby. With neither, the list stays empty.
void ChatUI::DoRefreshPlayers()
{
    if (m_players != nullptr)
        m_players->ClearListBox();
    GameSetup* setup = GameSetup::Find();
    if (setup != nullptr && !setup->IsSteamSession()) {
        setup->RefreshPlayers(m_lobbyId);
        return;
    }
    if (Lobby* lobby = ApplicationLobby())
        lobby->RefreshPlayers(m_lobbyId);
}

int ChatUI::NumLobbyPlayers() const { return m_players != nullptr ? m_players->GetItemCount() : 0; }

// The null test matters when no list is set, since two null pointers would compare equal.
bool ChatUI::ShowsSecondList() const { return m_current != nullptr && m_current == m_second; }

// Appends to `out` without clearing it. A value other than ChatList_Second reads the current list.
void ChatUI::SaveChatMessages(std::vector<std::wstring>& out, ChatList list) const
{
    const NewListBox* source = list == ChatList_Second ? m_second : m_current;
    if (source == nullptr)
        return;
    for (ListBoxItem* row : source->Items())
        if (row != nullptr)
            out.push_back(RowText(row));
}

// ---- players by name ----

PlayerProfile* ChatUI::CurrentProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// The new row belongs to no list yet, so the caller must insert it. Null comes back without a
// list, a template or a name. The name is cut before it is stored, so the lookup key is the cut
// form as well.
TouchListBoxItem* ChatUI::MakePlayerRow(const wchar_t* name) const
{
    if (m_players == nullptr || m_playerTemplate == nullptr || name == nullptr)
        return nullptr;
    auto* row = new TouchListBoxItem(*m_playerTemplate);
    const std::wstring shown = Cut(name, kMaxNameLength);
    row->SetName(Localizer::LocString2String(shown.c_str()).c_str());
    SetPlayerName(row, shown);
    row->SetVisible(true);
    row->SetEnabled(true);
    return row;
}

namespace {

// The index alone is not enough: the row must also report itself selected, or the list counts as
// having no selection.
ListBoxItem* SelectedRow(const NewListBox* list)
{
    ListBoxItem* row = list->GetListBoxItem(list->GetSelectedIndex());
    return row != nullptr && row->IsSelected() ? row : nullptr;
}

// The list's selected index follows the row it was on (the list keeps an index, which sorting and
// removing leave behind).
void Reselect(NewListBox* list, ListBoxItem* selected)
{
    if (selected == nullptr)
        list->DeselectAll();
    else if (list->GetSelectedIndex() != selected->m_index)
        list->SelectItem(selected->m_index);
}

// Inserts a row (the list sorts it in); the selection stays on its row, or row 0 is selected when
// none was.
void InsertSelectingFirst(NewListBox* list, ListBoxItem* row)
{
    ListBoxItem* selected = SelectedRow(list);
    list->InsertListBoxItem(row, false);
    if (selected != nullptr)
        Reselect(list, selected);
    else
        list->SelectItem(0);
}

}  // namespace

// A changed row is taken out and inserted again, which moves it to its new place. With null, or a
// row that is not in the list, the whole list is sorted. The selection is remembered as a pointer
// beforehand, because indices may shift.
void ChatUI::SortPlayers(TouchListBoxItem* changed)
{
    if (m_players == nullptr)
        return;
    ListBoxItem* selected = SelectedRow(m_players);
    if (changed != nullptr && m_players->RemoveListBoxItem(changed))
        m_players->InsertListBoxItem(changed, false);
    else
        m_players->SortList();
    Reselect(m_players, selected);
}

void ChatUI::DeletePlayerRow(int index)
{
    ListBoxItem* row = m_players != nullptr ? m_players->GetListBoxItem(index) : nullptr;
    if (row == nullptr)
        return;
    ListBoxItem* selected = SelectedRow(m_players);
    m_players->RemoveListBoxItem(row);
    // Removal leaves the row alive, as SortPlayers relies on when it puts one back, so it is freed
    // here.
    delete row;
    // When the selected row was the one deleted, null makes Reselect clear the selection.
    // Otherwise the selection follows its row, for example from index 4 to 3 when row 1 goes.
    Reselect(m_players, selected == row ? nullptr : selected);
}

// An exact, case-sensitive comparison with the stored name, unlike the prefix searches further
// down. -1 means no match, no list or no name.
int ChatUI::FindPlayerIndex(const wchar_t* name) const
{
    if (m_players == nullptr || name == nullptr)
        return -1;
    const std::vector<ListBoxItem*>& rows = m_players->Items();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != nullptr && PlayerName(rows[i]) == name)
            return static_cast<int>(i);
    return -1;
}

// Adds a player known by name. A name already listed is ignored, and without a current profile
// nothing is added, because the profile's lists decide which mode button the row shows.
void ChatUI::LobbyPlayerConnect(const wchar_t* name)
{
    if (name == nullptr || m_players == nullptr || FindPlayerIndex(name) >= 0)
        return;
    PlayerProfile* profile = CurrentProfile();
    if (profile == nullptr)
        return;
    TouchListBoxItem* row = MakePlayerRow(name);
    if (row == nullptr)
        return;
    const std::wstring who = PlayerName(row);
    if (auto* label = row->FindNamedElement("lblName"))
        MenuSupport::SetElementText(label, who.c_str());
    // Ignore wins when a name is on both lists, and a name on neither gets the "all" button.
    const char* shown = Contains(profile->GetIgnoreList(), who)    ? "btnListIgnore"
                        : Contains(profile->GetWhisperList(), who) ? "btnListWhisper"
                                                                   : "btnListAll";
    const struct {
        const char* name;
        void (*handler)(InterfaceElement*);
    } buttons[] = {{"btnListAll", &ChatUI::OnListAllClicked},
                   {"btnListWhisper", &ChatUI::OnListWhisperClicked},
                   {"btnListIgnore", &ChatUI::OnListIgnoreClicked}};
    for (const auto& entry : buttons) {
        auto* button = dynamic_cast<NewButton*>(row->FindNamedElement(entry.name));
        if (button == nullptr)
            continue;
        Show(button, std::strcmp(entry.name, shown) == 0);
        // A button copied from the template may already carry the handler; connecting it twice
        // would run it twice for one click.
        if (!button->m_clickSignal.Contains(entry.handler))
            button->m_clickSignal.Connect(entry.handler);
    }
    InsertSelectingFirst(m_players, row);
    // The destinations are a copy of the shown names, so they are rebuilt once the row is in the
    // list.
    UpdateChatDestinations();
}

void ChatUI::LobbyPlayerChanged(const wchar_t* name)
{
    const int index = FindPlayerIndex(name);
    if (index < 0)
        return;
    Lobby* lobby = ApplicationLobby();
    LobbyPlayerDesc description;
    // Any status but 0 turns the name grey and 0 turns it white. Without a description the colour
    // stays as it was, and the destinations are rebuilt either way.
    if (lobby != nullptr && lobby->PlayerGetDescription(name, description)) {
        if (auto* label = dynamic_cast<NewTextLabel*>(PlayerRow(index)->FindNamedElement("lblName"))) {
            const Color_4b colour = description.status != 0 ? Color_4b{0x80, 0x80, 0x80, 0xFF}
                                                             : Color_4b{0xFF, 0xFF, 0xFF, 0xFF};
            label->m_enabledColor = colour;
            label->Text().color = colour;
        }
    }
    UpdateChatDestinations();
}

void ChatUI::LobbyPlayerConnectMessage(const wchar_t* name, bool joined)
{
    const std::wstring line =
        FormatLine(joined ? Format_PlayerJoined : Format_PlayerLeft, {Cut(name, kMaxNameLength)});
    // Lobby 0 keeps the line from becoming clickable, and true picks the second list where there
    // is one.
    AddMessage(line.c_str(), 0, true);
}

// ---- players by id ----

int ChatUI::LobbyPlayerIndex(unsigned long long id) const
{
    if (m_players == nullptr)
        return -1;
    const std::vector<ListBoxItem*>& rows = m_players->Items();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != nullptr && rows[i]->m_customData == id)
            return static_cast<int>(i);
    return -1;
}

// Adds a player known by id; an id already listed is ignored, so a repeated event makes no second
// row. A null name becomes an empty one, because MakePlayerRow refuses null.
void ChatUI::LobbyPlayerAdded(unsigned long long id, const wchar_t* name, unsigned int status)
{
    if (m_players == nullptr || LobbyPlayerIndex(id) >= 0)
        return;
    TouchListBoxItem* row = MakePlayerRow(name != nullptr ? name : L"");
    if (row == nullptr)
        return;
    // Id and status must be set before the insertion, since the list ranks the row by m_status as
    // it sorts it in.
    row->m_customData = id;
    row->m_status = status;
    if (InterfaceElement* icon = row->FindNamedElement("StatusIcon")) {
        // Each row's icon shows its own band: a graphic of its own, as the template's.
        if (icon->m_backgroundGraphic != nullptr)
            icon->m_backgroundGraphic = SharedGraphicFactory::Create(icon->m_backgroundGraphic);
    }
    DisplayPlayerWithStatus(row);
    InsertSelectingFirst(m_players, row);
}

void ChatUI::LobbyPlayerRemoved(unsigned long long id)
{
    const int index = LobbyPlayerIndex(id);
    if (index >= 0)
        DeletePlayerRow(index);
}

// The pointer leads into the row's own string, so it is valid only until the row is renamed or
// deleted. Null means that the id is not listed.
const wchar_t* ChatUI::GetLobbyPlayerName(unsigned long long id) const
{
    TouchListBoxItem* row = PlayerRow(LobbyPlayerIndex(id));
    return row != nullptr ? PlayerName(row).c_str() : nullptr;
}

// 0 can mean either a player without status or an id that is not listed; LobbyPlayerIndex tells
// them apart.
unsigned int ChatUI::GetLobbyPlayerStatus(unsigned long long id) const
{
    TouchListBoxItem* row = PlayerRow(LobbyPlayerIndex(id));
    return row != nullptr ? row->m_status : 0;
}

unsigned int ChatUI::GetPlayerLocalStatus(unsigned long long id) const
{
    TouchListBoxItem* row = PlayerRow(LobbyPlayerIndex(id));
    return row != nullptr ? row->m_localStatus : 0;
}

// The old rank is taken before the status changes. Going from away to in game moves it from 2 to
// 3, so the row alone is re-inserted; a muted player stays at 4, and SortPlayers then gets null
// and sorts the whole list. A null name keeps the old one.
void ChatUI::ChangeLobbyPlayerStatus(unsigned long long id, const wchar_t* name, unsigned int status)
{
    TouchListBoxItem* row = PlayerRow(LobbyPlayerIndex(id));
    if (row == nullptr)
        return;
    const int rank = Rank(row);
    row->m_status = status;
    if (name != nullptr) {
        const std::wstring shown = Cut(name, kMaxNameLength);
        SetPlayerName(row, shown);
    }
    DisplayPlayerWithStatus(row);
    SortPlayers(Rank(row) != rank ? row : nullptr);
}

void ChatUI::SetPlayerLocalStatus(unsigned long long id, unsigned int localStatus)
{
    TouchListBoxItem* row = PlayerRow(LobbyPlayerIndex(id));
    if (row == nullptr)
        return;
    const bool changed = row->m_localStatus != localStatus;
    const int rank = Rank(row);
    row->m_localStatus = localStatus;
    // An unchanged value skips the redraw, but the sort below runs either way.
    if (changed)
        DisplayPlayerWithStatus(row);
    SortPlayers(Rank(row) != rank ? row : nullptr);
}

void ChatUI::UpdateStatusOfPlayersInList()
{
    if (m_players == nullptr)
        return;
    for (ListBoxItem* item : m_players->Items())
        if (auto* row = dynamic_cast<TouchListBoxItem*>(item))
            DisplayPlayerWithStatus(row);
}

void ChatUI::SelectPlayerID(unsigned long long id)
{
    const int index = LobbyPlayerIndex(id);
    if (index < 0)
        return;
    // An index of 0 or more implies that m_players is set, so it needs no test of its own.
    m_players->SelectItem(index);
    m_players->ScrollToSelectedItem();
}

// Returns the new value and stores nothing; bits outside `bits` are kept. With status 5 and bits
// 6, set gives 7, clear gives 1 and toggle gives 3.
unsigned int ChatUI::ApplyStatusChange(unsigned int status, unsigned int bits, PlayerStatusChangeType type)
{
    switch (type) {
    case PlayerStatus_Set:
        return status | bits;
    case PlayerStatus_Clear:
        return status & ~bits;
    case PlayerStatus_Toggle:
        return status ^ bits;
    }
    return status;
}

// The icon's band differs from the sort rank: away is band 4 but rank 2, muted is band 3 but rank
// 4. The tests keep the same order as in Rank, so icon and list position reflect the same state; a
// change of precedence belongs in both.
int ChatUI::StatusBand(unsigned int status, unsigned int localStatus)
{
    if ((localStatus & kLocalStatusMuted) != 0)
        return 3;
    if ((status & kStatusInGame) != 0)
        return 2;
    if ((status & kStatusAway) != 0)
        return 4;
    if ((status & kStatusInGameLobby) != 0)
        return 1;
    return 0;
}

void ChatUI::DisplayPlayerWithStatus(TouchListBoxItem* row) const
{
    if (row == nullptr)
        return;
    const int band = StatusBand(row->m_status, row->m_localStatus);
    if (InterfaceElement* icon = row->FindNamedElement("StatusIcon"))
        if (icon->m_backgroundGraphic != nullptr) {
            // The graphic is divided into eight equal bands along v. Band 3, for a muted player,
            // runs from 0.375 to 0.5.
            const float uv[4] = {0.0f, static_cast<float>(band) / 8.0f, 1.0f, static_cast<float>(band + 1) / 8.0f};
            icon->m_backgroundGraphic->SetUV(uv);
        }
    // Works on a copy, because colour tags in the stored name would break the lookups by name.
    std::wstring name = PlayerName(row);
    if ((row->m_localStatus & kLocalStatusMuted) != 0)
        name = L"<c=a0a0a0>" + name + L"</c>";
    if (name.size() > kMaxNameLength)
        name.resize(kMaxNameLength);
    if (InterfaceElement* label = row->FindNamedElement("lblName"))
        MenuSupport::SetElementText(label, name.c_str());
}

// ---- name completion ----

namespace {

// The first of `count` rows from `first` on, stepping by `direction` round the list, whose name
// starts with the prefix: its name (and its id in `id`), or null.
const wchar_t* SearchRows(const NewListBox* list, int first, int direction, int count, const wchar_t* prefix,
                          unsigned long long& id)
{
    const int rows = list != nullptr ? list->GetItemCount() : 0;
    // The test on `rows` also keeps the remainder below from dividing by zero on an empty list.
    for (int k = 0; k < count && rows > 0; ++k) {
        // The second remainder brings a negative index back into range. With 5 rows, first 0,
        // direction -1 and k 1, -1 % 5 is -1, and adding 5 gives row 4.
        ListBoxItem* row = list->GetListBoxItem(((first + direction * k) % rows + rows) % rows);
        if (row != nullptr && PrefixMatches(prefix, PlayerName(row))) {
            id = row->m_customData;
            return PlayerName(row).c_str();
        }
    }
    return nullptr;
}

}  // namespace

// Searches from the top row down. When nothing matches it returns null and leaves `id` as it was.
const wchar_t* ChatUI::FindPlayerFromPartialName(const wchar_t* prefix, unsigned long long& id) const
{
    return SearchRows(m_players, 0, 1, NumLobbyPlayers(), prefix, id);
}

const wchar_t* ChatUI::FindNextPlayerFromPartialName(const wchar_t* prefix, unsigned long long& id) const
{
    const int count = NumLobbyPlayers();
    const int selected = m_players != nullptr ? m_players->GetSelectedIndex() : -1;
    if (selected < 0 || selected >= count) {
        id = 0;
        return nullptr;
    }
    // Starts after the selected row and wraps, trying count - 1 rows so that the selected one is
    // not offered again: with 4 rows and row 2 selected, it tries 3, 0 and 1.
    return SearchRows(m_players, selected + 1, 1, count - 1, prefix, id);
}

const wchar_t* ChatUI::FindPreviousPlayerFromPartialName(const wchar_t* prefix, unsigned long long& id) const
{
    const int count = NumLobbyPlayers();
    const int selected = m_players != nullptr ? m_players->GetSelectedIndex() : -1;
    if (selected <= 0 || selected >= count) {
        id = 0;
        return nullptr;
    }
    // Steps upwards and wraps: with 4 rows and row 2 selected, it tries 1, 0 and 3.
    return SearchRows(m_players, selected - 1, -1, count - 1, prefix, id);
}

// ---- messages ----

std::wstring ChatUI::FormatLine(int format, const std::vector<std::wstring>& texts) const
{
    if (format < 0 || format >= kFormats)
        return std::wstring();
    std::wstring pattern = m_formatTexts[static_cast<size_t>(format)];
    // A pattern set as text wins, and the string id is consulted only when that text is empty.
    // With neither, the line is empty.
    if (pattern.empty() && m_formatIds[format] != kNoFormat)
        pattern = Localizer::GetString(static_cast<int32_t>(m_formatIds[format]));
    if (pattern.empty())
        return std::wstring();
    return FormatTexts(pattern, texts, kMaxLineLength);
}

// A null sender returns the cut text with no pattern. Otherwise the type picks a format, which
// gets the sender as its first text and the body as its second. A type without a format leaves -1,
// for which FormatLine returns an empty line.
std::wstring ChatUI::BuildChatText(LobbyChatType type, const wchar_t* sender, const wchar_t* text) const
{
    std::wstring body = Cut(text, kMaxChatText);
    if (sender == nullptr)
        return body;
    // Another player's text never breaks the line: its "\n" pairs go; colour tags stay and draw.
    for (size_t at = body.find(L"\\n"); at != std::wstring::npos; at = body.find(L"\\n", at))
        body.erase(at, 2);
    int format = -1;
    switch (type) {
    case LobbyChat_Channel:
        format = Format_Say;
        break;
    case LobbyChat_Whisper:
        format = Format_Whisper;
        break;
    case LobbyChat_WhisperEcho:
        format = Format_WhisperEcho;
        break;
    case LobbyChat_Reply:
        format = Format_Reply;
        break;
    case LobbyChat_ReplyEcho:
        format = Format_ReplyEcho;
        break;
    case LobbyChat_Invite:
        format = Format_Invite;
        break;
    case LobbyChat_InviteEcho:
        format = Format_InviteEcho;
        break;
    default:
        break;
    }
    return FormatLine(format, {Cut(sender, kMaxNameLength), body});
}

// Without a current profile the message is dropped, because the ignore list cannot be consulted.
// Ignored senders are filtered here, before any line is built.
void ChatUI::ReceiveMessage(LobbyChatType type, const wchar_t* sender, const wchar_t* otherParty, const wchar_t* text,
                            unsigned long long lobby, bool toSecondList)
{
    PlayerProfile* profile = CurrentProfile();
    if (profile == nullptr)
        return;
    if (sender != nullptr && Contains(profile->GetIgnoreList(), sender))
        return;
    std::wstring line;
    // An echo shows the other party's name in place of the sender's. A null one is passed as empty
    // text, since BuildChatText takes a null sender to mean a line without a pattern.
    if (type == LobbyChat_InviteEcho || type == LobbyChat_ReplyEcho || type == LobbyChat_WhisperEcho)
        line = BuildChatText(type, otherParty != nullptr ? otherParty : L"", text);
    else
        line = BuildChatText(type, sender, text);
    AddMessage(line.c_str(), lobby, toSecondList);
}

void ChatUI::AddMessage(const wchar_t* text, unsigned long long lobby, bool toSecondList)
{
    NewListBox* list = toSecondList && m_second != nullptr ? m_second : m_first;
    if (list == nullptr || m_messageTemplate == nullptr)
        return;
    auto* row = dynamic_cast<ListBoxItem*>(m_messageTemplate->clone());
    if (row == nullptr)
        return;
    row->SetName("chattext");
    row->SetVisible(true);
    row->SetEnabled(true);
    const std::wstring line = Cut(text, kMaxLineLength);
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("m_lblText")))
        label->SetText(line.c_str(), true);
    else
        row->SetText(line.c_str(), true);
    row->m_customDataWString = line;
    // A lobby id makes the line clickable: it is kept as the row's data, where ClickedLobby reads
    // it back, and a white background at about a quarter opacity (0x40 of 0xFF) marks the row.
    // With 0 the line stays plain.
    if (lobby != 0) {
        row->m_customData = lobby;
        row->m_backgroundColor = Color_4b{0xFF, 0xFF, 0xFF, 0x40};
        row->m_clickSignal.Connect(&ChatUI::OnMessageClicked);
        row->MouseSignalOf(MS_DoubleClicked).Connect(&MessageDoubleClicked);
    }
    list->InsertListBoxItem(row, false);
}

// Rebuilds the names in the order of the player rows. With the whisper list entry in front they
// shift by one, so player row 2 becomes destination 3; SendChatLobby relies on that entry being at
// 0.
void ChatUI::UpdateChatDestinations()
{
    if (m_destInput == nullptr || m_players == nullptr)
        return;
    m_destInput->ClearNames();
    if (m_whisperListFirst)
        m_destInput->PushName(Localised("$3419").c_str());
    for (ListBoxItem* item : m_players->Items())
        if (auto* row = dynamic_cast<TouchListBoxItem*>(item))
            m_destInput->PushName(ShownName(row).c_str());
}

void ChatUI::SendText(unsigned long long lobby, const std::wstring& text, bool toWhisperList)
{
    Lobby* chat = ApplicationLobby();
    if (chat == nullptr)
        return;
    if (!toWhisperList) {
        chat->ChatSendMessage(lobby, text.c_str());
        return;
    }
    // The lobby has no per-player address: the line goes once for every name of the list.
    PlayerProfile* profile = CurrentProfile();
    if (profile == nullptr)
        return;
    // Copied, so that a change to the profile's list during the sends cannot disturb the loop.
    const std::vector<std::wstring> names = profile->GetWhisperList();
    for (size_t i = 0; i < names.size(); ++i)
        chat->ChatSendMessage(lobby, text.c_str());
}

// Works out the recipient, hands the text to SendText, adds the echo and clears the input. Every
// return of false comes before the send and leaves the typed text in place.
bool ChatUI::SendChatLobby(unsigned long long lobby)
{
    if (m_input == nullptr || m_input->GetRealText().empty())
        return false;
    PlayerProfile* profile = CurrentProfile();
    if (profile == nullptr)
        return false;
    const std::wstring text = Cut(m_input->GetRealText().c_str(), kMaxChatText);
    // -1 stands for no destination, which also covers a plain input.
    const int index = m_destInput != nullptr ? m_destInput->GetDestinationIndex() : -1;
    bool whisperList = false;
    bool echo = false;
    std::wstring other;
    if (index == 0 && m_whisperListFirst) {
        whisperList = true;
        echo = true;
    } else if (index >= 0) {
        // The names include the whisper list entry when there is one, so the index is used without
        // a shift.
        const std::vector<std::wstring>& names = m_destInput->GetNames();
        if (static_cast<size_t>(index) >= names.size())
            return false;
        other = names[static_cast<size_t>(index)];
        echo = true;
    } else {
        // With no destination chosen, the visible whisper elements decide. When neither is shown,
        // the text goes out as an ordinary lobby line without an echo.
        if (Shown(m_whisper)) {
            TouchListBoxItem* row =
                m_players != nullptr ? PlayerRow(m_players->GetSelectedIndex()) : nullptr;
            if (row == nullptr)
                return false;
            other = ShownName(row);
            echo = true;
        }
        if (Shown(m_whisperToList)) {
            whisperList = true;
            echo = true;
        }
    }
    // With an empty whisper list SendText would send nothing, yet the input would be cleared;
    // stopping here keeps the text.
    if (whisperList && profile->GetWhisperList().empty())
        return false;
    SendText(lobby, text, whisperList);
    if (echo) {
        const std::wstring line = FormatLine(Format_WhisperEcho, {other, text});
        AddMessage(line.c_str(), 0, true);
    }
    m_input->ClearInput();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->SetFocusElement(m_input);
    return true;
}

// The counterpart for a staging area: `to` is passed straight on, no profile is needed and no echo
// is added here.
bool ChatUI::SendChatNoLobby(const StagingArea* staging, unsigned long long to)
{
    if (staging == nullptr || m_input == nullptr || m_input->GetRealText().empty())
        return false;
    staging->SendChatMessage(Cut(m_input->GetRealText().c_str(), kMaxChatText).c_str(), to);
    m_input->ClearInput();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->SetFocusElement(m_input);
    return true;
}

// ---- element handlers ----

void ChatUI::OnListAllClicked(InterfaceElement* button)
{
    CycleMode(button, "btnListWhisper", [](PlayerProfile& profile, const std::wstring& name) {
        // The check keeps the name from being listed twice; SendText sends once for each entry, so
        // a duplicate would repeat the line.
        if (!Contains(profile.GetWhisperList(), name))
            profile.GetWhisperList().push_back(name);
    });
}

void ChatUI::OnListWhisperClicked(InterfaceElement* button)
{
    CycleMode(button, "btnListIgnore", [](PlayerProfile& profile, const std::wstring& name) {
        // The name leaves the whisper list as it joins the ignore list, so this step does not
        // leave it on both.
        Remove(profile.GetWhisperList(), name);
        if (!Contains(profile.GetIgnoreList(), name))
            profile.GetIgnoreList().push_back(name);
    });
}

void ChatUI::OnListIgnoreClicked(InterfaceElement* button)
{
    // Closes the cycle: three clicks, in separate frames, lead from "all" through whisper and
    // ignore back to "all", with the name on neither list.
    CycleMode(button, "btnListAll",
              [](PlayerProfile& profile, const std::wstring& name) { Remove(profile.GetIgnoreList(), name); });
}

namespace {

// The lobby id of a clicked message row while the lobby screen is loaded; 0 otherwise.
unsigned long long ClickedLobby(InterfaceElement* element)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (element == nullptr || screens == nullptr || screens->FindScreen("LobbyScreen", false) == nullptr)
        return 0;
    return element->m_customData;
}

}  // namespace

void ChatUI::OnMessageClicked(InterfaceElement* row)
{
    const unsigned long long lobby = ClickedLobby(row);
    // 0 also comes back when the lobby screen is not loaded, so a click on an old line elsewhere
    // selects nothing.
    if (lobby != 0 && s_selectLobby != nullptr)
        s_selectLobby(lobby);
}

// Joins where the single click selects, under the same conditions.
void ChatUI::OnMessageDoubleClicked(InterfaceElement* row)
{
    const unsigned long long lobby = ClickedLobby(row);
    if (lobby != 0 && s_joinLobby != nullptr)
        s_joinLobby(lobby);
}

}  // namespace UI
