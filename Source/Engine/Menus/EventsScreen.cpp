/*
 * Turns named game events and mission objectives into entries, and entries into list rows. Both
 * ShowEventPos and ShowObjective end in AddEvent, which stores the entry in front and lets AddRow
 * clone the fitting template for it. A row's icon carries the entry's key in its custom data, and
 * OnItemClicked uses that key to get back from the icon to an entry.
 */
#include "Source/Engine/Menus/EventsScreen.h"

#include <cctype>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/GameEvents.h"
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

// The longest event name and the longest event text looked up.
constexpr size_t kEventNameLimit = 256;
constexpr uint32_t kEventTextLimit = 512;

// The row element that carries the key and takes the click, whatever kind it is.
void ConnectEventIcon(InterfaceElement* icon)
{
    // A NewButton has its own click signal; for other elements the general mouse signal is used,
    // with a lambda that drops the extra arguments.
    if (auto* button = dynamic_cast<NewButton*>(icon)) {
        button->m_clickSignal.Connect(&EventsScreen::OnItemClicked);
        return;
    }
    icon->MouseSignalOf(MS_Clicked).Connect([](InterfaceElement* element, int, int, unsigned int) {
        EventsScreen::OnItemClicked(element);
    });
}

}  // namespace

void EventsScreen::ShowEventPos(const char* name, bool hasPosition, const vector3& position)
{
    if (name == nullptr || m_eventText == nullptr)
        return;
    std::string key(name);
    if (key.size() > kEventNameLimit)
        key.resize(kEventNameLimit);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key.empty())
        return;
    // One character more than the limit passed on below, which leaves room for the terminator.
    wchar_t text[kEventTextLimit + 1] = L"";
    m_eventText->PushTable("EventText");
    const int type = m_eventText->GetType(key.c_str());
    bool found = false;
    // EventText gives either a number, taken directly as a localised text id, or a string, which
    // is converted as a reference. A value of another type leaves found false.
    if (type == LuaConfig::LT_Number) {
        int id = 0;
        found = m_eventText->GetInt(key.c_str(), id) && Localizer::GetString(text, kEventTextLimit, id);
    } else if (type == LuaConfig::LT_String) {
        std::string reference;
        found = m_eventText->GetString(key.c_str(), reference);
        if (found)
            Localizer::ConvertLocIDToLocalized(reference.c_str(), text, kEventTextLimit);
    }
    // Undoes the PushTable above; it comes before the early return so that the table stack is
    // balanced on each path.
    m_eventText->PopTable();
    if (!found)
        return;
    EventsScreenEntry entry;
    entry.text = text;
    entry.position = position;
    entry.hasPosition = hasPosition;
    AddEvent(entry);
    // The flash is reached just for events that had a text, and is skipped while there is no
    // taskbar or button.
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        if (NewButton* button = taskbar->menuButton(NewTaskbar::TB_Events))
            button->StartFlash(1);
}

void EventsScreen::ShowObjective(const wchar_t* text, int id)
{
    EventsScreenEntry entry;
    entry.text = text != nullptr ? text : L"";
    entry.isObjective = true;
    entry.key = id;
    AddEvent(entry);
}

void EventsScreen::AddEvent(const EventsScreenEntry& entry)
{
    // The entry is stored even when AddRow then makes no row for it.
    m_entries.push_front(entry);
    AddRow(entry);
}

void EventsScreen::AddRow(const EventsScreenEntry& entry)
{
    ListBoxItem* rowTemplate = m_eventTemplate;
    if (entry.isObjective) {
        // The objective is looked up again here, so an entry whose objective is unknown or
        // complete by now gets no row.
        const ObjectiveList* objectives = ObjectiveList::i();
        const Objective* objective = objectives != nullptr ? objectives->GetObjective(static_cast<uint32_t>(entry.key)) : nullptr;
        if (objective == nullptr || objective->state == Objective::OS_Complete)
            return;
        rowTemplate = m_objectiveTemplate;
    }
    if (m_list == nullptr || rowTemplate == nullptr)
        return;
    auto* row = dynamic_cast<ListBoxItem*>(rowTemplate->clone());
    if (row == nullptr)
        return;
    // Set on the clone, so that the row shows whether or not its template is visible.
    row->SetVisible(true);
    if (InterfaceElement* icon = row->FindNamedElement("icon")) {
        // Widening through int64_t keeps the sign: a key of -1 becomes all one bits, and the
        // reverse casts in OnItemClicked give -1 again.
        icon->m_customData = static_cast<uint64_t>(static_cast<int64_t>(entry.key));
        ConnectEventIcon(icon);
    }
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("text")))
        label->SetText(entry.text.c_str(), false);
    m_list->InsertListBoxItem(row, false);
}

void EventsScreen::Clear()
{
    // erase returns the iterator behind the removed entry, so the loop steps forward by hand only
    // over the entries it keeps.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->isObjective ? it + 1 : m_entries.erase(it);
    if (m_list != nullptr)
        m_list->ClearListBox();
}

void EventsScreen::OnItemClicked(InterfaceElement* icon)
{
    auto* screen = icon != nullptr ? dynamic_cast<EventsScreen*>(icon->GetScreen()) : nullptr;
    // An icon that does not lead to its screen falls back to the one registered in ms_screen.
    if (screen == nullptr)
        screen = ms_screen;
    if (screen == nullptr || icon == nullptr)
        return;
    const auto key = static_cast<int32_t>(static_cast<int64_t>(icon->m_customData));
    for (const EventsScreenEntry& entry : screen->m_entries) {
        if (entry.key != key)
            continue;
        if (entry.isObjective) {
            ObjectivesList* objectives = ObjectivesList::ms_screen;
            if (objectives == nullptr)
                return;
            // The objectives screen is brought up before the objective is selected in it.
            if (NewUIScreenManager* screens = NewUIScreenManager::i())
                screens->ActivateScreen(objectives, ST_Add);
            objectives->SelectObjective(static_cast<uint32_t>(entry.key));
        } else if (entry.hasPosition) {
            FocusOn(entry.position);
        }
        return;
    }
}

}  // namespace UI
