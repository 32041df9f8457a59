/*
 * Runs a chat window with one tab page and one ChatUI panel per joined channel, and an editor for
 * the line being typed. Static handlers find the screen and pass keys and characters on; these
 * change m_segments, the line cut into parts of different kinds, which DisplayChatTextLine joins
 * again for the input. SendChat turns the parts into a wire line whose prefix names kind and
 * target, and ReceiveMessage reads that prefix through ReadWireLine, so both sides have to change
 * together. m_command and m_targetId belong to the typed line, and ClearChatText resets them with
 * it.
 */
#include "Source/Engine/Menus/FEChatScreen.h"

#include <cwctype>
#include <string>
#include <utility>

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Kept outside the class, so the setting is the same whether or not a chat screen exists.
bool g_chatNotifications = true;

// Windows virtual-key codes of the keys the chat line handles.
enum ChatLineKey : int {
    ChatKey_Back = 8,
    ChatKey_Tab = 9,
    ChatKey_Escape = 27,
    ChatKey_End = 35,
    ChatKey_Home = 36,
    ChatKey_Left = 37,
    ChatKey_Up = 38,
    ChatKey_Right = 39,
    ChatKey_Down = 40,
    ChatKey_Delete = 46,
};

constexpr unsigned int kChatStatusAway = ChatUI::kStatusAway;
constexpr unsigned int kChatStatusInGame = ChatUI::kStatusInGame;
constexpr unsigned int kChatLocalMuted = ChatUI::kLocalStatusMuted;

// The chat panel formats, in the order the panel takes them, then the screen's own lines.
const char* const kChatPanelFormatKeys[] = {
    "sayFormatID",         "whisperFormatID",      "whisperEchoFormatID", "replyFormatID",     "replyEchoFormatID",
    "playerJoinedFormatID", "playerLeftFormatID",  "inviteFormatID",      "inviteEchoFormatID", "playerNameFormatID",
    "playerAFKFormatID",   "playerInLobbyFormatID", "playerInGameFormatID"};
// OnLoad stores the ids by index and LocalisedFormat reads them by Format value, so the order here
// has to follow that enum.
const char* const kChatScreenFormatKeys[FEChatScreen::F_Count] = {
    "playerJoinedGameFormatID", "playerLeftGameFormatID", "playerMutedFormatID",     "playerUnmutedFormatID",
    "playerIsAFKFormatID",      "invalidCommandFormatID", "youAreNowAFKFormatID", "youAreNoLongerAFKFormatID",
    "errorMuteInvalidID"};

// A text or a "$<id>" reference as the player reads it, at most `limit` characters; a reference
// without a text stays as written.
std::wstring ChatLocalised(const wchar_t* text, size_t limit = 4096)
{
    if (text == nullptr)
        return std::wstring();
    std::wstring out;
    if (text[0] == L'$') {
        // The extra character leaves room for a terminator, since the result is read back as a C
        // string up to its first zero.
        std::wstring buffer(limit + 1, L'\0');
        Localizer::ConvertLocIDToLocalized(text, buffer.data(), static_cast<uint32_t>(buffer.size()));
        out = buffer.c_str();
    } else {
        out = text;
    }
    return out.substr(0, limit);
}

std::wstring ChatLocalised(const char* reference, size_t limit = 4096)
{
    // Each byte becomes one wide character, which suits the plain ASCII references such as "$5598"
    // that are passed here.
    const std::wstring wide(reference, reference + std::char_traits<char>::length(reference));
    return ChatLocalised(wide.c_str(), limit);
}

// Fills a localised printf-style format with texts in order: number conversions ("%d", "%u", "%i")
// take their number as text like "%s" does. A conversion without an argument is left out.
std::wstring ChatFillFormat(const std::wstring& format, const std::vector<std::wstring>& args, size_t limit)
{
    // Rewrites the format before FormatTexts fills it: "%ld of %u" becomes "%s of %s", "%%" is
    // copied as a pair so that its second sign does not start a conversion, and "%s" passes
    // unchanged. That is why UpdatePlayerCounts can hand over its number as text.
    std::wstring textual;
    for (size_t i = 0; i < format.size(); ++i) {
        textual.push_back(format[i]);
        if (format[i] != L'%' || i + 1 >= format.size())
            continue;
        // Skips length modifiers, so "%lu" and "%hd" are recognised too. i then moves to the
        // conversion letter, and the loop goes on behind it.
        size_t j = i + 1;
        while (j < format.size() && (format[j] == L'l' || format[j] == L'h'))
            ++j;
        if (j < format.size() && (format[j] == L'd' || format[j] == L'u' || format[j] == L'i')) {
            textual.push_back(L's');
            i = j;
        } else if (format[i + 1] == L'%') {
            textual.push_back(L'%');
            ++i;
        }
    }
    return FormatTexts(textual, args, limit);
}

bool ChatSameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

// Decimal digits at `pos` up to the next "/" or ":" (or the end) as a 64-bit id; false for no
// digits, any other character, or a number beyond 64 bits.
bool ChatReadId(const std::wstring& text, size_t& pos, unsigned long long& id)
{
    unsigned long long value = 0;
    size_t digits = 0;
    bool ok = true;
    // A wrong character does not stop the scan. pos still moves on to the next delimiter, so the
    // caller can go on to the following field while the false result marks the line as malformed.
    while (pos < text.size() && text[pos] != L'/' && text[pos] != L':') {
        const wchar_t c = text[pos++];
        if (c < L'0' || c > L'9') {
            ok = false;
            continue;
        }
        const unsigned d = static_cast<unsigned>(c - L'0');
        // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next
        // digit of 5 still fits and gives the largest 64-bit number, while a 6 lowers the bound to
        // 1844674407370955160 and fails.
        if (value > (~0ull - d) / 10)
            ok = false;
        else
            value = value * 10 + d;
        ++digits;
    }
    // A failed read gives 0, not the part of the number read so far.
    id = ok ? value : 0;
    return ok && digits > 0;
}

// The kinds that the cursor may stand inside and that typing may change. Other kinds are units:
// PlaceCursorAt jumps over them, and InsertCharacter opens a new text segment beside them.
bool ChatEditable(int32_t kind)
{
    return kind == ChatSubStrInfo::K_New || kind == ChatSubStrInfo::K_CommandTyping || kind == ChatSubStrInfo::K_TagTyping ||
           kind == ChatSubStrInfo::K_Text || kind == ChatSubStrInfo::K_Name;
}

// Finished colour and style tags, which DeleteAt removes with a single key press.
bool ChatCompletedTag(int32_t kind) { return kind == ChatSubStrInfo::K_Colour || kind == ChatSubStrInfo::K_Style; }

// The game setup screen of a game set up without the platform lobby, or null.
GameSetup* ChatNonPlatformSetup()
{
    // Null also when the setup's session runs over the platform. A non-null result therefore tells
    // the caller to use the setup's own player ids and names instead of the platform's.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* setup = screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(GameSetup::NAME, false)) : nullptr;
    return setup != nullptr && !setup->IsSteamSession() ? setup : nullptr;
}

// The word reported in the chat_command event, which is independent of the short or long form the
// player typed.
const wchar_t* ChatCommandName(FEChatScreen::ChatCommandType command)
{
    switch (command) {
    case FEChatScreen::CCT_Whisper:
        return L"Whisper";
    case FEChatScreen::CCT_Reply:
        return L"Reply";
    case FEChatScreen::CCT_Invite:
        return L"Invite";
    case FEChatScreen::CCT_Mute:
        return L"Mute";
    case FEChatScreen::CCT_Unmute:
        return L"Unmute";
    case FEChatScreen::CCT_Away:
        return L"afk";
    default:
        return L"";
    }
}

}  // namespace

// The last line handed to ReceiveChat, kept even when there is no chat screen to show it.
std::wstring FEChatScreen::s_lastChatFrom;
std::wstring FEChatScreen::s_lastChatText;

FEChatScreen::FEChatScreen(const char* name) : NewUIScreen(name)
{
    // Until OnLoad has run no format is known. FormatName then returns an empty text, and
    // AddSystemLine drops it.
    for (uint32_t& id : m_chatFormats)
        id = ChatUI::kNoFormat;
    for (uint32_t& id : m_formats)
        id = ChatUI::kNoFormat;
}

FEChatScreen::~FEChatScreen()
{
    // Done in the destructor's body, while m_tabs, the panels and the page elements can still be
    // used: leaving a channel works on all of them. Afterwards bit 0x2 is taken out of the lobby's
    // status word.
    LeaveAllChatChannels();
    ChangePlayerStatus(0x2, ChatUI::PlayerStatus_Clear);
}

FEChatScreen* FEChatScreen::Find()
{
    // A new lookup on each call. The static handlers depend on it and must test for null, which
    // comes back when there is no manager or no screen of this name and type.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<FEChatScreen*>(screens->FindScreen(NAME, false)) : nullptr;
}

void FEChatScreen::SetNotifications(bool on) { g_chatNotifications = on; }

bool FEChatScreen::GetNotifications() { return g_chatNotifications; }

void FEChatScreen::OnLoad(LuaConfig& config)
{
    for (int i = 0; i < kChatFormats; ++i) {
        // The default of -1 stands for a missing key. Any negative id is stored as kNoFormat,
        // which FormatName turns into no line at all.
        int32_t id = -1;
        config.GetInt(kChatPanelFormatKeys[i], id, id);
        m_chatFormats[i] = id >= 0 ? static_cast<uint32_t>(id) : ChatUI::kNoFormat;
    }
    for (int i = 0; i < F_Count; ++i) {
        int32_t id = -1;
        config.GetInt(kChatScreenFormatKeys[i], id, id);
        m_formats[i] = id >= 0 ? static_cast<uint32_t>(id) : ChatUI::kNoFormat;
    }
}

void FEChatScreen::OnPostLoad()
{
    // Any of these may be null when the layout lacks the element, so later code tests them before
    // use. The page template is hidden because it is not a channel itself: JoinChatChannel clones
    // it and makes the clone visible.
    m_tabs = dynamic_cast<TabControl*>(FindNamedElement("m_chatTabControl"));
    m_pageTemplate = dynamic_cast<TabPage*>(FindNamedElement("m_channelTabPageTemplate"));
    m_input = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputChat"));
    m_send = dynamic_cast<NewButton*>(FindNamedElement("txtBtnSEND"));
    m_messageTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxChatTemplate"));
    m_playerTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxLobbyPlayersTemplate"));
    m_playerMenu = dynamic_cast<ContextMenu*>(FindNamedElement("playerContextMenu"));
    m_helpMenu = dynamic_cast<ContextMenu*>(FindNamedElement("helpContextMenu"));
    m_muteItem = FindNamedElement("contextMute");
    m_unmuteItem = FindNamedElement("contextUnMute");
    if (m_pageTemplate != nullptr)
        m_pageTemplate->SetVisible(false);
    // Has to follow the lookups above, since it connects handlers through the members they set.
    WireElements();
    // The window stays hidden until JoinChatChannel adds the first channel.
    if (InterfaceElement* root = Root())
        root->SetVisible(false);
    if (m_input != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->SetFocusElement(m_input);
}

void FEChatScreen::WireElements()
{
    if (m_input != nullptr) {
        m_input->SetProcessKeyDirectly(true);
        // The input serves as display and as source of keys. The handlers change m_segments, and
        // DisplayChatTextLine writes the resulting text and cursor back into the input.
        m_input->ConnectOnAccept(&FEChatScreen::OnSendClicked);
        m_input->ConnectOnCharTyped(&FEChatScreen::OnChatCharTyped);
        m_input->ConnectOnEdit(&FEChatScreen::OnChatTextEdited);
        m_input->ConnectOnMouseCursorUpdate(&FEChatScreen::OnChatMouseCursorUpdate);
        m_input->KeySignalOf(KS_Pressed).Connect(&FEChatScreen::OnChatTextKeyPressed);
        m_input->KeySignalOf(KS_Repeated).Connect(&FEChatScreen::OnChatTextKeyRepeat);
    }
    // Connected only when the signal does not hold the handler yet, so that one click sends once.
    if (m_send != nullptr && !m_send->m_clickSignal.Contains(&FEChatScreen::OnSendClicked))
        m_send->m_clickSignal.Connect(&FEChatScreen::OnSendClicked);
    // An item that the layout lacks is skipped. The help items share one handler, which tells them
    // apart by their text.
    const struct {
        const char* name;
        void (*handler)(InterfaceElement*);
    } items[] = {
        {"contextWhisper", &FEChatScreen::OnContextWhisperClicked}, {"contextInvite", &FEChatScreen::OnContextInviteClicked},
        {"contextMute", &FEChatScreen::OnContextMuteClicked},       {"contextUnMute", &FEChatScreen::OnContextUnMuteClicked},
        {"contextHelpWhisper", &FEChatScreen::OnContextHelpItemClicked}, {"contextHelpReply", &FEChatScreen::OnContextHelpItemClicked},
        {"contextHelpInvite", &FEChatScreen::OnContextHelpItemClicked},  {"contextHelpMute", &FEChatScreen::OnContextHelpItemClicked},
        {"contextHelpUnmute", &FEChatScreen::OnContextHelpItemClicked},  {"contextHelpAFK", &FEChatScreen::OnContextHelpItemClicked},
    };
    for (const auto& item : items)
        if (auto* menuItem = dynamic_cast<ContextMenuItem*>(FindNamedElement(item.name)))
            menuItem->m_clickSignal.Connect(item.handler);
    if (m_playerMenu != nullptr) {
        m_playerMenu->m_openingSignal.Connect(&FEChatScreen::OnPlayerMenuOpening);
        m_playerMenu->m_closingSignal.Connect(&FEChatScreen::OnPlayerMenuClosing);
        // The mute and unmute items join the menu only while they apply.
        for (InterfaceElement* element : {m_muteItem, m_unmuteItem})
            if (auto* item = dynamic_cast<ContextMenuItem*>(element)) {
                // Out of the menu and hidden is the resting state that OnPlayerMenuOpening and
                // OnPlayerMenuClosing start from and return to.
                m_playerMenu->RemoveMenuItem(item);
                item->SetVisible(false);
            }
    }
}

// ---- channels ----

FEChatScreen::Channel* FEChatScreen::FindChannel(unsigned long long id) const
{
    for (const auto& channel : m_channels)
        if (channel->id == id)
            return channel.get();
    return nullptr;
}

FEChatScreen::Channel* FEChatScreen::SelectedChannel() const
{
    // When no channel owns the selected page the first one is used, so the result is null exactly
    // when no channel is open.
    TabPage* page = m_tabs != nullptr ? m_tabs->SelectedPage() : nullptr;
    for (const auto& channel : m_channels)
        if (channel->page == page)
            return channel.get();
    return m_channels.empty() ? nullptr : m_channels.front().get();
}

ChatUI* FEChatScreen::SelectedPanel() const
{
    Channel* channel = SelectedChannel();
    return channel != nullptr ? channel->panel.get() : nullptr;
}

// Opens a channel: the page is cloned, its panel gets the formats, lists and templates, and then
// the page goes into the tab control. The player refresh and the welcome line come last, because
// they need a panel with its lists. Joining an id that is already open does nothing, which keeps
// the ids unique for FindChannel and LeaveAllChatChannels.
void FEChatScreen::JoinChatChannel(const wchar_t* name, unsigned long long id, bool gameLobby)
{
    if (m_tabs == nullptr || m_pageTemplate == nullptr || FindChannel(id) != nullptr)
        return;
    const std::wstring title = ChatLocalised(name, 256);
    auto* page = dynamic_cast<TabPage*>(m_pageTemplate->clone());
    if (page == nullptr)
        return;
    page->m_tabText = title;
    page->SetName(Localizer::LocString2String(title.c_str()).c_str());
    page->m_customData = id;
    page->m_customData2 = gameLobby ? 1u : 0u;
    page->SetVisible(true);

    auto channel = std::make_unique<Channel>();
    channel->page = page;
    channel->id = id;
    channel->type = gameLobby ? 1 : 0;
    channel->title = title;
    channel->panel = std::make_unique<ChatUI>();
    page->m_userData = channel->panel.get();
    ChatUI& panel = *channel->panel;
    panel.SetLobbyID(id);
    // The ids go in the order of kChatPanelFormatKeys, so a key inserted there shifts each
    // argument behind it.
    panel.SetChatFormats(
        static_cast<unsigned long>(m_chatFormats[0]), static_cast<unsigned long>(m_chatFormats[1]),
        static_cast<unsigned long>(m_chatFormats[2]), static_cast<unsigned long>(m_chatFormats[3]),
        static_cast<unsigned long>(m_chatFormats[4]), static_cast<unsigned long>(m_chatFormats[5]),
        static_cast<unsigned long>(m_chatFormats[6]), static_cast<unsigned long>(m_chatFormats[7]),
        static_cast<unsigned long>(m_chatFormats[8]), static_cast<unsigned long>(m_chatFormats[9]),
        static_cast<unsigned long>(m_chatFormats[10]), static_cast<unsigned long>(m_chatFormats[11]),
        static_cast<unsigned long>(m_chatFormats[12]));
    // Looked up in the cloned page and not in the screen, so each channel fills its own lists. The
    // two row templates are shared by all panels.
    panel.SetFrameRoot(dynamic_cast<NewFrame*>(page->FindNamedElement("frmRootChatBox")));
    panel.SetListMessages(dynamic_cast<NewListBox*>(page->FindNamedElement("lstBoxChat")), false);
    panel.SetListMessagesTemplate(m_messageTemplate);
    panel.SetListPlayers(dynamic_cast<NewListBox*>(page->FindNamedElement("lstBoxLobbyPlayers")));
    panel.SetListPlayersTemplate(m_playerTemplate);
    m_channels.push_back(std::move(channel));
    m_tabs->InsertTabPage(page);
    if (page->m_tabControl != m_tabs) {
        // A tab control that cannot show pages (no frames or button style) takes none.
        delete page;
        m_channels.pop_back();
        return;
    }
    panel.DoRefreshPlayers();
    const std::wstring welcome = ChatFillFormat(ChatLocalised("$3072"), {title.substr(0, 256)}, 4096);
    panel.AddMessage(welcome.c_str(), 0, false);
    // The first channel brings back the window that OnPostLoad or the last leaving had hidden.
    if (m_channels.size() == 1)
        if (InterfaceElement* root = Root())
            root->SetVisible(true);
    UpdatePlayerCounts();
}

void FEChatScreen::LeaveChatChannel(unsigned long long id)
{
    Channel* channel = FindChannel(id);
    if (channel == nullptr)
        return;
    if (m_tabs != nullptr) {
        // Another tab is selected before the page goes, so the selection does not stay on a
        // removed page. When the page is itself the first tab this changes nothing, and the second
        // RemoveTab below deals with that case.
        if (m_channels.size() > 1 && m_tabs->SelectedPage() == channel->page)
            m_tabs->SelectTab(0);
        m_tabs->RemoveTab(channel->page);
        // The first tab leaving while selected: the control still records it; asked again, it
        // moves the selection to the page now first (or to none), so that a page shows and no
        // deleted page stays selected.
        if (m_tabs->SelectedPage() == channel->page)
            m_tabs->RemoveTab(channel->page);
    }
    for (auto it = m_channels.begin(); it != m_channels.end(); ++it)
        if (it->get() == channel) {
            // The panel refers to the page's elements: it goes first.
            TabPage* page = channel->page;
            channel->panel.reset();
            delete page;
            // This destroys the Channel object, so neither channel nor the iterator may be used
            // afterwards; hence the break.
            m_channels.erase(it);
            break;
        }
    if (m_channels.empty())
        if (InterfaceElement* root = Root())
            root->SetVisible(false);
}

void FEChatScreen::LeaveAllChatChannels()
{
    // The loop ends because ids are unique: each call finds the last channel by its id and removes
    // it.
    while (!m_channels.empty())
        LeaveChatChannel(m_channels.back()->id);
    if (InterfaceElement* root = Root())
        root->SetVisible(false);
}

void FEChatScreen::UpdatePlayerCounts()
{
    // Called after each change to a player list, and refreshes the labels of all channels. Pages
    // without such a label are skipped.
    const std::wstring format = ChatLocalised("$4998");
    for (const auto& channel : m_channels) {
        auto* label = dynamic_cast<NewTextLabel*>(channel->page->FindNamedElement("lblPlayerCount"));
        if (label == nullptr)
            continue;
        const int count = channel->panel->NumLobbyPlayers();
        label->SetText(ChatFillFormat(format, {std::to_wstring(count)}, 50).c_str(), false);
    }
}

void FEChatScreen::AddPlayerToChannel(unsigned long long channelId, unsigned long long player, const wchar_t* name,
                                      unsigned int status)
{
    Channel* channel = FindChannel(channelId);
    // A player who is already listed is ignored, so a repeated join adds neither a second line nor
    // a second row.
    if (channel == nullptr || channel->panel->LobbyPlayerIndex(player) >= 0)
        return;
    const wchar_t* shown = name != nullptr ? name : L"";
    AddSystemLine(channel, FormatName(m_chatFormats[ChatUI::Format_PlayerJoined], shown));
    channel->panel->LobbyPlayerAdded(player, shown, status);
    UpdatePlayerCounts();
    // The event is raised just for the local player's own entry. Its chat_type is 1 for a game
    // lobby and 0 otherwise; the test for 0 keeps an unset id from counting as the local player.
    if (player != 0 && player == LocalPlatformId())
        GorvathRaiseEvent("chat_lobby_entered", {GorvathField{GorvathField::Byte, "chat_type", std::string(), channel->type},
                                                  GorvathField{GorvathField::Id64, "chat_playerid", std::string(), player}});
}

void FEChatScreen::RemovePlayerFromChannel(unsigned long long channelId, unsigned long long player)
{
    // When the local player leaves, the whole channel closes, and no line is written because its
    // panel goes too.
    if (player != 0 && player == LocalPlatformId()) {
        LeaveChatChannel(channelId);
        return;
    }
    Channel* channel = FindChannel(channelId);
    if (channel == nullptr || channel->panel->LobbyPlayerIndex(player) < 0)
        return;
    // The line is written before the removal, because the name comes from the panel's player list.
    const wchar_t* name = channel->panel->GetLobbyPlayerName(player);
    AddSystemLine(channel, FormatName(m_chatFormats[ChatUI::Format_PlayerLeft], name != nullptr ? name : L""));
    channel->panel->LobbyPlayerRemoved(player);
    UpdatePlayerCounts();
}

void FEChatScreen::LobbyDataUpdated(unsigned long long channelId, unsigned long long member, const wchar_t* memberName)
{
    Channel* channel = FindChannel(channelId);
    if (channel == nullptr)
        return;
    // A member id equal to the lobby's id means that the lobby's own data changed. There is no
    // single player to update then, so the rows are refreshed together.
    if (member == channelId) {
        channel->panel->UpdateStatusOfPlayersInList();
        return;
    }
    // A status that is missing, empty or not a number counts as 0.
    const char* data = NetworkFuncs::GetLobbyMemberData(CSteamID(channelId), CSteamID(member), "status");
    unsigned int status = 0;
    if (data != nullptr) {
        char* end = nullptr;
        // strtoul leaves end at data when it finds no digits, and the status is then 0. Text
        // behind the digits is ignored: "12abc" gives 12.
        const unsigned long value = std::strtoul(data, &end, 10);
        status = end != data ? static_cast<unsigned int>(value) : 0u;
    }
    const wchar_t* name = memberName != nullptr ? memberName : L"";
    // A line appears when the in-game bit changes, for listed players and outside game lobbies. It
    // compares with the status the panel still holds, so it has to come before
    // ChangeLobbyPlayerStatus replaces that. Going from clear to set reports a joined game, and
    // the reverse a left one.
    if (channel->type != 1 && channel->panel->LobbyPlayerIndex(member) >= 0) {
        const bool was = (channel->panel->GetLobbyPlayerStatus(member) & kChatStatusInGame) != 0;
        const bool now = (status & kChatStatusInGame) != 0;
        if (was != now)
            AddSystemLine(channel, LocalisedFormat(now ? F_PlayerJoinedGame : F_PlayerLeftGame, name));
    }
    channel->panel->ChangeLobbyPlayerStatus(member, name, status);
}

// ---- local status ----

void FEChatScreen::ChangePlayerStatus(unsigned int status, ChatUI::PlayerStatusChangeType changeType)
{
    Lobby* lobby = ApplicationLobby();
    if (lobby == nullptr)
        return;
    if (changeType < ChatUI::PlayerStatus_Set || changeType > ChatUI::PlayerStatus_Toggle)
        return;
    // The lobby's whole status word is read, changed by ApplyStatusChange and written back.
    // Nothing happens without a lobby or with a change type outside the range from Set to Toggle.
    const unsigned int word = ChatUI::ApplyStatusChange(lobby->PlayerGetStatus(), status, changeType);
    lobby->PlayerSetStatus(word, true);
}

unsigned long long FEChatScreen::LocalPlatformId() { return NetworkFuncs::GetSteamID(); }

unsigned long long FEChatScreen::LocalSetupId()
{
    // Gives 0 when there is no setup screen or its session runs over the platform.
    GameSetup* setup = ChatNonPlatformSetup();
    return setup != nullptr ? setup->GetLocalPlayerID() : 0ull;
}

// ---- lines ----

std::wstring FEChatScreen::FormatName(uint32_t id, const wchar_t* name) const
{
    // A format that the configuration lacks gives an empty text, which AddSystemLine drops.
    // Leaving out a format id thus turns that line off.
    if (id == ChatUI::kNoFormat)
        return std::wstring();
    return FormatTexts(Localizer::GetString(static_cast<int32_t>(id)), {name != nullptr ? name : L""}, ChatUI::kMaxLineLength);
}

std::wstring FEChatScreen::LocalisedFormat(Format which, const wchar_t* name) const
{
    return FormatName(m_formats[which], name);
}

void FEChatScreen::AddSystemLine(Channel* channel, const std::wstring& line)
{
    if (channel == nullptr || line.empty())
        return;
    // Without a sender the panel shows the text as it is.
    channel->panel->ReceiveMessage(LobbyChat_Channel, nullptr, nullptr, line.c_str(), 0, false);
}

// "$5598" speaks the line as the system.
void FEChatScreen::ShowError(const char* reason)
{
    // Errors go to the selected channel; with no channel open they are dropped.
    Channel* channel = SelectedChannel();
    if (channel == nullptr)
        return;
    const std::wstring system = ChatLocalised("$5598");
    const std::wstring text = ChatLocalised(reason);
    channel->panel->ReceiveMessage(LobbyChat_Channel, system.c_str(), nullptr, text.c_str(), 0, false);
}

void FEChatScreen::ReceiveChat(LobbyChatType type, unsigned long long channel, unsigned long long sender, const wchar_t* from,
                               const wchar_t* text, bool toSecondList)
{
    s_lastChatFrom = from != nullptr ? from : L"";
    s_lastChatText = text != nullptr ? text : L"";
    if (FEChatScreen* screen = Find())
        screen->ReceiveMessage(type, channel, sender, from, text, toSecondList);
}

// A player may be known by the setup's id or by the platform's, so both are compared. 0 is ruled
// out first, because LocalSetupId gives 0 when there is no such setup and would otherwise match an
// unset id.
bool FEChatScreen::IsLocalPlayer(unsigned long long id) { return id != 0 && (id == LocalSetupId() || id == LocalPlatformId()); }

std::wstring FEChatScreen::OtherPartyName(unsigned long long id)
{
    // A setup without the platform names its own players, and its answer is returned even when
    // empty. Otherwise the platform's persona name is converted to wide text.
    if (GameSetup* setup = ChatNonPlatformSetup())
        return setup->GetPlayerName(id);
    if (const char* persona = NetworkFuncs::GetFriendPersonaName(CSteamID(id)))
        return NetworkFuncs::StringSteamToQV2(persona);
    return std::wstring();
}

bool FEChatScreen::ConcernsLocalPlayer(const WireLine& line, unsigned long long sender)
{
    // Private lines are sent to the whole channel like public ones. Their target and their sender
    // keep them; anyone else who receives one drops it by this test.
    return !line.isPrivate || IsLocalPlayer(line.target) || IsLocalPlayer(sender);
}

// Reads the fields that SendChat writes. In an invitation whose fields are "i42:77", target
// becomes 42 and gameLobby 77, and pos ends at 6, where the marker has to start. A field that
// cannot be read makes the result false, but the rest of out is still filled in.
bool FEChatScreen::ReadWireLine(LobbyChatType type, unsigned long long sender, const wchar_t* text, WireLine& out)
{
    out = WireLine();
    out.type = type;
    const std::wstring line = text != nullptr ? text : L"";
    const bool fromLocal = IsLocalPlayer(sender);
    // The prefix: letters naming the kind of line, each with its fields, up to the first "/".
    bool malformed = false;
    size_t pos = 0;
    if (!line.empty() && line[0] != L'/') {
        while (pos < line.size() && line[pos] != L'/') {
            const wchar_t letter = line[pos];
            if (letter == L'i') {
                ++pos;
                // The same wire line is an invitation to those who receive it and an echo to the
                // one who sent it.
                out.type = fromLocal ? LobbyChat_InviteEcho : LobbyChat_Invite;
                out.isPrivate = true;
                malformed |= !ChatReadId(line, pos, out.target);
                if (pos < line.size() && line[pos] == L':')
                    ++pos;
                malformed |= !ChatReadId(line, pos, out.gameLobby);
                if (pos < line.size() && line[pos] == L':')
                    ++pos;
            } else if (letter == L'r' || letter == L'w') {
                ++pos;
                out.whisperOrReply = true;
                const bool reply = letter == L'r';
                out.type = fromLocal ? (reply ? LobbyChat_ReplyEcho : LobbyChat_WhisperEcho) : (reply ? LobbyChat_Reply : LobbyChat_Whisper);
                out.isPrivate = true;
                malformed |= !ChatReadId(line, pos, out.target);
                if (pos < line.size() && line[pos] == L':')
                    ++pos;
            } else {
                // Any other letter ends the prefix. As the first character it leaves the line
                // public, with the type that was passed in.
                break;
            }
        }
    }
    // The message follows the first marker; a private line without one right after its fields
    // is malformed.
    const size_t marker = line.find(c_hiddenTextToken);
    if (out.isPrivate && marker != pos)
        malformed = true;
    // The message starts two characters behind the start of the marker, so this number has to
    // equal the length of c_hiddenTextToken. A public line without a marker is taken whole.
    out.message = (marker != std::wstring::npos ? line.substr(marker + 2) : line).substr(0, kMaxLine);
    return !malformed;
}

void FEChatScreen::ReceiveMessage(LobbyChatType type, unsigned long long channelId, unsigned long long sender,
                                  const wchar_t* senderName, const wchar_t* text, bool toSecondList)
{
    Channel* channel = FindChannel(channelId);
    if (channel == nullptr)
        return;
    // 1. The line's kind, its other party and its message, read from the wire.
    WireLine wire;
    const bool wellFormed = ReadWireLine(type, sender, text, wire);
    if (wire.whisperOrReply)
        if (UISoundManager* sounds = UISoundManager::Instance())
            sounds->PlaySoundA("SFX_Privatechatmessagereceived");
    if (!wellFormed)
        return;
    type = wire.type;
    const unsigned long long target = wire.target, gameLobby = wire.gameLobby;
    const std::wstring& message = wire.message;
    // 2. Muted senders are not heard.
    for (unsigned long long muted : m_muteList)
        if (muted == sender && sender != 0)
            return;
    // 3. The other party's name.
    std::wstring other = OtherPartyName(target);
    // Without a name from the setup or the platform the channel's own player list is asked. If
    // that fails too, the name stays empty and the line is still shown.
    if (other.empty())
        if (const wchar_t* listed = channel->panel->GetLobbyPlayerName(target))
            other = listed;
    // 4. A private line concerns only its target and its sender.
    if (!ConcernsLocalPlayer(wire, sender))
        return;
    // 5. Shown.
    if (channel->page != nullptr && !channel->page->GetVisible() && channel->page->m_tabButton != nullptr)
        channel->page->m_tabButton->StartFlash(5);
    // This sender becomes the target of the next /r, which RecogniseCommand and
    // CompleteCommandWord read from here. Echoes are left out, since their sender is the local
    // player.
    if (type == LobbyChat_Whisper || type == LobbyChat_Reply || type == LobbyChat_Invite)
        m_lastCorrespondent = sender;
    dbTracefAux("FEChatScreen: line of type %d from %ls shown in channel %llu: %ls", static_cast<int>(type),
                senderName != nullptr ? senderName : L"", channelId, message.c_str());
    channel->panel->ReceiveMessage(type, senderName != nullptr ? senderName : L"", other.c_str(), message.c_str(), gameLobby,
                                   toSecondList);
    // 6. An invitation to the local player is offered by the platform.
    if (type == LobbyChat_Invite && IsLocalPlayer(target)) {
        // Large enough: the fixed text has 15 characters and a 64-bit number at most 20 digits,
        // which makes 36 with the terminator.
        char connect[51];
        std::snprintf(connect, sizeof connect, "+connect_lobby %llu", gameLobby);
        NetworkFuncs::InviteUserToGame(CSteamID(LocalPlatformId()), connect);
    }
}

// ---- sending ----

void FEChatScreen::SetTargetId(unsigned long long id)
{
    // The id is kept on the input's custom data as well, so the target has to be changed through
    // this method and not by writing m_targetId.
    m_targetId = id;
    if (m_input != nullptr)
        m_input->m_customData = id;
}

void FEChatScreen::RaiseCommandEvent(const std::wstring& message) const
{
    // Reads m_command and m_targetId as they stand, so SendChat calls it before ClearChatText
    // resets both. The away command has no target and reports 0.
    GameSetup* setup = ChatNonPlatformSetup();
    const unsigned long long sender = setup != nullptr ? setup->GetLocalPlayerID() : LocalPlatformId();
    const std::wstring name = ChatCommandName(m_command);
    GorvathRaiseEvent("chat_command",
                      {GorvathField{GorvathField::Text, "chat_command", Localizer::LocString2String(name.c_str()), 0},
                       GorvathField{GorvathField::Id64, "chat_senderid", std::string(), sender},
                       GorvathField{GorvathField::Id64, "chat_targetid", std::string(), m_command == CCT_Away ? 0ull : m_targetId},
                       GorvathField{GorvathField::Text, "chat_text", NetworkFuncs::StringQV2ToSteam(message.c_str()), 0}});
}

void FEChatScreen::SendWire(unsigned long long channel, const std::wstring& wire)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* setup = screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(GameSetup::NAME, false)) : nullptr;
    // Two routes: a setup without the platform sends the line itself, and in all other cases it
    // goes through the lobby. Without a lobby the line is dropped.
    if (setup == nullptr || setup->IsSteamSession()) {
        if (Lobby* lobby = ApplicationLobby())
            lobby->ChatSendMessage(channel, wire.c_str());
    } else {
        setup->SendChatMessage(channel, wire.c_str());
    }
}

// Carries out the typed line and clears it on each way out, errors included. Public text,
// whispers, replies and invitations build a wire line; mute, unmute and away act locally, leave
// wire empty and send nothing to the channel. A case that fails returns early, so no chat_command
// event is raised for it.
void FEChatScreen::SendChat(unsigned long long channelId)
{
    ShowHelpMenu(false);
    if (m_segments.empty()) {
        ClearChatText();
        return;
    }
    Channel* channel = FindChannel(channelId);
    // message holds what follows the last fixed segment. line, built next, holds the full display
    // and is needed to notice an empty line or a leading slash.
    std::wstring message;
    AddChatTextToMessage(message);
    std::wstring line;
    for (const ChatSubStrInfo& segment : m_segments)
        line += segment.Displayed();
    if (line.empty()) {
        ClearChatText();
        return;
    }
    std::wstring wire;
    const ChatCommandType command = m_command;
    switch (command) {
    case CCT_None:
        // A slash whose word matched no command, as in "/x hello", is reported to the player
        // instead of being sent as chat.
        if (line[0] == L'/') {
            AddSystemLine(channel, LocalisedFormat(F_InvalidCommand, L""));
            ClearChatText();
            return;
        }
        // The marker goes in front even though there is no prefix. Without it a message such as
        // "we won" would be read as a whisper because of its first letter.
        wire = std::wstring(c_hiddenTextToken) + message;
        break;
    case CCT_Whisper:
    case CCT_Reply: {
        if (m_targetId == 0) {
            ShowError(command == CCT_Whisper ? "$4067" : "$4089");
            ClearChatText();
            return;
        }
        // Target 42 and message "hi" give "w42", the marker and "hi". ReadWireLine needs the
        // marker directly behind the digits.
        wire = (command == CCT_Whisper ? L"w" : L"r") + std::to_wstring(m_targetId) + c_hiddenTextToken + message;
        // A line to a player who is away is still sent; the sender just gets a notice beside it.
        if (channel != nullptr && (channel->panel->GetLobbyPlayerStatus(m_targetId) & kChatStatusAway) != 0) {
            const wchar_t* name = channel->panel->GetLobbyPlayerName(m_targetId);
            AddSystemLine(channel, LocalisedFormat(F_PlayerIsAFK, name != nullptr ? name : L""));
        }
        break;
    }
    case CCT_Invite: {
        Channel* game = nullptr;
        // The loop does not stop at a match, so with several game lobbies open the one joined last
        // is used.
        for (const auto& open : m_channels)
            if (open->type == 1)
                game = open.get();
        if (game == nullptr || game->id == 0) {
            ShowError("$4066");
            ClearChatText();
            return;
        }
        if (m_targetId == 0) {
            ShowError("$4068");
            ClearChatText();
            return;
        }
        wire = L"i" + std::to_wstring(m_targetId) + L":" + std::to_wstring(game->id) + c_hiddenTextToken + message;
        if (channel != nullptr && (channel->panel->GetLobbyPlayerStatus(m_targetId) & kChatStatusAway) != 0) {
            const wchar_t* name = channel->panel->GetLobbyPlayerName(m_targetId);
            AddSystemLine(channel, LocalisedFormat(F_PlayerIsAFK, name != nullptr ? name : L""));
        }
        break;
    }
    case CCT_Mute:
    case CCT_Unmute:
        // Reports a missing player itself, so target 0 needs no test here.
        HandleMute(m_targetId, command == CCT_Mute);
        break;
    case CCT_Away: {
        ChangePlayerStatus(kChatStatusAway, ChatUI::PlayerStatus_Toggle);
        Lobby* lobby = ApplicationLobby();
        // Read again after the toggle, so that the line reports the resulting state. Without a
        // lobby it reads as not away.
        const bool away = lobby != nullptr && (lobby->PlayerGetStatus() & kChatStatusAway) != 0;
        AddSystemLine(channel, LocalisedFormat(away ? F_YouAreNowAFK : F_YouAreNoLongerAFK, L""));
        break;
    }
    }
    if (command != CCT_None)
        RaiseCommandEvent(message);
    if (!wire.empty())
        SendWire(channelId, wire);
    ClearChatText();
}

// Keeps two records in step: m_muteList, by which ReceiveMessage drops lines, and the muted bit in
// the panel's local status, by which the player menu chooses its item. Muting twice adds neither a
// second list entry nor a second line.
void FEChatScreen::HandleMute(unsigned long long player, bool mute)
{
    Channel* channel = SelectedChannel();
    if (player == 0) {
        AddSystemLine(channel, LocalisedFormat(F_ErrorMuteInvalidID, L""));
        return;
    }
    const wchar_t* listed = channel != nullptr ? channel->panel->GetLobbyPlayerName(player) : nullptr;
    const std::wstring name = listed != nullptr ? listed : L"";
    auto it = m_muteList.begin();
    while (it != m_muteList.end() && *it != player)
        ++it;
    if (mute && it == m_muteList.end()) {
        m_muteList.push_back(player);
        AddSystemLine(channel, LocalisedFormat(F_PlayerMuted, name.c_str()));
    } else if (!mute && it != m_muteList.end()) {
        m_muteList.erase(it);
        AddSystemLine(channel, LocalisedFormat(F_PlayerUnmuted, name.c_str()));
    }
    if (channel != nullptr) {
        const unsigned int local = channel->panel->GetPlayerLocalStatus(player);
        // Changes the muted bit alone and keeps the other bits of the player's local status.
        channel->panel->SetPlayerLocalStatus(player, mute ? (local | kChatLocalMuted) : (local & ~kChatLocalMuted));
    }
}

// ---- the chat line editor ----

int FEChatScreen::CursorSegment() const
{
    // A segment whose cursor is -1 does not hold the cursor. A result of -1 means that no segment
    // does, and callers have to test for it.
    for (size_t i = m_segments.size(); i-- > 0;)
        if (m_segments[i].cursor >= 0)
            return static_cast<int>(i);
    return -1;
}

void FEChatScreen::ClearCursors()
{
    for (ChatSubStrInfo& segment : m_segments)
        segment.cursor = -1;
}

void FEChatScreen::SetCursor(size_t segment, int offset)
{
    // All cursors are cleared first, so at most one segment holds it. A segment index past the end
    // leaves none, and an offset outside the segment is moved to the nearer end.
    ClearCursors();
    if (segment >= m_segments.size())
        return;
    const int length = static_cast<int>(m_segments[segment].typed.size());
    m_segments[segment].cursor = offset < 0 ? 0 : (offset > length ? length : offset);
}

int FEChatScreen::LastFixedSegment() const
{
    // Everything up to this segment is closed. PlaceCursorAt and AddChatTextToMessage begin at the
    // result plus one, so -1 makes them begin at segment 0.
    for (size_t i = m_segments.size(); i-- > 0;)
        if (m_segments[i].fixed)
            return static_cast<int>(i);
    return -1;
}

// Puts the cursor at `position` of the typed line, never inside or before a fixed segment and never
// inside a completed tag, command word, confirmed name or separator (moved to its far side in the
// direction of movement, to its end when there is none).
void FEChatScreen::PlaceCursorAt(int position, int direction)
{
    if (m_segments.empty())
        return;
    const int lastFixed = LastFixedSegment();
    // starts[i] is the offset of segment i in the typed line, and the last entry is the line's
    // length: lengths 2, 8 and 3 give 0, 2, 10 and 13.
    std::vector<int> starts(m_segments.size() + 1, 0);
    for (size_t i = 0; i < m_segments.size(); ++i)
        starts[i + 1] = starts[i] + static_cast<int>(m_segments[i].typed.size());
    const int low = starts[static_cast<size_t>(lastFixed + 1)];
    const int high = starts.back();
    int p = position < low ? low : (position > high ? high : position);
    // With those lengths, and the second segment a completed tag, position 3 moving right becomes
    // 10 and position 9 moving left becomes 2.
    for (size_t i = static_cast<size_t>(lastFixed + 1); i < m_segments.size(); ++i)
        if (!ChatEditable(m_segments[i].kind) && p > starts[i] && p < starts[i + 1])
            p = direction < 0 ? starts[i] : starts[i + 1];
    // At a border the segment before takes the cursor when it can be edited, else the one after.
    int chosen = -1, fallback = -1;
    // A border position lies in two segments: 2 is both the end of the first and the start of the
    // second. The first editable one wins; a segment that cannot be edited is kept as fallback, so
    // the cursor still has a place when nothing else fits.
    for (size_t i = static_cast<size_t>(lastFixed + 1); i < m_segments.size(); ++i) {
        if (p < starts[i] || p > starts[i + 1])
            continue;
        if (ChatEditable(m_segments[i].kind)) {
            chosen = static_cast<int>(i);
            break;
        }
        if (fallback < 0)
            fallback = static_cast<int>(i);
    }
    if (chosen < 0)
        chosen = fallback;
    if (chosen < 0)
        return;
    SetCursor(static_cast<size_t>(chosen), p - starts[static_cast<size_t>(chosen)]);
}

void FEChatScreen::UpdateCursorPosition(int delta, bool absolute)
{
    int current = 0;
    const int at = CursorSegment();
    for (int i = 0; i < at; ++i)
        current += static_cast<int>(m_segments[static_cast<size_t>(i)].typed.size());
    if (at >= 0)
        current += m_segments[static_cast<size_t>(at)].cursor;
    // delta is a step from the present place or, when absolute, the place itself. The direction
    // passed on tells PlaceCursorAt on which side to leave a tag, so a single step into a tag
    // crosses the whole of it.
    int target = absolute ? delta : current + delta;
    if (target < 0)
        target = 0;
    PlaceCursorAt(target, target < current ? -1 : 1);
    DisplayChatTextLine();
}

void FEChatScreen::ProcessHomeKey()
{
    // PlaceCursorAt raises 0 to the first position behind the last fixed segment, so Home stops at
    // the start of the message and not before a confirmed name.
    PlaceCursorAt(0, 1);
    DisplayChatTextLine();
}

void FEChatScreen::ProcessEndKey()
{
    // A number far past the end, which PlaceCursorAt lowers to the line's length.
    PlaceCursorAt(1 << 30, 1);
    DisplayChatTextLine();
}

void FEChatScreen::ProcessEscapeKey()
{
    ClearChatText();
    ShowHelpMenu(false);
}

void FEChatScreen::RecogniseCommand(ChatSubStrInfo& word)
{
    const std::wstring& w = word.typed;
    const struct {
        const wchar_t* letter;
        const wchar_t* whole;
        ChatCommandType command;
    } commands[] = {
        {L"/w", L"/whisper", CCT_Whisper}, {L"/r", L"/reply", CCT_Reply}, {L"/i", L"/invite", CCT_Invite},
        {L"/m", L"/mute", CCT_Mute},       {L"/u", L"/unmute", CCT_Unmute}, {L"/a", L"/afk", CCT_Away},
    };
    // The whole word has to match, case included, and each typed character starts afresh: "/w"
    // selects Whisper, "/wh" selects nothing and "/whisper" selects it again.
    m_command = CCT_None;
    for (const auto& c : commands)
        if (w == c.letter || w == c.whole) {
            m_command = c.command;
            break;
        }
    // A reply has its target at once: the sender of the last private line, or 0 when there is
    // none.
    if (m_command == CCT_Reply)
        SetTargetId(m_lastCorrespondent);
}

// Runs when a space has been typed into the command word. It turns "/w " into a command "/w", a
// separator " ", the default colour and an empty name that holds the cursor, so that the next
// characters choose a player.
void FEChatScreen::CompleteCommandWord(size_t index)
{
    ChatSubStrInfo& word = m_segments[index];
    // An unknown word becomes plain text and keeps its space. SendChat later reports it because of
    // the leading slash.
    if (m_command == CCT_None) {
        word.kind = ChatSubStrInfo::K_Text;
        ShowHelpMenu(false);
        return;
    }
    // The space just typed stands before the cursor. It leaves the word, because the separator
    // segment carries it from here on.
    const int space = word.cursor - 1;
    if (space >= 0 && static_cast<size_t>(space) < word.typed.size())
        word.typed.erase(static_cast<size_t>(space), 1);
    word.kind = ChatSubStrInfo::K_Command;
    word.cursor = -1;
    ChatSubStrInfo separator;
    separator.typed = L" ";
    separator.kind = ChatSubStrInfo::K_Separator;
    // After /r the front of the line is closed, so Backspace cannot turn the command back into a
    // word being typed.
    separator.fixed = m_command == CCT_Reply;
    // word must not be used from here on, since adding segments can move the storage it refers to.
    m_segments.push_back(separator);
    m_separatorIndex = static_cast<int>(m_segments.size()) - 1;
    // The away command takes no player, so plain text follows instead of a name.
    if (m_command == CCT_Away) {
        ChatSubStrInfo text;
        text.kind = ChatSubStrInfo::K_Text;
        text.cursor = 0;
        m_segments.push_back(text);
        return;
    }
    ChatSubStrInfo colour;
    colour.typed = c_defaultChatColor;
    colour.kind = ChatSubStrInfo::K_Colour;
    m_segments.push_back(colour);
    ChatSubStrInfo name;
    name.kind = ChatSubStrInfo::K_Name;
    name.cursor = 0;
    m_segments.push_back(name);
    // A known correspondent is proposed and confirmed in one go, so after "/r " the player goes
    // straight on to the message. If the selected channel does not list that player, the name
    // stays open for typing.
    if (m_command == CCT_Reply && m_lastCorrespondent != 0) {
        ChatUI* panel = SelectedPanel();
        const wchar_t* known = panel != nullptr ? panel->GetLobbyPlayerName(m_lastCorrespondent) : nullptr;
        if (known != nullptr) {
            SetAutoCompleteMemberName(known);
            SetTargetId(m_lastCorrespondent);
            FinishAutoComplete();
        }
    }
}

void FEChatScreen::StartTag(size_t index)
{
    ChatSubStrInfo& current = m_segments[index];
    // An empty segment is itself turned into the tag, which avoids leaving an empty one in front
    // of it.
    if (current.typed.empty() && (current.kind == ChatSubStrInfo::K_New || current.kind == ChatSubStrInfo::K_Text)) {
        current.typed = L"<";
        current.kind = ChatSubStrInfo::K_TagTyping;
        current.cursor = 1;
        return;
    }
    // The text after the cursor moves behind the new tag.
    const size_t cut = static_cast<size_t>(current.cursor);
    ChatSubStrInfo tail;
    tail.typed = current.typed.substr(cut);
    tail.kind = ChatSubStrInfo::K_Text;
    // With "hello" and the cursor at 2, typing "<" leaves the segments "he", "<" and "llo", with
    // the cursor behind the "<".
    current.typed.erase(cut);
    current.cursor = -1;
    ChatSubStrInfo tag;
    tag.typed = L"<";
    tag.kind = ChatSubStrInfo::K_TagTyping;
    tag.cursor = 1;
    m_segments.insert(m_segments.begin() + static_cast<long>(index) + 1, tag);
    if (!tail.typed.empty())
        m_segments.insert(m_segments.begin() + static_cast<long>(index) + 2, tail);
    // The separator's index counts segments, so it moves on by the number inserted before it: one
    // for the tag alone, two with the tail.
    if (m_separatorIndex > static_cast<int>(index))
        m_separatorIndex += tail.typed.empty() ? 1 : 2;
}

// Runs when ">" is typed and decides what the tag is. It counts as a colour or a style only if the
// reader accepts its full length; otherwise it turns into text and keeps the cursor.
void FEChatScreen::EndTag(size_t index)
{
    ChatSubStrInfo& tag = m_segments[index];
    // The readers keep the colour and style in force while drawing: asking them must not change it.
    const vector4 lastColour = FontSystem::s_lastColour;
    vector4 colour;
    Typeface* typeface = nullptr;
    const int colourLength = FontSystem::parseColour(tag.typed.c_str(), colour);
    FontSystem::s_lastColour = lastColour;
    int kind = ChatSubStrInfo::K_Text;
    if (colourLength > 0 && static_cast<size_t>(colourLength) == tag.typed.size())
        kind = ChatSubStrInfo::K_Colour;
    else if (FontSystem* fonts = FontSystem::instance()) {
        const int styleLength = fonts->parseStyle(tag.typed.c_str(), &typeface);
        if (styleLength > 0 && static_cast<size_t>(styleLength) == tag.typed.size())
            kind = ChatSubStrInfo::K_Style;
    }
    tag.kind = kind;
    if (kind == ChatSubStrInfo::K_Text)
        return;
    tag.cursor = -1;
    // An accepted tag is closed to typing, so an empty text segment behind it takes the cursor.
    ChatSubStrInfo text;
    text.kind = ChatSubStrInfo::K_Text;
    text.cursor = 0;
    m_segments.insert(m_segments.begin() + static_cast<long>(index) + 1, text);
    if (m_separatorIndex > static_cast<int>(index))
        ++m_separatorIndex;
}

// Puts one character into the segment that holds the cursor; that segment's kind decides what
// follows, such as matching a command, proposing a name or ending a tag. Once the typed parts
// together reach kMaxLine, further characters are ignored.
void FEChatScreen::InsertCharacter(wchar_t character)
{
    size_t total = 0;
    for (const ChatSubStrInfo& segment : m_segments)
        total += segment.typed.size();
    if (total >= kMaxLine)
        return;
    if (m_segments.empty()) {
        ChatSubStrInfo first;
        first.cursor = 0;
        m_segments.push_back(first);
    }
    int at = CursorSegment();
    // No segment holds the cursor, so typing goes on at the end of the line.
    if (at < 0) {
        PlaceCursorAt(1 << 30, 1);
        at = CursorSegment();
        if (at < 0)
            return;
    }
    // Nothing is typed into a completed part: a plain segment at that side takes the character.
    if (!ChatEditable(m_segments[static_cast<size_t>(at)].kind)) {
        // The new segment goes in front only when the cursor stands at the start of a part that
        // lies behind the last fixed one. Otherwise it goes behind, so nothing typed can get in
        // front of a fixed part.
        const bool before = m_segments[static_cast<size_t>(at)].cursor == 0 && at > LastFixedSegment();
        const size_t where = before ? static_cast<size_t>(at) : static_cast<size_t>(at) + 1;
        ChatSubStrInfo text;
        text.kind = ChatSubStrInfo::K_Text;
        m_segments.insert(m_segments.begin() + static_cast<long>(where), text);
        if (m_separatorIndex >= static_cast<int>(where))
            ++m_separatorIndex;
        SetCursor(where, 0);
        at = static_cast<int>(where);
    }
    const size_t index = static_cast<size_t>(at);
    // Taken after the insertion above, which can move the segments. The cases below that may add
    // or remove segments do not use this reference afterwards.
    ChatSubStrInfo& segment = m_segments[index];
    const auto insert = [&segment, character] {
        segment.typed.insert(static_cast<size_t>(segment.cursor), 1, character);
        ++segment.cursor;
    };
    // A slash opens a command only as the first character of an empty line; anywhere else it is an
    // ordinary character.
    if (character == L'/' && m_segments.size() == 1 && segment.typed.empty()) {
        insert();
        segment.kind = ChatSubStrInfo::K_CommandTyping;
        ShowHelpMenu(true);
        return;
    }
    switch (segment.kind) {
    case ChatSubStrInfo::K_CommandTyping:
        insert();
        // A cursor at 1 means that the character went in front of the word, and no command is
        // looked for.
        if (segment.cursor <= 1)
            return;
        // The space ends the word. RecogniseCommand is not run for it, so m_command still holds
        // the match for the word without the space.
        if (character == L' ')
            CompleteCommandWord(index);
        else
            RecogniseCommand(segment);
        return;
    case ChatSubStrInfo::K_Name:
        // A space in the name part can mean three things. Before any letter it widens the
        // separator, behind a name that equals the proposed player's it confirms the name, and
        // otherwise it is part of the name, since names may contain spaces.
        if (character == L' ') {
            if (segment.typed.empty() && m_separatorIndex >= 0 && static_cast<size_t>(m_separatorIndex) < m_segments.size()) {
                m_segments[static_cast<size_t>(m_separatorIndex)].typed.push_back(L' ');
                return;
            }
            if (!segment.typed.empty() && AutoCompletePlayerName(segment)) {
                FinishAutoComplete();
                return;
            }
        }
        insert();
        AutoCompletePlayerName(m_segments[index]);
        return;
    case ChatSubStrInfo::K_TagTyping:
        // Until ">" arrives everything typed belongs to the tag, spaces and slashes included.
        insert();
        if (character == L'>')
            EndTag(index);
        return;
    default:
        if (character == L'<') {
            StartTag(index);
            return;
        }
        insert();
        segment.kind = ChatSubStrInfo::K_Text;
        return;
    }
}

void FEChatScreen::ProcessChatText(wchar_t character)
{
    // The deleting keys pass 0 to have the line matched and drawn again. OnChatCharTyped filters 0
    // out, so typing cannot take that path.
    if (character != 0) {
        InsertCharacter(character);
    } else {
        // Recognition again without a character: the command word being typed and the name.
        if (m_segments.empty())
            m_command = CCT_None;
        else if (m_segments.front().kind == ChatSubStrInfo::K_CommandTyping)
            RecogniseCommand(m_segments.front());
        const int at = CursorSegment();
        if (at >= 0 && m_segments[static_cast<size_t>(at)].kind == ChatSubStrInfo::K_Name)
            AutoCompletePlayerName(m_segments[static_cast<size_t>(at)]);
    }
    DisplayChatTextLine();
}

// Erases the segment and keeps m_separatorIndex on the same separator, or at -1 once that is gone.
// A cursor it held goes to the end of the segment before, unless that one is fixed or missing, and
// else to the start of the segment that moved into its place.
void FEChatScreen::RemoveEmptySegment(size_t index)
{
    if (index >= m_segments.size())
        return;
    const bool hadCursor = m_segments[index].cursor >= 0;
    m_segments.erase(m_segments.begin() + static_cast<long>(index));
    if (m_separatorIndex == static_cast<int>(index))
        m_separatorIndex = -1;
    else if (m_separatorIndex > static_cast<int>(index))
        --m_separatorIndex;
    if (!hadCursor)
        return;
    if (index > 0 && static_cast<int>(index) - 1 > LastFixedSegment())
        SetCursor(index - 1, static_cast<int>(m_segments[index - 1].typed.size()));
    else if (index < m_segments.size())
        SetCursor(index, 0);
}

// Deletes one character beside the cursor (before it for Backspace): a completed tag goes as a
// whole, nothing fixed is touched, an emptied segment is removed.
void FEChatScreen::DeleteAt(bool before)
{
    int at = CursorSegment();
    if (at < 0)
        return;
    const int lastFixed = LastFixedSegment();
    size_t index = static_cast<size_t>(at);
    ChatSubStrInfo* segment = &m_segments[index];
    int offset = segment->cursor;
    if (before) {
        if (segment->kind == ChatSubStrInfo::K_Name && offset == 0) {
            // Out of the name: the name, its colour and the separator's space go back to the command.
            size_t first = index;
            if (first > 0 && m_segments[first - 1].kind == ChatSubStrInfo::K_Colour && static_cast<int>(first) - 1 > lastFixed)
                --first;
            // For "/w", one space and an empty name, this removes colour and name. The steps below
            // then take the separator's space and the empty separator, and reopen "/w" for typing
            // with the cursor at its end.
            m_segments.erase(m_segments.begin() + static_cast<long>(first), m_segments.begin() + static_cast<long>(index) + 1);
            // The target came from the name and goes with it.
            SetTargetId(0);
            if (first == 0)
                return;
            const size_t previous = first - 1;
            // A fixed separator, as after /r, keeps its space, and the cursor rests behind it.
            if (static_cast<int>(previous) <= lastFixed || m_segments[previous].fixed) {
                SetCursor(previous, static_cast<int>(m_segments[previous].typed.size()));
                return;
            }
            // Spaces go one at a time: a separator of two keeps one, with the cursor behind it.
            m_segments[previous].typed.pop_back();
            if (!m_segments[previous].typed.empty()) {
                SetCursor(previous, static_cast<int>(m_segments[previous].typed.size()));
                return;
            }
            m_segments.erase(m_segments.begin() + static_cast<long>(previous));
            m_separatorIndex = -1;
            if (previous > 0) {
                ChatSubStrInfo& word = m_segments[previous - 1];
                // Open for typing again, so that ProcessChatText(0), called by
                // ProcessBackspaceKey, matches the word anew.
                if (word.kind == ChatSubStrInfo::K_Command)
                    word.kind = ChatSubStrInfo::K_CommandTyping;
                SetCursor(previous - 1, static_cast<int>(word.typed.size()));
            }
            return;
        }
        // At the start of a segment the key acts on the one before: a completed tag goes whole
        // with the cursor staying where it is, and in other segments the cursor first moves to the
        // end. Fixed segments stop it.
        if (offset == 0) {
            if (static_cast<int>(index) - 1 <= lastFixed)
                return;
            --index;
            if (ChatCompletedTag(m_segments[index].kind)) {
                m_segments.erase(m_segments.begin() + static_cast<long>(index));
                if (m_separatorIndex > static_cast<int>(index))
                    --m_separatorIndex;
                return;
            }
            SetCursor(index, static_cast<int>(m_segments[index].typed.size()));
            segment = &m_segments[index];
            offset = segment->cursor;
        }
        if (offset == 0)
            return;
    } else if (offset >= static_cast<int>(segment->typed.size())) {
        // Delete at the end of a segment acts on the start of the next one, and at the end of the
        // line it has nothing to do.
        if (index + 1 >= m_segments.size())
            return;
        ++index;
        if (ChatCompletedTag(m_segments[index].kind)) {
            m_segments.erase(m_segments.begin() + static_cast<long>(index));
            if (m_separatorIndex > static_cast<int>(index))
                --m_separatorIndex;
            return;
        }
        if (m_segments[index].typed.empty())
            return;
        SetCursor(index, 0);
        segment = &m_segments[index];
        offset = 0;
    }
    if (ChatCompletedTag(segment->kind)) {
        // The tag goes as a whole; the cursor stays where the tag began.
        int start = 0;
        for (size_t i = 0; i < index; ++i)
            start += static_cast<int>(m_segments[i].typed.size());
        m_segments.erase(m_segments.begin() + static_cast<long>(index));
        if (m_separatorIndex > static_cast<int>(index))
            --m_separatorIndex;
        PlaceCursorAt(start, -1);
        return;
    }
    // Backspace takes the character left of the cursor and Delete the one right of it: with the
    // cursor at 3 these are the indexes 2 and 3.
    const size_t erase = before ? static_cast<size_t>(offset - 1) : static_cast<size_t>(offset);
    if (erase >= segment->typed.size())
        return;
    segment->typed.erase(erase, 1);
    if (before)
        segment->cursor = offset - 1;
    // A command word that lost a character has to be matched again, so it goes back to being
    // typed.
    if (segment->kind == ChatSubStrInfo::K_Command)
        segment->kind = ChatSubStrInfo::K_CommandTyping;
    // A name segment stays even when it is empty, because the next typed name needs it.
    // AutoCompletePlayerName renews the proposal and the target, or clears both when nothing
    // matches.
    if (segment->kind == ChatSubStrInfo::K_Name) {
        AutoCompletePlayerName(*segment);
        return;
    }
    if (segment->typed.empty())
        RemoveEmptySegment(index);
}

void FEChatScreen::ProcessBackspaceKey()
{
    if (m_segments.empty()) {
        ShowHelpMenu(false);
        DisplayChatTextLine();
        return;
    }
    DeleteAt(true);
    // The help menu was opened by the slash at the front, so it closes when the first part is gone
    // or empty.
    if (m_segments.empty() || m_segments.front().typed.empty())
        ShowHelpMenu(false);
    if (m_segments.empty())
        m_command = CCT_None;
    // Matches the command word and the name again after the deletion, and draws the line.
    ProcessChatText(0);
}

void FEChatScreen::ProcessDeleteKey()
{
    if (m_segments.empty()) {
        DisplayChatTextLine();
        return;
    }
    DeleteAt(false);
    if (m_segments.empty())
        m_command = CCT_None;
    ProcessChatText(0);
}

void FEChatScreen::ProcessChatTextEdited()
{
    // m_lineLength is the length that DisplayChatTextLine wrote last. A text at least that long
    // needs nothing here, as typed characters arrive through OnChatCharTyped.
    if (m_input == nullptr || m_input->GetRealText().size() >= static_cast<size_t>(m_lineLength))
        return;
    // The input shortened its text itself: the line's last character goes the same way.
    for (size_t i = m_segments.size(); i-- > 0;) {
        ChatSubStrInfo& segment = m_segments[i];
        if (segment.typed.empty() || static_cast<int>(i) <= LastFixedSegment())
            continue;
        // A completed tag goes whole here too, as it does in DeleteAt; of other segments the last
        // character goes.
        if (ChatCompletedTag(segment.kind))
            segment.typed.clear();
        else
            segment.typed.pop_back();
        if (segment.cursor > static_cast<int>(segment.typed.size()))
            segment.cursor = static_cast<int>(segment.typed.size());
        break;
    }
    // Empty segments at the end are dropped, except a name, which still waits for its text. If one
    // of them held the cursor, it moves to the new end of the line.
    while (!m_segments.empty() && m_segments.back().typed.empty() && m_segments.back().kind != ChatSubStrInfo::K_Name) {
        const bool hadCursor = m_segments.back().cursor >= 0;
        m_segments.pop_back();
        if (hadCursor && !m_segments.empty())
            PlaceCursorAt(1 << 30, 1);
    }
    if (m_segments.empty())
        m_command = CCT_None;
    ProcessChatText(0);
}

// Proposes the player that the panel finds for the typed part and makes that player the target. If
// the panel finds "Bob" for "bo", that name is proposed but the result is false; for "bob" the
// result is true, which lets a space confirm the name. An empty or unmatched text clears proposal
// and target.
bool FEChatScreen::AutoCompletePlayerName(ChatSubStrInfo& segment)
{
    if (segment.kind != ChatSubStrInfo::K_Name)
        return false;
    if (segment.typed.empty()) {
        ClearAutoCompleteMemberName();
        SetTargetId(0);
        return false;
    }
    ChatUI* panel = SelectedPanel();
    unsigned long long id = 0;
    const wchar_t* name = panel != nullptr ? panel->FindPlayerFromPartialName(segment.typed.c_str(), id) : nullptr;
    if (name == nullptr) {
        ClearAutoCompleteMemberName();
        SetTargetId(0);
        return false;
    }
    // A copy, because the pointer comes from the panel, which is called again below.
    const std::wstring proposed = name;
    SetAutoCompleteMemberName(proposed.c_str());
    SetTargetId(id);
    panel->SelectPlayerID(id);
    return ChatSameIgnoringCase(segment.typed, proposed);
}

void FEChatScreen::SetAutoCompleteMemberName(const wchar_t* name)
{
    if (m_segments.empty() || m_segments.back().kind != ChatSubStrInfo::K_Name)
        return;
    // The proposal is kept in shown, apart from typed, so the player's own letters remain the
    // search text. The colour segment before the name tells whether there is a proposal.
    m_segments.back().shown = name != nullptr ? name : L"";
    if (m_segments.size() > 1 && m_segments[m_segments.size() - 2].kind == ChatSubStrInfo::K_Colour)
        m_segments[m_segments.size() - 2].typed = m_segments.back().shown.empty() ? c_defaultChatColor : c_autoCompleteColor;
}

void FEChatScreen::ClearAutoCompleteMemberName() { SetAutoCompleteMemberName(L""); }

void FEChatScreen::ClearAutoComplete()
{
    ClearAutoCompleteMemberName();
    SetTargetId(0);
}

const wchar_t* FEChatScreen::ColourFor(ChatCommandType command) const
{
    // Just private lines and invitations have a colour of their own for the confirmed name.
    if (command == CCT_Invite)
        return c_confirmedInviteColor;
    if (command == CCT_Whisper || command == CCT_Reply)
        return c_confirmedWhisperColor;
    return c_defaultChatColor;
}

// The separator after a confirmed name and the white that the message starts in.
void FEChatScreen::AppendNameSeparator()
{
    ChatSubStrInfo separator;
    // These two segments close the prefix. FinishAutoComplete marks the second as fixed, while
    // ConstructChatCommand adds a fixed space behind them.
    separator.typed = c_nameSeperator;
    separator.kind = ChatSubStrInfo::K_Separator;
    m_segments.push_back(separator);
    ChatSubStrInfo white;
    white.typed = c_defaultChatColor;
    white.kind = ChatSubStrInfo::K_Colour;
    m_segments.push_back(white);
}

// Confirms the name and rebuilds the line. With "/w", a space and "bo" typed and "Bob" proposed,
// the command and separator are erased and the line becomes colour, "Bob", name separator, default
// colour and an empty text with the cursor. m_command still remembers which command it was.
void FEChatScreen::FinishAutoComplete()
{
    if (m_segments.empty() || m_segments.back().kind != ChatSubStrInfo::K_Name)
        return;
    // The command word and its separator leave the front.
    while (!m_segments.empty() &&
           (m_segments.front().kind == ChatSubStrInfo::K_Command || m_segments.front().kind == ChatSubStrInfo::K_Separator))
        m_segments.erase(m_segments.begin());
    // The separator that this index pointed to has just been erased.
    m_separatorIndex = -1;
    ChatSubStrInfo& name = m_segments.back();
    const bool proposed = !name.shown.empty();
    // Confirming takes the proposed spelling, so "bo" becomes "Bob". Without a proposal the text
    // stays as typed, in the default colour.
    if (proposed)
        name.typed = name.shown;
    name.shown.clear();
    name.kind = ChatSubStrInfo::K_NameConfirmed;
    name.cursor = -1;
    if (m_segments.size() > 1 && m_segments[m_segments.size() - 2].kind == ChatSubStrInfo::K_Colour)
        m_segments[m_segments.size() - 2].typed = proposed ? ColourFor(m_command) : c_defaultChatColor;
    AppendNameSeparator();
    // Fixes the whole prefix: the cursor and the deleting keys stay behind it, and
    // AddChatTextToMessage starts there, so the name and its colours do not become part of the
    // message.
    m_segments.back().fixed = true;
    ChatSubStrInfo text;
    text.kind = ChatSubStrInfo::K_Text;
    text.cursor = 0;
    m_segments.push_back(text);
    ShowHelpMenu(false);
    // Mute and unmute need no message, so they are carried out as soon as the name is confirmed.
    // SendChat empties m_segments, so a caller must not use a segment reference after this method.
    if (m_command == CCT_Mute || m_command == CCT_Unmute) {
        Channel* channel = SelectedChannel();
        SendChat(channel != nullptr ? channel->id : 0);
    }
}

void FEChatScreen::GetNextPlayerMatch(bool previous)
{
    if (m_command != CCT_None && !m_segments.empty() && m_segments.back().kind == ChatSubStrInfo::K_Name) {
        ChatUI* panel = SelectedPanel();
        unsigned long long id = 0;
        // The search uses the typed letters and not the proposal, so pressing the key again keeps
        // the same search text. The target and the panel's selection follow the name that is
        // shown.
        const std::wstring typed = m_segments.back().typed;
        const wchar_t* name = nullptr;
        if (panel != nullptr)
            name = previous ? panel->FindPreviousPlayerFromPartialName(typed.c_str(), id)
                            : panel->FindNextPlayerFromPartialName(typed.c_str(), id);
        if (name != nullptr) {
            const std::wstring proposed = name;
            SetAutoCompleteMemberName(proposed.c_str());
            SetTargetId(id);
            panel->SelectPlayerID(id);
        }
    }
    DisplayChatTextLine();
}

void FEChatScreen::DisplayChatTextLine()
{
    std::wstring line;
    for (const ChatSubStrInfo& segment : m_segments)
        line += segment.Displayed();
    // The parts together can be longer than the typed text, for instance through a proposed name,
    // so the shown line is cut here as well.
    if (line.size() > kMaxLine)
        line.resize(kMaxLine);
    // The position counts typed characters: lengths 2 and 8 before the cursor's segment and an
    // offset of 1 within it give 11. The clamp below keeps it inside a line that was cut.
    int cursor = 0;
    const int at = CursorSegment();
    for (int i = 0; i < at; ++i)
        cursor += static_cast<int>(m_segments[static_cast<size_t>(i)].typed.size());
    if (at >= 0)
        cursor += m_segments[static_cast<size_t>(at)].cursor;
    if (cursor > static_cast<int>(line.size()))
        cursor = static_cast<int>(line.size());
    m_shownLine = line;
    m_lineLength = static_cast<int>(line.size());
    m_cursorPosition = cursor;
    if (m_input != nullptr) {
        m_input->SetText(line.c_str(), true);
        // Set after the text, since the position refers to the new line.
        m_input->SetCursorPosition(static_cast<unsigned int>(cursor));
    }
}

void FEChatScreen::ClearChatText()
{
    m_segments.clear();
    m_command = CCT_None;
    m_separatorIndex = -1;
    // Clears the id kept on the input as well.
    SetTargetId(0);
    m_cursorPosition = 0;
    m_lineLength = 0;
    m_shownLine.clear();
    if (m_input != nullptr) {
        // m_lineLength is already 0 here, so if the input reports this as an edit,
        // ProcessChatTextEdited finds nothing shortened and returns.
        m_input->ClearInput();
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->SetFocusElement(m_input);
    }
}

void FEChatScreen::AddChatTextToMessage(std::wstring& message) const
{
    // Leaves out the prefix of a confirmed name. Without a fixed segment the whole line is the
    // message.
    const int lastFixed = LastFixedSegment();
    for (size_t i = static_cast<size_t>(lastFixed + 1); i < m_segments.size(); ++i)
        message += m_segments[i].Displayed();
}

// Writes the line for a player picked from a menu, as if the name had been typed and confirmed:
// colour, name, name separator, default colour, one fixed space and an empty text that holds the
// cursor.
void FEChatScreen::ConstructChatCommand(ChatCommandType command, unsigned long long player)
{
    ChatUI* panel = SelectedPanel();
    const wchar_t* listed = panel != nullptr && player != 0 ? panel->GetLobbyPlayerName(player) : nullptr;
    // The player has to be listed in the selected channel. If not, the method returns before
    // ClearChatText, so a line being typed is kept.
    if (listed == nullptr) {
        if (command == CCT_Whisper)
            ShowError("$4067");
        else if (command == CCT_Reply)
            ShowError("$4089");
        else if (command == CCT_Invite)
            ShowError("$4068");
        return;
    }
    const std::wstring name = listed;
    ClearChatText();
    // The command, and the target further down, are set after ClearChatText, because that resets
    // both.
    m_command = command;
    ChatSubStrInfo colour;
    colour.typed = ColourFor(command);
    colour.kind = ChatSubStrInfo::K_Colour;
    m_segments.push_back(colour);
    ChatSubStrInfo confirmed;
    confirmed.typed = name;
    confirmed.kind = ChatSubStrInfo::K_NameConfirmed;
    m_segments.push_back(confirmed);
    SetTargetId(player);
    AppendNameSeparator();
    ChatSubStrInfo space;
    space.typed = L" ";
    space.kind = ChatSubStrInfo::K_Separator;
    // The last fixed segment, so the message starts directly behind this space.
    space.fixed = true;
    m_segments.push_back(space);
    ChatSubStrInfo text;
    text.kind = ChatSubStrInfo::K_Text;
    text.cursor = 0;
    m_segments.push_back(text);
    DisplayChatTextLine();
}

bool FEChatScreen::HelpMenuShown() const { return m_helpShown; }

void FEChatScreen::ShowHelpMenu(bool show)
{
    if (show == m_helpShown)
        return;
    // Recorded even when the layout has no help menu, so HelpMenuShown tells what was asked for.
    m_helpShown = show;
    if (m_helpMenu == nullptr)
        return;
    if (!show) {
        m_helpMenu->Hide(true);
        return;
    }
    // Just above the input: its left edge at the input's, its bottom at the input's top.
    ContextMenuEventArgs args;
    args.source = m_input;
    // An input top of 700 and an item frame 120 high put the menu at 580. Without an item frame
    // the height counts as 0, and the menu starts at the input's top.
    if (m_input != nullptr) {
        const Rect_i rect = m_input->CalcAbsoluteRectPixels();
        int height = 0;
        if (InterfaceElement* frame = m_helpMenu->ItemFrame())
            height = frame->CalcAbsoluteRectPixels().height;
        args.x = rect.x;
        args.y = rect.y - height;
    }
    m_helpMenu->Show(&args);
}

void FEChatScreen::HandleChatKey(int key, bool repeat)
{
    // Holding a key down repeats the two deleting keys and the sideways arrows; the others act
    // once per press.
    if (repeat && key != ChatKey_Back && key != ChatKey_Left && key != ChatKey_Right && key != ChatKey_Delete)
        return;
    switch (key) {
    case ChatKey_Back:
        ProcessBackspaceKey();
        break;
    case ChatKey_Tab:
        // Tab confirms the proposed name. Outside a name part FinishAutoComplete changes nothing,
        // and the line is just drawn again.
        FinishAutoComplete();
        DisplayChatTextLine();
        break;
    case ChatKey_Escape:
        ProcessEscapeKey();
        break;
    case ChatKey_End:
        ProcessEndKey();
        break;
    case ChatKey_Home:
        ProcessHomeKey();
        break;
    case ChatKey_Left:
        UpdateCursorPosition(-1, false);
        break;
    case ChatKey_Right:
        UpdateCursorPosition(1, false);
        break;
    case ChatKey_Up:
        GetNextPlayerMatch(true);
        break;
    case ChatKey_Down:
        GetNextPlayerMatch(false);
        break;
    case ChatKey_Delete:
        ProcessDeleteKey();
        break;
    default:
        break;
    }
}

// ---- element handlers ----

void FEChatScreen::OnSendClicked(InterfaceElement*)
{
    FEChatScreen* screen = Find();
    if (screen == nullptr)
        return;
    Channel* channel = screen->SelectedChannel();
    // With no channel to send to, the typed line is discarded.
    if (channel == nullptr) {
        screen->ClearChatText();
        return;
    }
    screen->SendChat(channel->id);
}

void FEChatScreen::OnChatCharTyped(InterfaceElement*, wchar_t character)
{
    if (FEChatScreen* screen = Find())
        if (character != 0)
            screen->ProcessChatText(character);
}

void FEChatScreen::OnChatTextEdited(InterfaceElement*)
{
    if (FEChatScreen* screen = Find())
        screen->ProcessChatTextEdited();
}

void FEChatScreen::OnChatTextKeyPressed(InterfaceElement*, int key, int)
{
    if (FEChatScreen* screen = Find())
        screen->HandleChatKey(key, false);
}

void FEChatScreen::OnChatTextKeyRepeat(InterfaceElement*, int key, int)
{
    if (FEChatScreen* screen = Find())
        screen->HandleChatKey(key, true);
}

void FEChatScreen::OnChatMouseCursorUpdate(InterfaceElement* element, int, int, unsigned int)
{
    FEChatScreen* screen = Find();
    auto* input = dynamic_cast<NewTextInput*>(element);
    if (screen == nullptr || input == nullptr)
        return;
    // The input has already moved its own cursor. The screen takes that position, moves it out of
    // fixed parts and completed tags, and writes the result back to the input.
    screen->UpdateCursorPosition(static_cast<int>(input->GetCursorPosition()), true);
}

void FEChatScreen::OnContextHelpItemClicked(InterfaceElement* item)
{
    FEChatScreen* screen = Find();
    auto* entry = dynamic_cast<ContextMenuItem*>(item);
    if (screen == nullptr || entry == nullptr)
        return;
    // Needed first, because a slash opens a command only in an empty line.
    screen->ClearChatText();
    // Typed as if by the player: the command is recognised and completed.
    for (wchar_t c : entry->GetText())
        screen->ProcessChatText(c);
    // The space completes the command word and brings up the part that follows it.
    screen->ProcessChatText(L' ');
    screen->ShowHelpMenu(false);
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->SetFocusElement(screen->m_input);
}

namespace {

// The player id of the row a player menu was opened on (0 for none).
unsigned long long ChatMenuPlayer(InterfaceElement* item)
{
    // Takes a menu item or the menu itself, since OnPlayerMenuOpening passes the menu. The root
    // menu's source element is where the menu was opened, and the walk up its parents ends at the
    // list row whose custom data holds the id.
    auto* entry = dynamic_cast<ContextMenuItem*>(item);
    ContextMenu* menu = entry != nullptr ? entry->m_menu : dynamic_cast<ContextMenu*>(item);
    if (menu != nullptr && menu->GetRootContextMenu() != nullptr)
        menu = menu->GetRootContextMenu();
    for (InterfaceElement* source = menu != nullptr ? menu->SourceElement() : nullptr; source != nullptr;
         source = source->GetParent())
        if (dynamic_cast<ListBoxItem*>(source) != nullptr)
            return source->m_customData;
    return 0;
}

// A player menu's item: the command line for the row's player, the chat window on top with its
// input focused; mute and unmute are carried out at once.
void ChatContextCommand(InterfaceElement* item, FEChatScreen::ChatCommandType command)
{
    FEChatScreen* screen = FEChatScreen::Find();
    if (screen == nullptr)
        return;
    // Comes first so that the line is complete when the chat window appears with its input
    // focused.
    screen->ConstructChatCommand(command, ChatMenuPlayer(item));
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        if (!screen->IsActive())
            screens->ActivateScreen(screen, ST_Add);
        screens->SetFocusElement(screen->Input());
    }
    if (command == FEChatScreen::CCT_Mute || command == FEChatScreen::CCT_Unmute)
        if (FEChatScreen::Channel* channel = screen->SelectedChannel())
            screen->SendChat(channel->id);
}

}  // namespace

void FEChatScreen::OnContextWhisperClicked(InterfaceElement* item) { ChatContextCommand(item, CCT_Whisper); }

void FEChatScreen::OnContextInviteClicked(InterfaceElement* item) { ChatContextCommand(item, CCT_Invite); }

void FEChatScreen::OnContextMuteClicked(InterfaceElement* item) { ChatContextCommand(item, CCT_Mute); }

void FEChatScreen::OnContextUnMuteClicked(InterfaceElement* item) { ChatContextCommand(item, CCT_Unmute); }

void FEChatScreen::OnPlayerMenuOpening(InterfaceElement* menu)
{
    FEChatScreen* screen = Find();
    auto* playerMenu = dynamic_cast<ContextMenu*>(menu);
    if (screen == nullptr || playerMenu == nullptr)
        return;
    ChatUI* panel = screen->SelectedPanel();
    const unsigned long long player = ChatMenuPlayer(menu);
    // The muted bit set by HandleMute decides which of the two items joins the menu, so one
    // opening adds at most one of them.
    const bool muted = panel != nullptr && (panel->GetPlayerLocalStatus(player) & kChatLocalMuted) != 0;
    if (auto* item = dynamic_cast<ContextMenuItem*>(muted ? screen->m_unmuteItem : screen->m_muteItem)) {
        playerMenu->AddMenuItem(item);
        item->SetVisible(true);
    }
}

void FEChatScreen::OnPlayerMenuClosing(InterfaceElement* menu)
{
    FEChatScreen* screen = Find();
    auto* playerMenu = dynamic_cast<ContextMenu*>(menu);
    if (screen == nullptr || playerMenu == nullptr)
        return;
    // Visibility marks the item that was added on opening. Removing and hiding it brings back the
    // resting state, so the next opening can choose again.
    for (InterfaceElement* element : {screen->m_muteItem, screen->m_unmuteItem})
        if (auto* item = dynamic_cast<ContextMenuItem*>(element))
            if (item->GetVisible()) {
                playerMenu->RemoveMenuItem(item);
                item->SetVisible(false);
            }
}

}  // namespace UI
