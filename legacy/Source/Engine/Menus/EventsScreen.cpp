// This edition's events list: every change rebuilds the list element from the entries, as many as
// fit the list's maximum height, and the screen keeps its bottom on its bottom line
// (EventsScreen.h).
#include "Source/Engine/Menus/EventsScreen.h"

#include <cctype>

#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Objectives.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The longest event text id read (characters) and the longest localised text.
constexpr size_t kEventIdLimit = 255;
// The buffer that uses this limit has one element more, for the terminator.
constexpr uint32_t kEventTextLimit = 511;

}  // namespace

// Changes both arguments: the deque is pruned while the items are made. The list must come in
// already emptied, as Rebuild does, because items are only added here and the height starts from
// 0.
void AddEventsToListBox(NewListBox* list, std::deque<EventsScreenEntry>& entries, ListBoxItem* eventTemplate,
                        ListBoxItem* objectiveTemplate)
{
    if (list == nullptr)
        return;
    int32_t shown = 0;
    // Equals the position of `it` in the deque at each turn; OnItemClicked looks the entry up by
    // it.
    int32_t index = 0;
    const ObjectiveList* objectives = ObjectiveList::i();
    for (auto it = entries.begin(); it != entries.end();) {
        ListBoxItem* itemTemplate = eventTemplate;
        if (it->isObjective) {
            // A negative id counts as no objective; cast unchecked, -1 would ask for id
            // 4294967295.
            const Objective* objective =
                objectives != nullptr && it->objectiveId >= 0 ? objectives->GetObjective(static_cast<uint32_t>(it->objectiveId))
                                                              : nullptr;
            // A vanished or complete objective's entry goes for good.
            if (objective == nullptr || objective->state == Objective::OS_Complete) {
                // The following entry moves into this position, so the index does not advance.
                it = entries.erase(it);
                continue;
            }
            itemTemplate = objectiveTemplate;
        }
        auto* item = itemTemplate != nullptr ? dynamic_cast<ListBoxItem*>(itemTemplate->clone()) : nullptr;
        if (item == nullptr) {
            // Without its template the entry is kept and counted, so that the icons' indices
            // still name their entries.
            ++index;
            ++it;
            continue;
        }
        item->SetVisible(true);
        if (auto* icon = dynamic_cast<NewButton*>(item->FindNamedElement("icon"))) {
            icon->m_customData = static_cast<uint64_t>(index);
            icon->m_buttonClickedCallbacks.push_back(&EventsScreen::OnItemClicked);
        }
        if (auto* label = dynamic_cast<NewTextLabel*>(item->FindNamedElement("text")))
            label->SetText(it->text.c_str(), true);
        // The first entry that does not fit stays stored unshown; the older ones go.
        if (shown + item->m_size.height > list->m_maxSize.height) {
            delete item;
            entries.erase(it + 1, entries.end());
            break;
        }
        shown += item->m_size.height;
        list->InsertListBoxItem(item, false);
        ++index;
        ++it;
    }
    // Shrinks the list to its items, down to height 0 without entries; Rebuild derives the
    // screen's height from this.
    list->Resize(list->m_size.width, shown);
}

// The y axis runs downwards: with the bottom line at 600 and a height of 150 the screen's top goes
// to 450.
void EventsScreen::OnResize(const Size&) { Move(GetPosition().x, m_bottomYPos - GetSize().height); }

void EventsScreen::Rebuild()
{
    if (m_list == nullptr)
        return;
    m_list->ClearListBox();
    AddEventsToListBox(m_list, m_entries, m_eventTemplate, m_objectiveTemplate);
    // The screen's height follows the list's, its bottom staying on the bottom line.
    const int32_t height = m_list->GetPosition().y + m_list->m_size.height;
    // With an unchanged height nothing needs resizing, but the screen is still moved onto its
    // bottom line.
    if (height != GetSize().height)
        Resize(Size{GetSize().width, height});
    else
        OnResize(GetSize());
}

void EventsScreen::ShowEventPos(const char* name, bool hasPosition, const vector3& position)
{
    if (name == nullptr || m_eventText == nullptr)
        return;
    std::string key(name);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    m_eventText->PushTable("EventText");
    std::string id;
    // The type is checked first, so a number or table under the name is refused and not read as a
    // text id.
    const bool found = !key.empty() && m_eventText->GetType(key.c_str()) == LuaConfig::LT_String &&
                       m_eventText->GetString(key.c_str(), id);
    // Popped before the early return, so that the table pushed above is left on both paths.
    m_eventText->PopTable();
    if (!found)
        return;
    if (id.size() > kEventIdLimit)
        id.resize(kEventIdLimit);
    // The text id and the text are data, never formats.
    wchar_t text[kEventTextLimit + 1] = L"";
    Localizer::ConvertLocIDToLocalized(id.c_str(), text, kEventTextLimit + 1);
    // Ends the text inside the buffer even when the localised one fills it.
    text[kEventTextLimit] = L'\0';
    AddEvent(text, hasPosition, position);
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        if (auto* button = dynamic_cast<NewButton*>(taskbar->FindNamedElement("btnEvents")))
            button->StartFlash(1);
    // AddEvent only stores the entry; until this rebuild the icons' indices would be one too low.
    Rebuild();
}

void EventsScreen::AddEvent(const wchar_t* text, bool hasPosition, const vector3& position)
{
    EventsScreenEntry entry;
    entry.text = text != nullptr ? text : L"";
    entry.hasPosition = hasPosition;
    entry.position = position;
    m_entries.push_front(entry);
}

// The id is not checked here: the rebuild at once erases the entry again if its objective is
// unknown or already complete. The traced entry count is taken after that.
void EventsScreen::ShowObjective(const wchar_t* text, int objectiveId)
{
    EventsScreenEntry entry;
    entry.text = text != nullptr ? text : L"";
    entry.isObjective = true;
    entry.objectiveId = objectiveId;
    m_entries.push_front(entry);
    Rebuild();
    dbTracefAux("EventsScreen: objective %d added, %u entries, %d shown", objectiveId,
                static_cast<unsigned>(m_entries.size()), m_list != nullptr ? m_list->GetItemCount() : 0);
}

void EventsScreen::Clear()
{
    // erase returns the entry after the erased one, so nothing is skipped and the objectives keep
    // their order.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->isObjective ? it + 1 : m_entries.erase(it);
    Rebuild();
}

// A plain callback without an object, so it reaches the entries through ms_screen.
void EventsScreen::OnItemClicked(InterfaceElement* icon)
{
    EventsScreen* screen = ms_screen;
    if (screen == nullptr || icon == nullptr)
        return;
    const uint64_t index = icon->m_customData;
    if (index >= screen->m_entries.size())
        return;
    // Copied, so that the entry stays valid even if activating a screen changes the deque.
    const EventsScreenEntry entry = screen->m_entries[static_cast<size_t>(index)];
    if (entry.isObjective) {
        ObjectivesList* objectives = ObjectivesList::ms_screen;
        if (objectives == nullptr)
            return;
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->ActivateScreen(objectives, ST_Add);
        objectives->SelectObjective(static_cast<uint32_t>(entry.objectiveId));
    } else if (entry.hasPosition) {
        FocusOn(entry.position);
    }
}

}  // namespace UI
