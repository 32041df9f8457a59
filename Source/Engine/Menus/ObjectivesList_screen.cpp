// The objectives window's members that do not build its lists: making and ending, finding its
// lists and listening, activation, the objectives events and the lists' selection handler
// (ObjectivesList.h).
#include "Source/Engine/Menus/ObjectivesList.h"

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Objectives.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

ObjectivesList* ObjectivesList::ms_screen = nullptr;

ObjectivesList::ObjectivesList(const char* name) : NewUIScreen(name) { ms_screen = this; }

ObjectivesList::~ObjectivesList()
{
    // The event system was given a pointer to this object in OnPostLoad, so it has to be withdrawn
    // before the object goes.
    if (m_listening)
        if (GameEventSys* events = GameEventSys::Instance())
            events->UnregisterClient(this);
    // A newer screen may have taken the pointer over; then it stays.
    if (ms_screen == this)
        ms_screen = nullptr;
}

void ObjectivesList::OnPostLoad()
{
    // An element that is missing or of another type gives null here, and the code that uses these
    // members tests for it.
    m_primary = dynamic_cast<NewListBox*>(FindNamedElement("primaryList"));
    m_secondary = dynamic_cast<NewListBox*>(FindNamedElement("secondaryList"));
    m_description = dynamic_cast<NewListBox*>(FindNamedElement("descriptionList"));
    m_itemTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("listItem"));
    m_descriptionTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("descriptionItem"));
    // Contains keeps a repeated OnPostLoad from connecting the handler twice, which would run it
    // twice for one selection.
    for (NewListBox* list : {m_primary, m_secondary})
        if (list != nullptr && !list->m_itemSelectedSignal.Contains(&ObjectivesList::OnObjectiveSelect))
            list->m_itemSelectedSignal.Connect(&ObjectivesList::OnObjectiveSelect);
    if (GameEventSys* events = GameEventSys::Instance()) {
        events->RegisterClient(this);
        m_listening = true;
    }
}

void ObjectivesList::OnActivate(bool active)
{
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_Objectives, active);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // The taskbar button follows both opening and closing; what comes below is for opening only.
    if (!active || screens == nullptr)
        return;
    for (const char* other : {"DiplomacyScreen", "SpeechRecall"})
        if (screens->FindScreen(other, false) != nullptr)
            screens->DeactivateScreen(other);
}

void ObjectivesList::OnEvent(const GameEventSys::Event& event)
{
    if (event.m_kind != GameEventKind::NDObjectives)
        return;
    // The lists are rebuilt by the next Update, so several events before it cost one rebuild.
    m_dirty = true;
    const auto* objectives = dynamic_cast<const NDGameEvent_Objectives*>(&event);
    // Only status 0 goes on to flash the taskbar button; other statuses just leave the lists
    // marked.
    if (objectives == nullptr || objectives->m_status != 0)
        return;
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        if (NewButton* button = taskbar->menuButton(NewTaskbar::TB_Objectives))
            button->StartFlash(4);
}

// Being static, it finds its window through the list's own screen. An index without a row still
// clears the other list's selection but leaves the details as they are.
void ObjectivesList::OnObjectiveSelect(InterfaceElement* list, int index)
{
    auto* box = dynamic_cast<NewListBox*>(list);
    auto* screen = box != nullptr ? dynamic_cast<ObjectivesList*>(box->GetScreen()) : nullptr;
    if (screen == nullptr)
        return;
    NewListBox* other = box == screen->m_primary ? screen->m_secondary : screen->m_primary;
    if (other != nullptr && other != box)
        other->DeselectAll();
    const ListBoxItem* row = box->GetListBoxItem(index);
    if (row == nullptr)
        return;
    screen->ShowDetails(static_cast<uint32_t>(row->m_customData));
}

}  // namespace UI
