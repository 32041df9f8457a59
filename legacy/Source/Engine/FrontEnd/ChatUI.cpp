// This edition's chat panel: its five formats, the player rows with their three state buttons,
// the message lists, the lines it builds and what it sends through the lobby or the staging area.
#include "Source/Engine/FrontEnd/ChatUI.h"

#include <algorithm>
#include <cwctype>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

std::wstring ChatLocalised(const char* id)
{
    std::vector<wchar_t> out(2049, L'\0');
    if (Localizer::ConvertLocIDToLocalized(id, out.data(), static_cast<uint32_t>(out.size())))
        return out.data();
    return std::wstring(id, id + std::char_traits<char>::length(id));
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

void Remove(std::vector<std::wstring>& list, const std::wstring& name)
{
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

void Show(InterfaceElement* element, bool shown)
{
    if (element == nullptr)
        return;
    element->SetVisible(shown);
    element->SetEnabled(shown);
}

bool Shown(const InterfaceElement* element) { return element != nullptr && element->m_visible; }

void SetLabel(InterfaceElement* element, const wchar_t* text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text, false);
    else if (auto* button = dynamic_cast<TextButton*>(element))
        button->SetText(text, false);
}

std::wstring LabelText(InterfaceElement* element)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        return label->Text().GetText();
    if (auto* button = dynamic_cast<TextButton*>(element))
        return button->Text().GetText();
    return std::wstring();
}

// The text a row shows: its "lblName" or "m_lblText" label's, else its own.
std::wstring RowText(ListBoxItem* row, const char* label)
{
    if (InterfaceElement* child = row->FindNamedElement(label))
        return LabelText(child);
    return row->Text().GetText();
}

TouchListBoxItem* RowOf(InterfaceElement* element)
{
    for (InterfaceElement* e = element; e != nullptr; e = e->GetParent())
        if (auto* row = dynamic_cast<TouchListBoxItem*>(e))
            return row;
    return nullptr;
}

PlayerProfile* Profile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// The state button a name shows: ignored first, then whispered, else heard by all.
const char* StateButtonOf(const PlayerProfile& profile, const std::wstring& name)
{
    if (Contains(const_cast<PlayerProfile&>(profile).GetIgnoreList(), name))
        return "btnListIgnore";
    if (Contains(const_cast<PlayerProfile&>(profile).GetWhisperList(), name))
        return "btnListWhisper";
    return "btnListAll";
}

// One step of a row's cycle: the first press since the row's last update hides the pressed button,
// shows the next one and changes the profile's lists.
void Cycle(InterfaceElement* button, const char* next, void (*change)(PlayerProfile&, const std::wstring&))
{
    TouchListBoxItem* row = RowOf(button);
    PlayerProfile* profile = Profile();
    if (row == nullptr || profile == nullptr || row->m_handledThisFrame)
        return;
    row->m_handledThisFrame = true;
    Show(button, false);
    Show(row->FindNamedElement(next), true);
    change(*profile, RowText(row, "lblName"));
}

void ConnectOnce(NewButton* button, NewButton::ClickedCallback handler)
{
    auto& handlers = button->m_buttonClickedCallbacks;
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
        handlers.push_back(handler);
}

ListBoxItem* SelectedRow(const NewListBox* list)
{
    ListBoxItem* row = list->GetListBoxItem(list->GetSelectedIndex());
    return row != nullptr && row->IsSelected() ? row : nullptr;
}

void FocusInput(DestinationTextInput* input)
{
    if (NewUIScreenManager::i() != nullptr)
        NewUIScreenManager::SetFocus(input);
}

}  // namespace

void TouchListBoxItem::OnUpdate(unsigned int elapsedMs)
{
    m_handledThisFrame = false;
    ListBoxItem::OnUpdate(elapsedMs);
}

// ---- set-up ----

ChatUI::ChatUI()
{
    for (uint32_t& id : m_formatIds)
        id = kNoFormat;
}

ChatUI::~ChatUI() = default;

void ChatUI::SetChatFormats(unsigned long say, unsigned long whisper, unsigned long whisperEcho,
                            unsigned long playerJoined, unsigned long playerLeft)
{
    const unsigned long ids[kFormats] = {say, whisper, whisperEcho, playerJoined, playerLeft};
    for (int i = 0; i < kFormats; ++i)
        m_formatIds[i] = static_cast<uint32_t>(ids[i]);
}

uint32_t ChatUI::GetChatFormatID(int format) const
{
    return format >= 0 && format < kFormats ? m_formatIds[format] : kNoFormat;
}

void ChatUI::SetListPlayers(NewListBox* list) { m_players = list; }

void ChatUI::SetListMessages(NewListBox* list, bool withSecond)
{
    m_first = list;
    m_current = list;
    m_second = nullptr;
    if (list == nullptr || !withSecond)
        return;
    m_second = new NewListBox(*list);
    m_second->ClearListBox();
    m_second->SetName("lstBoxLobbyChat");
    m_second->SetVisible(false);
    if (InterfaceElement* parent = list->GetParent())
        parent->AddChildR(m_second);
}

void ChatUI::SetInputChat(DestinationTextInput* input, bool whisperListFirst)
{
    m_input = input;
    m_whisperListFirst = whisperListFirst;
    if (input == nullptr)
        return;
    input->m_commandPrefix = L"/";
    input->m_completionFormat = VRK::Game::GetFixedWideFormat(ChatLocalised("$2849"));
    input->m_completionFormatKey = "$2849";
    input->m_separator = L">";
}

// ---- use ----

void ChatUI::Activate(bool activate)
{
    if (!activate)
        return;
    if (m_first != nullptr)
        m_first->ClearListBox();
    if (m_second != nullptr)
        m_second->ClearListBox();
    DoRefreshPlayers();
}

void ChatUI::DoRefreshPlayers()
{
    if (m_players != nullptr)
        m_players->ClearListBox();
    if (Lobby* lobby = ApplicationLobby())
        lobby->RefreshPlayers();
}

void ChatUI::SaveChatMessages(std::vector<std::wstring>& out, ChatList list) const
{
    const NewListBox* source = list == ChatList_Second ? m_second : m_current;
    if (source == nullptr)
        return;
    for (ListBoxItem* row : source->Items())
        if (row != nullptr)
            out.push_back(RowText(row, "m_lblText"));
}

// ---- players ----

PlayerProfile* ChatUI::CurrentProfile() { return Profile(); }

int ChatUI::FindPlayerIndex(const wchar_t* name) const
{
    if (m_players == nullptr || name == nullptr)
        return -1;
    const std::vector<ListBoxItem*>& rows = m_players->Items();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != nullptr)
            if (InterfaceElement* label = rows[i]->FindNamedElement("lblName"))
                if (LabelText(label) == name)
                    return static_cast<int>(i);
    return -1;
}

void ChatUI::ShowPlayerState(TouchListBoxItem* row) const
{
    PlayerProfile* profile = CurrentProfile();
    if (row == nullptr || profile == nullptr)
        return;
    const char* shown = StateButtonOf(*profile, RowText(row, "lblName"));
    for (const char* name : {"btnListIgnore", "btnListWhisper", "btnListAll"})
        Show(row->FindNamedElement(name), std::string(name) == shown);
}

int ChatUI::LobbyPlayerConnect(const wchar_t* name)
{
    if (name == nullptr || m_players == nullptr)
        return -1;
    const int listed = FindPlayerIndex(name);
    if (listed >= 0)
        return listed;
    if (m_playerTemplate == nullptr || CurrentProfile() == nullptr)
        return -1;
    auto* row = new TouchListBoxItem(*m_playerTemplate);
    row->SetName(Localizer::LocString2String(name).c_str());
    if (InterfaceElement* label = row->FindNamedElement("lblName"))
        SetLabel(label, name);
    else
        row->SetText(name, false);
    row->SetEnabled(true);
    row->SetVisible(true);
    const struct {
        const char* name;
        NewButton::ClickedCallback handler;
    } buttons[] = {{"btnListIgnore", &ChatUI::IgnoreToAllCallback},
                   {"btnListWhisper", &ChatUI::WhisperToIgnoreCallback},
                   {"btnListAll", &ChatUI::AllToWhisperCallback}};
    for (const auto& entry : buttons)
        if (auto* button = dynamic_cast<NewButton*>(row->FindNamedElement(entry.name)))
            ConnectOnce(button, entry.handler);
    ShowPlayerState(row);
    m_players->InsertListBoxItem(row, false);
    if (SelectedRow(m_players) == nullptr)
        m_players->SelectItem(0);
    UpdateChatDestinations();
    return row->m_index;
}

void ChatUI::DeletePlayerRow(int index)
{
    ListBoxItem* row = m_players != nullptr ? m_players->GetListBoxItem(index) : nullptr;
    if (row == nullptr)
        return;
    ListBoxItem* selected = SelectedRow(m_players);
    m_players->RemoveListBoxItem(row);
    delete row;
    if (selected == nullptr || selected == row)
        m_players->DeselectAll();
    else if (m_players->GetSelectedIndex() != selected->m_index)
        m_players->SelectItem(selected->m_index);
}

void ChatUI::LobbyPlayerChanged(const wchar_t* name)
{
    const int index = FindPlayerIndex(name);
    if (index < 0)
        return;
    ShowPlayerState(PlayerRow(index));
    UpdateChatDestinations();
}

void ChatUI::BuildPlayerJoinedLeftText(const wchar_t* name, bool joined, std::wstring& out) const
{
    out = FormatLine(joined ? Format_PlayerJoined : Format_PlayerLeft, name != nullptr ? name : L"");
}

void ChatUI::LobbyPlayerConnectMessage(const wchar_t* name, bool joined)
{
    if (m_suppress != nullptr && m_suppress->GetEnabled() && m_suppress->IsPressed())
        return;
    std::wstring line;
    BuildPlayerJoinedLeftText(name, joined, line);
    AddMessage(line.c_str(), true);
}

void ChatUI::UpdateChatDestinations()
{
    if (m_input == nullptr || m_players == nullptr)
        return;
    m_input->ClearNames();
    if (m_whisperListFirst)
        m_input->PushName(ChatLocalised("$3419").c_str());
    for (ListBoxItem* row : m_players->Items())
        if (row != nullptr)
            m_input->PushName(RowText(row, "lblName").c_str());
}

// ---- the state buttons ----

void ChatUI::AllToWhisperCallback(InterfaceElement* button)
{
    Cycle(button, "btnListWhisper", [](PlayerProfile& profile, const std::wstring& name) {
        if (!Contains(profile.GetWhisperList(), name))
            profile.GetWhisperList().push_back(name);
    });
}

void ChatUI::WhisperToIgnoreCallback(InterfaceElement* button)
{
    Cycle(button, "btnListIgnore", [](PlayerProfile& profile, const std::wstring& name) {
        Remove(profile.GetWhisperList(), name);
        if (!Contains(profile.GetIgnoreList(), name))
            profile.GetIgnoreList().push_back(name);
    });
}

void ChatUI::IgnoreToAllCallback(InterfaceElement* button)
{
    Cycle(button, "btnListAll",
          [](PlayerProfile& profile, const std::wstring& name) { Remove(profile.GetIgnoreList(), name); });
}

// ---- messages ----

std::wstring ChatUI::FormatLine(int format, const wchar_t* a, const wchar_t* b, const wchar_t* c) const
{
    const uint32_t id = GetChatFormatID(format);
    if (id == kNoFormat)
        return std::wstring();
    std::vector<wchar_t> out(kMaxLineLength + 1, L'\0');
    const auto size = static_cast<uint32_t>(out.size());
    const auto loc = static_cast<int32_t>(id);
    bool done = false;
    if (c != nullptr)
        done = Localizer::FormatText(out.data(), size, loc, a, b, c);
    else if (b != nullptr)
        done = Localizer::FormatText(out.data(), size, loc, a, b);
    else
        done = Localizer::FormatText(out.data(), size, loc, a);
    return done ? std::wstring(out.data()) : std::wstring();
}

std::wstring ChatUI::StripChatText(const wchar_t* text)
{
    const std::wstring in = text != nullptr ? text : L"";
    std::wstring out;
    for (size_t i = 0; i < in.size();) {
        if (in[i] == L'<') {
            size_t k = i + 1;
            if (k < in.size() && in[k] == L'/')
                ++k;
            if (k < in.size() && (in[k] == L'c' || in[k] == L'C')) {
                const size_t close = in.find(L'>', k);
                if (close != std::wstring::npos) {
                    i = close + 1;
                    continue;
                }
            }
        }
        if (in[i] == L'\\' && i + 1 < in.size() && in[i + 1] == L'n') {
            i += 2;
            continue;
        }
        out.push_back(in[i]);
        ++i;
    }
    return out;
}

void ChatUI::BuildChatText(LobbyChatType type, const wchar_t* sender, const wchar_t* text, std::wstring& out) const
{
    const std::wstring body = StripChatText(text);
    out = FormatLine(type == LobbyChat_Whisper ? Format_Whisper : Format_Say, sender != nullptr ? sender : L"",
                     body.c_str());
}

void ChatUI::BuildWhisperEcho(const wchar_t* own, const wchar_t* destination, const wchar_t* text,
                              std::wstring& out) const
{
    out = FormatLine(Format_WhisperEcho, own != nullptr ? own : L"", destination != nullptr ? destination : L"",
                     text != nullptr ? text : L"");
}

void ChatUI::ReceiveMessage(LobbyChatType type, const wchar_t* sender, const wchar_t* text, bool toSecondList)
{
    PlayerProfile* profile = CurrentProfile();
    if (sender != nullptr && profile != nullptr && Contains(profile->GetIgnoreList(), sender))
        return;
    std::wstring line;
    BuildChatText(type, sender, text, line);
    AddMessage(line.c_str(), toSecondList);
}

void ChatUI::AddMessage(const wchar_t* text, bool toSecondList)
{
    NewListBox* list = toSecondList && m_second != nullptr ? m_second : m_first;
    if (list == nullptr || m_messageTemplate == nullptr)
        return;
    auto* row = dynamic_cast<ListBoxItem*>(m_messageTemplate->clone());
    if (row == nullptr)
        return;
    row->SetName("chattext");
    row->SetEnabled(true);
    row->SetVisible(true);
    if (InterfaceElement* label = row->FindNamedElement("m_lblText"))
        SetLabel(label, text != nullptr ? text : L"");
    else
        row->SetText(text != nullptr ? text : L"", false);
    list->InsertListBoxItem(row, false);
}

void ChatUI::SendChatLobby()
{
    PlayerProfile* profile = CurrentProfile();
    if (m_input == nullptr || m_input->GetRealText().empty() || profile == nullptr)
        return;
    const std::wstring text = m_input->GetRealText();
    const int index = m_input->GetDestinationIndex();
    const std::vector<std::wstring> whisperList = profile->GetWhisperList();
    const auto selectedPlayer = [this]() -> TouchListBoxItem* {
        return m_players != nullptr ? PlayerRow(m_players->GetSelectedIndex()) : nullptr;
    };
    // Who the text goes to: everyone (no names), the names given, and the echo's destination.
    bool toAll = false;
    std::vector<std::wstring> names;
    std::wstring echoDestination;
    if (index == 0 && m_whisperListFirst) {
        if (whisperList.empty())
            return;
        names = whisperList;
        if (Shown(m_whisper))
            if (TouchListBoxItem* row = selectedPlayer())
                echoDestination = RowText(row, "lblName");
    } else if (index <= 0) {
        toAll = true;
        if (Shown(m_whisper)) {
            TouchListBoxItem* row = selectedPlayer();
            if (row == nullptr)
                return;
            toAll = false;
            names = {RowText(row, "lblName")};
            echoDestination = names.front();
        }
        if (Shown(m_whisperToList)) {
            if (whisperList.empty())
                return;
            toAll = false;
            names = whisperList;
        }
    } else {
        const std::vector<std::wstring>& destinations = m_input->GetNames();
        if (static_cast<size_t>(index) >= destinations.size())
            return;
        names = {destinations[static_cast<size_t>(index)]};
        echoDestination = names.front();
    }
    if (Lobby* lobby = ApplicationLobby()) {
        if (toAll) {
            lobby->ChatSendMessage(LobbyChat_Channel, L"", text.c_str());
        } else {
            for (const std::wstring& name : names)
                lobby->ChatSendMessage(LobbyChat_Whisper, name.c_str(), text.c_str());
            std::wstring own, echo;
            lobby->PlayerGetName(own);
            BuildWhisperEcho(own.c_str(), echoDestination.c_str(), text.c_str(), echo);
            AddMessage(echo.c_str(), true);
        }
    }
    m_input->ClearInput();
    FocusInput(m_input);
}

void ChatUI::SendChatNoLobby(StagingArea* stagingArea, uint32_t destination)
{
    if (stagingArea == nullptr || m_input == nullptr || m_input->GetRealText().empty())
        return;
    stagingArea->SendChatMessage(m_input->GetRealText().c_str(), destination);
    m_input->ClearInput();
    FocusInput(m_input);
}

}  // namespace UI
