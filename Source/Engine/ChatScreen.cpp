/*
 * Fills the chat screen after loading, turns received messages into display lines and ages the
 * floating copies. OnPostLoad clones drop-down rows from templates, and a row's m_customData3
 * carries the player index or group code that later becomes m_chosenDestination. Update takes a
 * message from g_chatService, lets FormLine build the text and adds it to both lists, the floating
 * copy with an expiry tick. UpdateChatDestinations keeps the names that can be typed, a list
 * separate from the drop-down rows. Toggle sets m_openedForTyping, which activation and the accept
 * and cancel handlers read afterwards.
 */
#include "Source/Engine/ChatScreen.h"

#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/ChatScreenPlayers.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The player this machine plays: the universe's current player, else the game's local slot.
int32_t CurrentPlayerIndex()
{
    if (universe != nullptr)
        if (const Player* current = universe->getCurrentPlayer())
            return current->m_playerIndex;
    // Slot 0 is the answer when there is neither a current player nor a started game, so callers
    // get an index that may still have no player behind it.
    return GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
}

bool CurrentPlayerAlive()
{
    // The index may come from the game settings while no universe exists; ChatPlayerAt then gives
    // null, which counts as not alive.
    const Player* current = ChatPlayerAt(CurrentPlayerIndex());
    return current != nullptr && current->m_playerAlive;
}

// Null before a game has started. The callers skip a player only when a slot exists and its
// slotType is not 0, so a null slot leaves the player in.
const GamePlayerInfo* SlotOf(uint32_t index)
{
    return GameSettings::Started() ? GameSettings::Instance()->GetGPInfoFromPlayerID(index) : nullptr;
}

std::wstring Localised(const char* text)
{
    // The size passed on matches this buffer of 257 characters, terminator included; a failed
    // conversion yields an empty string.
    wchar_t out[257] = {};
    if (!Localizer::ConvertLocIDToLocalized(text, out, 257))
        return std::wstring();
    return out;
}

std::wstring Format(int32_t id, const wchar_t* a, const wchar_t* b = nullptr)
{
    // One more than kMaxLine leaves room for the terminator: 4096 characters of line need 4097
    // elements.
    std::vector<wchar_t> out(ChatScreen::kMaxLine + 1, L'\0');
    const bool done = b != nullptr ? Localizer::FormatText(out.data(), static_cast<uint32_t>(out.size()), id, a, b)
                                   : Localizer::FormatText(out.data(), static_cast<uint32_t>(out.size()), id, a);
    // A failed format gives an empty string, which Update takes as a line not to be shown.
    return done ? std::wstring(out.data()) : std::wstring();
}

// The child named "text" may be a label or a button, so both types are tried; a null parent or a
// child of another type changes nothing.
void SetChildText(InterfaceElement* parent, const wchar_t* text)
{
    InterfaceElement* child = parent != nullptr ? parent->FindNamedElement("text") : nullptr;
    if (auto* label = dynamic_cast<NewTextLabel*>(child))
        label->SetText(text, false);
    else if (auto* button = dynamic_cast<TextButton*>(child))
        button->SetText(text, false);
}

}  // namespace

// These ids pick the localised formats FormLine uses, so each must name a format taking the
// arguments passed there: name and text for say, whisper, team whisper and whisper echo, the text
// alone for the team echo.
void ChatScreen::OnLoad(LuaConfig& config)
{
    config.GetInt("sayFormatID", m_sayFormatID, m_sayFormatID);
    config.GetInt("whisperFormatID", m_whisperFormatID, m_whisperFormatID);
    config.GetInt("whisperEchoFormatID", m_whisperEchoFormatID, m_whisperEchoFormatID);
    config.GetInt("whisperTeamEchoFormatID", m_whisperTeamEchoFormatID, m_whisperTeamEchoFormatID);
    config.GetInt("whisperTeamFormatID", m_whisperTeamFormatID, m_whisperTeamFormatID);
}

void ChatScreen::OnPostLoad()
{
    // A missing or differently typed element gives null here, and the steps below that depend on
    // it are skipped.
    m_playerItemTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("playerListBoxItemTemplate"));
    m_groupItemTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("groupListBoxItemTemplate"));
    m_destinations = dynamic_cast<NewDropDownListBox*>(FindNamedElement("playerSelectDropDown"));
    const int32_t current = CurrentPlayerIndex();
    if (m_destinations != nullptr && m_playerItemTemplate != nullptr) {
        // The player rows are made once, here. Dead and missing players get a row too, the missing
        // ones with an empty text, unlike the typed names that UpdateChatDestinations rebuilds.
        for (uint32_t index = 0; index < ChatPlayerCount(); ++index) {
            if (static_cast<int32_t>(index) == current)
                continue;
            const GamePlayerInfo* slot = SlotOf(index);
            if (slot != nullptr && slot->slotType != 0)
                continue;
            auto* item = dynamic_cast<ListBoxItem*>(m_playerItemTemplate->clone());
            if (item == nullptr)
                continue;
            item->SetVisible(true);
            item->SetEnabled(true);
            const Player* player = ChatPlayerAt(static_cast<int32_t>(index));
            item->SetText(player != nullptr ? player->m_name.c_str() : L"", false);
            // OnChooseDest copies this value unchanged into m_chosenDestination, so it must be the
            // zero-based player index. The group rows use -1 and -2, which no index can equal.
            item->m_customData3 = static_cast<int32_t>(index);
            item->m_clickSignal.Connect(&ChatScreen::OnChooseDest);
            m_destinations->InsertListBoxItem(item, false);
        }
    }
    if (m_destinations != nullptr && m_groupItemTemplate != nullptr) {
        // Returns the inserted row, or null when the clone is not a list box item, so m_alliesItem
        // and m_everyoneItem can be null.
        const auto group = [&](const char* text, int32_t destination) {
            auto* item = dynamic_cast<ListBoxItem*>(m_groupItemTemplate->clone());
            if (item == nullptr)
                return item;
            item->SetEnabled(true);
            item->SetVisible(true);
            item->SetText(Localised(text).c_str(), false);
            item->m_customData3 = destination;
            item->m_clickSignal.Connect(&ChatScreen::OnChooseDest);
            m_destinations->InsertListBoxItem(item, false);
            return item;
        };
        m_alliesItem = group("$2845", kToAllies);
        m_everyoneItem = group("$2846", kToEveryone);
    }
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
    // Update has to run while the screen is closed as well: it takes in received lines, and it
    // adds and expires those on the floating screen, which shows just then.
    SetCallUpdateWhenInactive(true);
    // Selecting comes after the rows have been inserted, since the everyone row must exist to be
    // found. It matches the initial value of m_chosenDestination.
    if (m_destinations != nullptr)
        m_destinations->SelectItemWithCustomData3(kToEveryone);
}

// Position 0 is the allies' name and players follow without gaps, so a position is not a player
// index. With local player 0, player 1 dead and player 2 alive, player 2 stands at position 1;
// OnChatAccept therefore finds the index again through the name.
void ChatScreen::UpdateChatDestinations()
{
    DestinationTextInput* input = Input();
    if (!IsActive() || input == nullptr)
        return;
    input->ClearNames();
    input->PushName(Localised("$2845").c_str());
    const int32_t current = CurrentPlayerIndex();
    for (uint32_t index = 0; index < ChatPlayerCount(); ++index) {
        const Player* player = ChatPlayerAt(static_cast<int32_t>(index));
        if (static_cast<int32_t>(index) == current || player == nullptr || !player->m_playerAlive || player->m_name.empty())
            continue;
        if (const GamePlayerInfo* slot = SlotOf(index); slot != nullptr && slot->slotType != 0)
            continue;
        input->PushName(player->m_name.c_str());
    }
}

// The alive test comes before the campaign test, so a player who is out of the game gets the
// screen closed in a campaign too.
void ChatScreen::Toggle()
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    auto* screen = manager != nullptr ? dynamic_cast<ChatScreen*>(manager->FindScreen("ChatScreen", false)) : nullptr;
    if (screen == nullptr)
        return;
    if (!CurrentPlayerAlive()) {
        manager->DeactivateScreen(screen);
        return;
    }
    if (GameSettings::CurrentRulesFormat() == GameSettings::RF_CAMPAIGN)
        return;
    if (screen->IsActive()) {
        manager->SetFocus(screen->Input());
    } else {
        // Must be set before the activation, because OnActivate reads it to decide whether the
        // input gets the focus.
        screen->m_openedForTyping = true;
        manager->ActivateScreen("ChatScreen", ST_Add);
    }
}

// Works only once m_chatAllowed is false; until then a call changes nothing. It then selects
// everyone and disables the other destinations from the second row on.
void ChatScreen::NextDest()
{
    if (m_chatAllowed || m_destinations == nullptr)
        return;
    m_destinations->SelectItemWithCustomData3(kToEveryone);
    if (NewListBox* list = m_destinations->ListBox()) {
        const std::vector<ListBoxItem*>& items = list->Items();
        for (size_t i = 1; i < items.size(); ++i)
            if (items[i] != nullptr && items[i]->m_customData3 != kToEveryone)
                items[i]->SetEnabled(false);
    }
}

std::wstring ChatScreen::FormLine(const wchar_t* text, int32_t sender, int32_t kind, int32_t recipient) const
{
    if (text == nullptr)
        return std::wstring();
    // Tested before the sender, since a system line needs no player behind it. The text is shown
    // as it came, cut to kMaxLine, without passing through a format.
    if (kind == 5)
        return std::wstring(text).substr(0, kMaxLine);
    // Beyond system lines a sender who cannot be found drops the message, as there would be no
    // name to show.
    const Player* from = sender >= 0 ? ChatPlayerAt(sender) : nullptr;
    if (from == nullptr)
        return std::wstring();
    const int32_t current = CurrentPlayerIndex();
    const auto nameOf = [](int32_t index) -> const wchar_t* {
        const Player* player = index >= 0 ? ChatPlayerAt(index) : nullptr;
        return player != nullptr ? player->m_name.c_str() : nullptr;
    };
    if (kind == 3)
        return Format(m_sayFormatID, from->m_name.c_str(), text);
    // An echo names the recipient instead of the sender, except for a line to everyone, which
    // looks the same to its author as to the others. An echo to a player who cannot be found is
    // dropped.
    if (kind == 4) {
        if (recipient == kToAllies)
            return Format(m_whisperTeamEchoFormatID, text);
        if (recipient == kToEveryone)
            return Format(m_sayFormatID, from->m_name.c_str(), text);
        const wchar_t* to = nameOf(recipient);
        return to != nullptr ? Format(m_whisperEchoFormatID, to, text) : std::wstring();
    }
    // Left here are the whisper and the allies' line. From somebody else, kind 2 takes the team
    // format and the rest the whisper format, both with the sender's name.
    if (sender != current)
        return Format(kind == 2 ? m_whisperTeamFormatID : m_whisperFormatID, from->m_name.c_str(), text);
    if (recipient == current)
        return Format(m_whisperTeamEchoFormatID, text);
    // Unlike the echo above, an unknown recipient leaves the name blank and the line is still
    // shown.
    const wchar_t* to = nameOf(recipient);
    return Format(m_whisperEchoFormatID, to != nullptr ? to : L"", text);
}

void ChatScreen::Update(unsigned int ms)
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    NewUIScreen* floating = manager != nullptr ? manager->FindScreen("ChatFloating", false) : nullptr;
    InterfaceElement* floatingList = floating != nullptr ? floating->FindNamedElement("listChat") : nullptr;
    const uint32_t now = universe != nullptr ? universe->m_frameCount : 0u;

    if (m_chatAllowed != CurrentPlayerAlive()) {
        // The flag has to be cleared first, because NextDest returns at once while it is set.
        m_chatAllowed = false;
        NextDest();
    }

    const wchar_t* text = nullptr;
    char sender = 0, recipient = 0;
    int32_t kind = 0;
    // At most one message is taken per call, so a burst of five needs five updates to appear.
    if (g_chatService.receive != nullptr && g_chatService.receive(&text, &sender, &kind, &recipient)) {
        // Whether plain char is signed depends on the platform. Where it is unsigned, -1 arrives
        // as 255 and -2 as 254; the cast restores the values kToEveryone and kToAllies are
        // compared with.
        const std::wstring line = FormLine(text, static_cast<signed char>(sender), kind, static_cast<signed char>(recipient));
        if (!line.empty()) {
            if (m_lineTemplate != nullptr && m_chatList != nullptr)
                if (auto* item = dynamic_cast<ListBoxItem*>(m_lineTemplate->clone())) {
                    SetChildText(item, line.c_str());
                    item->SetVisible(true);
                    m_chatList->InsertListBoxItem(item, false);
                }
            InterfaceElement* floatingTemplate = floating != nullptr ? floating->FindNamedElement("listItem") : nullptr;
            if (floatingList != nullptr && floatingTemplate != nullptr) {
                InterfaceElement* copy = floatingTemplate->clone();
                // Holds the tick at which the copy expires, not its age. If the update rate were
                // 20, a line added at tick 600 would get 800.
                copy->m_customData = static_cast<uint64_t>(static_cast<double>(now) + UniverseUpdateRate * 10.0);
                SetChildText(copy, line.c_str());
                copy->SetVisible(true);
                floatingList->AddChildR(copy);
            }
            // Echoes and lines from the local player do not flash the button, as they bring the
            // player nothing new.
            if (kind != 4 && static_cast<signed char>(sender) != CurrentPlayerIndex() && NewTaskbar::ms_taskbar != nullptr)
                if (NewButton* chat = NewTaskbar::ms_taskbar->menuButton(NewTaskbar::TB_Chat)) {
                    // The timer restarts only when no flash is running; during one, a new line
                    // just refills the count to 4 and the rhythm stays even.
                    if (chat->m_flashCount == 0)
                        chat->m_flashTimer = 0;
                    chat->m_flashCount = 4;
                }
        }
    }

    if (floatingList != nullptr) {
        for (InterfaceElement* child : floatingList->GetChildren()) {
            if (child->m_customData <= now) {
                floatingList->RemoveChildR(child);
                delete child;
                // Removing a child changes the list being walked, so the loop must end here. When
                // two lines expire together, the second goes at the next update.
                break;
            }
        }
    }
    // Repeated on each update so that a player who has died drops out of the names that can be
    // typed.
    UpdateChatDestinations();
    NewUIScreen::Update(ms);
}

}  // namespace UI
