// This edition's own members of the in-game chat screen: its formats, the destination buttons,
// the received lines with their floating copies, Tab's walk and the chat key. The members both
// editions share are in ChatScreen_send.cpp.
#include "Source/Engine/ChatScreen.h"

#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/ChatScreenPlayers.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// The order matters: the player buttons come first and are filled from the left by
// UpdateChatDestinations, and NextDest walks the array in this order.
const char* const g_destButtons[kDestButtons] = {"player1", "player2", "player3", "player4",
                                                 "player5", "teambutton", "allbutton"};

namespace {

// The player this machine plays: the universe's current player, else the game's local slot.
int32_t CurrentPlayerIndex()
{
    if (universe != nullptr)
        if (const Player* current = universe->getCurrentPlayer())
            return current->m_playerIndex;
    return GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
}

bool CurrentPlayerAlive()
{
    // A missing player counts as not alive, so Toggle closes the screen and Update withdraws the
    // destinations in that case too.
    const Player* current = ChatPlayerAt(CurrentPlayerIndex());
    return current != nullptr && current->m_playerAlive;
}

bool InCampaign()
{
    return GameSettings::Started() && GameSettings::Instance()->getGameRubric() == GameSettings::GR_CAMPAIGN;
}

std::wstring Localised(const char* text)
{
    // The buffer starts zeroed, and a failed lookup gives an empty string instead of the id.
    wchar_t out[257] = {};
    if (!Localizer::ConvertLocIDToLocalized(text, out, 257))
        return std::wstring();
    return out;
}

// A format filled with the texts: they are arguments only, whatever they hold.
template <class... Texts>
std::wstring Format(int32_t id, Texts... texts)
{
    // Sized for the longest line plus its terminator. A failed format gives an empty string, which
    // Update takes as nothing to show.
    std::vector<wchar_t> out(ChatScreen::kMaxLine + 1, L'\0');
    if (!Localizer::FormatText(out.data(), static_cast<uint32_t>(out.size()), id, texts...))
        return std::wstring();
    return std::wstring(out.data());
}

void SetChildText(InterfaceElement* parent, const wchar_t* text)
{
    // The child may be a label or a button; a null parent, a missing child or another type is
    // passed over silently.
    InterfaceElement* child = parent != nullptr ? parent->FindNamedElement("text") : nullptr;
    if (auto* label = dynamic_cast<NewTextLabel*>(child))
        label->SetText(text, false);
    else if (auto* button = dynamic_cast<TextButton*>(child))
        button->SetText(text, false);
}

void ConnectOnce(NewButton* button, NewButton::ClickedCallback handler)
{
    // UpdateChatDestinations connects its buttons again on each update. Without this check the
    // callback list would keep growing and one click would run the handler many times.
    for (NewButton::ClickedCallback existing : button->m_buttonClickedCallbacks)
        if (existing == handler)
            return;
    button->m_buttonClickedCallbacks.push_back(handler);
}

void Select(InterfaceElement* button)
{
    if (auto* radio = dynamic_cast<RadioButton*>(button))
        radio->SetSelected(true);
}

bool IsSelectedButton(InterfaceElement* button)
{
    // A null element casts to null and reads as not selected, so callers can pass a
    // FindNamedElement result unchecked.
    auto* radio = dynamic_cast<RadioButton*>(button);
    return radio != nullptr && radio->IsSelected();
}

// The simulation frame a floating line leaves at.
uint64_t ExpiryFrame(uint32_t now) { return static_cast<uint64_t>(now) + static_cast<uint64_t>(UniverseUpdateRate * 10.0f); }

}  // namespace

void ChatScreen::OnLoad(LuaConfig& config)
{
    // FormLine chooses among these four by message kind and recipient. The whisper echo is filled
    // with three texts, both names and the message; the others take two.
    config.GetInt("sayFormatID", m_sayFormatID, m_sayFormatID);
    config.GetInt("whisperFormatID", m_whisperFormatID, m_whisperFormatID);
    config.GetInt("whisperEchoFormatID", m_whisperEchoFormatID, m_whisperEchoFormatID);
    config.GetInt("whisperTeamEchoFormatID", m_whisperTeamEchoFormatID, m_whisperTeamEchoFormatID);
}

void ChatScreen::OnPostLoad()
{
    // Player buttons start disabled, and UpdateChatDestinations enables those it has a player for.
    // It relies on the enabled state to tell which ones were in use.
    for (int i = 0; i < kPlayerButtons; ++i)
        if (InterfaceElement* button = FindNamedElement(g_destButtons[i]))
            button->SetEnabled(false);
    if (DestinationTextInput* input = Input()) {
        input->ConnectOnAccept(&ChatScreen::OnChatAccept);
        input->ConnectOnCancel(&ChatScreen::OnChatCancel);
        input->m_commandPrefix = L"/";
        input->m_completionFormat = VRK::Game::GetFixedWideFormat(Localised("$2849"));
        input->m_completionFormatKey = "$2849";
        input->m_separator = L">";
    }
    UpdateChatDestinations();
    m_chatList = dynamic_cast<NewListBox*>(FindNamedElement("listChat"));
    m_lineTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("listItem"));
    const struct {
        const char* name;
        int32_t destination;
    } groups[] = {{"teambutton", kToAllies}, {"allbutton", kToEveryone}};
    for (const auto& group : groups)
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(group.name))) {
            // m_customData3 holds a button's destination: a player index on the player buttons, a
            // group code here. NextDest copies it into m_chosenDestination.
            button->m_customData3 = group.destination;
            ConnectOnce(button, &ChatScreen::OnChooseDest);
        }
    Select(FindNamedElement("allbutton"));
    // Update has to run while the screen is closed as well, since it is what fetches messages,
    // fills the floating list and flashes the taskbar button.
    SetCallUpdateWhenInactive(true);
}

// Rebuilds the completion names and the player buttons from the current players, so joining,
// leaving and dying need no separate handling. With the local player at index 1 and players 0, 2
// and 3 alive, the first three buttons carry 0, 2 and 3.
void ChatScreen::UpdateChatDestinations()
{
    DestinationTextInput* input = Input();
    if (input != nullptr) {
        input->ClearNames();
        input->PushName(Localised("$2845").c_str());
    }
    const int32_t current = CurrentPlayerIndex();
    int next = 0;
    // A negative destination is a group and needs no player button, so it counts as listed from
    // the start.
    bool destinationListed = m_chosenDestination < 0;
    for (uint32_t index = 0; index < ChatPlayerCount(); ++index) {
        const Player* player = ChatPlayerAt(static_cast<int32_t>(index));
        if (static_cast<int32_t>(index) == current || player == nullptr || !player->m_playerAlive || player->m_name.empty())
            continue;
        if (input != nullptr)
            input->PushName(player->m_name.c_str());
        // Goes on instead of leaving the loop: players beyond the last button still have their
        // names offered in the text input.
        if (next >= kPlayerButtons)
            continue;
        if (auto* button = dynamic_cast<TextButton*>(FindNamedElement(g_destButtons[next]))) {
            button->SetEnabled(true);
            button->SetText(player->m_name.c_str(), false);
            button->m_customData3 = static_cast<int32_t>(index);
            ConnectOnce(button, &ChatScreen::OnChooseDest);
            if (static_cast<int32_t>(index) == m_chosenDestination)
                destinationListed = true;
        }
        ++next;
    }
    bool resetDestination = !destinationListed;
    for (int i = next; i < kPlayerButtons; ++i) {
        auto* button = dynamic_cast<TextButton*>(FindNamedElement(g_destButtons[i]));
        // Buttons already disabled are skipped, so clearing happens only when one goes out of use.
        if (button == nullptr || !button->GetEnabled())
            continue;
        button->SetEnabled(false);
        button->SetText(L"", false);
        // Catches a selection left on a cleared button. With players 0, 2 and 3 on the first three
        // buttons and 3 chosen, 0 leaving moves 3 to the second button; the third is cleared while
        // selected, so the destination returns to everyone.
        if (IsSelectedButton(button))
            resetDestination = true;
    }
    // A destination whose player has left goes back to everyone.
    if (resetDestination) {
        Select(FindNamedElement("allbutton"));
        m_chosenDestination = kToEveryone;
    }
    // Out of the game, everyone stays the one destination the buttons offer.
    if (!m_chatAllowed)
        NextDest();
}

void ChatScreen::NextDest()
{
    if (!m_chatAllowed) {
        // While chat is not allowed this does not step at all: it disables the other buttons and
        // pins the destination to everyone.
        for (const char* name : g_destButtons) {
            InterfaceElement* button = FindNamedElement(name);
            if (button == nullptr)
                continue;
            if (std::string(name) == "allbutton")
                Select(button);
            else
                button->SetEnabled(false);
        }
        m_chosenDestination = kToEveryone;
        return;
    }
    // Stays at -1 when nothing is selected, which makes the walk below begin at the first button.
    int selected = -1;
    for (int i = 0; i < kDestButtons; ++i)
        if (IsSelectedButton(FindNamedElement(g_destButtons[i])))
            selected = i;
    for (int step = 1; step <= kDestButtons; ++step) {
        // Adding kDestButtons keeps the sum from going negative before the remainder is taken.
        // With seven buttons and the last one (6) selected, step 1 gives 14 % 7 = 0, the first
        // button. The final step returns to the selected button, so a lone enabled one stays
        // selected.
        InterfaceElement* button = FindNamedElement(g_destButtons[(selected + step + kDestButtons) % kDestButtons]);
        if (button != nullptr && button->GetEnabled()) {
            Select(button);
            m_chosenDestination = button->m_customData3;
            return;
        }
    }
}

void ChatScreen::Toggle()
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    auto* screen = manager != nullptr ? dynamic_cast<ChatScreen*>(manager->FindScreen("ChatScreen", false)) : nullptr;
    if (screen == nullptr)
        return;
    // Checked before the campaign and focus cases, so a player out of the game has the screen
    // closed whatever its state.
    if (!CurrentPlayerAlive()) {
        manager->DeactivateScreen(screen);
        return;
    }
    if (InCampaign())
        return;
    // An open screen is not closed by the chat key; the key puts the focus back into the text
    // input.
    if (screen->IsActive()) {
        manager->SetFocus(screen->Input());
    } else {
        // Set before the activation, so the flag already holds when the screen comes up.
        screen->m_openedForTyping = true;
        manager->ActivateScreen("ChatScreen", ST_Add);
    }
}

// An empty result means there is no line to show, and Update then skips the lists and the
// flashing. That covers a null text, an unknown sender, an unknown kind and a whisper echo whose
// recipient cannot be found.
std::wstring ChatScreen::FormLine(const wchar_t* text, int32_t sender, int32_t kind, int32_t recipient) const
{
    if (text == nullptr)
        return std::wstring();
    const Player* from = sender >= 0 ? ChatPlayerAt(sender) : nullptr;
    if (from == nullptr)
        return std::wstring();
    const Player* local = ChatPlayerAt(CurrentPlayerIndex());
    const wchar_t* localName = local != nullptr ? local->m_name.c_str() : L"";
    switch (kind) {
    case 3:
        return Format(m_sayFormatID, from->m_name.c_str(), text);
    // The echo of a message sent from here: the recipient picks the format, and the name shown is
    // the local player's. The sender still has to resolve above, or no line is formed.
    case 4: {
        if (recipient == kToAllies)
            return Format(m_whisperTeamEchoFormatID, localName, text);
        if (recipient == kToEveryone)
            return Format(m_sayFormatID, localName, text);
        const Player* to = recipient >= 0 ? ChatPlayerAt(recipient) : nullptr;
        return to != nullptr ? Format(m_whisperEchoFormatID, localName, to->m_name.c_str(), text) : std::wstring();
    }
    case 1:
    case 2:
        return Format(m_whisperFormatID, from->m_name.c_str(), text);
    default:
        return std::wstring();
    }
}

void ChatScreen::Update(unsigned int ms)
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    NewUIScreen* floating = manager != nullptr ? manager->FindScreen("ChatFloating", false) : nullptr;
    InterfaceElement* floatingList = floating != nullptr ? floating->FindNamedElement("listChat") : nullptr;
    const uint32_t now = universe != nullptr ? universe->m_frameCount : 0u;

    if (m_chatAllowed != CurrentPlayerAlive()) {
        m_chatAllowed = false;
        NextDest();
    }

    const wchar_t* text = nullptr;
    char sender = 0, recipient = 0;
    int32_t kind = 0;
    // At most one message is handled per call.
    if (g_chatService.receive != nullptr && g_chatService.receive(&text, &sender, &kind, &recipient)) {
        // Whether plain char is signed depends on the platform. Going through signed char keeps a
        // negative code negative: the byte 0xFF becomes -1 and not 255, which FormLine would look
        // up as a player index.
        const int32_t from = static_cast<signed char>(sender);
        const std::wstring line = FormLine(text, from, kind, static_cast<signed char>(recipient));
        if (!line.empty()) {
            if (m_lineTemplate != nullptr && m_chatList != nullptr)
                if (auto* item = dynamic_cast<ListBoxItem*>(m_lineTemplate->clone())) {
                    SetChildText(item, line.c_str());
                    item->SetVisible(true);
                    item->SetEnabled(true);
                    m_chatList->InsertListBoxItem(item, false);
                }
            InterfaceElement* floatingTemplate = floating != nullptr ? floating->FindNamedElement("listItem") : nullptr;
            if (floatingList != nullptr && floatingTemplate != nullptr) {
                InterfaceElement* copy = floatingTemplate->clone();
                // The expiry travels with the floating copy; the line in the chat list gets none
                // and stays. At an update rate of 10, a copy made at frame 500 leaves at frame
                // 600.
                copy->m_customData = ExpiryFrame(now);
                SetChildText(copy, line.c_str());
                copy->SetVisible(true);
                copy->SetEnabled(true);
                // The floating list need not be a list box. A plain element takes the copy as a
                // child, and the removal below splits into the same two cases.
                auto* list = dynamic_cast<NewListBox*>(floatingList);
                auto* row = dynamic_cast<ListBoxItem*>(copy);
                if (list != nullptr && row != nullptr)
                    list->InsertListBoxItem(row, false);
                else
                    floatingList->AddChildR(copy);
            }
            // Lines of the local player's own do not flash the chat button.
            if (from != CurrentPlayerIndex() && NewTaskbar::ms_taskbar != nullptr)
                if (NewButton* chat = NewTaskbar::ms_taskbar->menuButton(NewTaskbar::TB_Chat)) {
                    // The timer restarts only when no flashing is under way, so a second message
                    // extends the flashing without breaking its rhythm.
                    if (chat->m_flashCount == 0)
                        chat->m_flashTimer = 0;
                    chat->m_flashCount = 4;
                }
        }
    }

    // Floating lines leave at their frame; while the game is paused the frame stays, and so do they.
    if (auto* list = dynamic_cast<NewListBox*>(floatingList)) {
        // Works on a copy of the rows, because removal changes the list while the loop runs. A row
        // is deleted only after the list has let go of it.
        const std::vector<ListBoxItem*> rows = list->Items();
        for (ListBoxItem* row : rows)
            if (row != nullptr && row->m_customData <= now && list->RemoveListBoxItem(row))
                delete row;
    } else if (floatingList != nullptr) {
        const std::vector<InterfaceElement*> children = floatingList->GetChildren();
        for (InterfaceElement* child : children)
            if (child->m_customData <= now) {
                floatingList->RemoveChildR(child);
                delete child;
            }
    }
    // Runs after the message has been handled and on each update, so the buttons follow the
    // players even when no message arrives.
    UpdateChatDestinations();
    NewUIScreen::Update(ms);
}

}  // namespace UI
