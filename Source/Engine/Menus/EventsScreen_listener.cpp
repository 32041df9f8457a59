// The events screen's members that do not build its list: making and ending, its bottom line,
// finding its list and templates and reading EventText, activation, the objectives events it listens to and the camera's move to the newest entry
// (EventsScreen.h).
#include "Source/Engine/Menus/EventsScreen.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Objectives.h"
#include "Source/UserInterface/ListBox.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// The screen made last; its destructor clears this only if no newer screen has taken the place.
EventsScreen* EventsScreen::ms_screen = nullptr;

EventsScreen::EventsScreen(const char* name) : NewUIScreen(name)
{
    ms_screen = this;
    // Registration makes the event system call OnEvent; the destructor has to undo it, or the
    // system would keep a pointer to a dead listener.
    if (GameEventSys* events = GameEventSys::Instance())
        events->RegisterClient(this);
}

EventsScreen::~EventsScreen()
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->UnregisterClient(this);
    if (ms_screen == this)
        ms_screen = nullptr;
}

void EventsScreen::OnLoad(LuaConfig& config)
{
    int bottom = 0;
    // A missing key leaves m_bottomYPos at its old value.
    if (config.GetInt("bottomYPos", bottom))
        m_bottomYPos = bottom;
}

void EventsScreen::OnPostLoad()
{
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("listEvents"));
    m_eventTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("listItem"));
    m_objectiveTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("listObjectiveItem"));
    // The table is read into a local and moved to the member after both checks, so m_eventText is
    // either null or holds a usable EventText table. ShowEventPos relies on this and treats null
    // as having no events to show.
    auto texts = std::make_unique<LuaConfig>("EventText");
    if (!texts->LoadFile(kEventTextFile)) {
        dbWarningfAux(0, "EventsScreen: %s could not be read; no event is shown", kEventTextFile);
        m_eventText.reset();
        return;
    }
    if (texts->GetType("EventText") != LuaConfig::LT_Table) {
        dbWarningfAux(0, "EventsScreen: %s has no table EventText; no event is shown", kEventTextFile);
        m_eventText.reset();
        return;
    }
    m_eventText = std::move(texts);
}

void EventsScreen::OnActivate(bool active)
{
    // Both buttons follow the screen's state, so they are released again when it is deactivated.
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar) {
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_Events, active);
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_EventsWide, active);
    }
}

void EventsScreen::OnEvent(const GameEventSys::Event& event)
{
    // The kind is tested first, so the cast below runs just for objectives events.
    if (event.m_kind != GameEventKind::NDObjectives)
        return;
    const auto* objectives = dynamic_cast<const NDGameEvent_Objectives*>(&event);
    // Events with another status, or without an objective, add nothing; the title and id below
    // need the pointer.
    if (objectives == nullptr || objectives->m_status != 0 || objectives->m_objective == nullptr)
        return;
    ShowObjective(objectives->m_objective->title.c_str(), static_cast<int>(objectives->m_objective->id));
}

void EventsScreen::ShowEvent(const char* name) { ShowEventPos(name, false, vector3(0.0f, 0.0f, 0.0f)); }

void EventsScreen::FocusOn(const vector3& position)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->focusOnPoint(position);
}

void EventsScreen::FocusOnLastEvent()
{
    // The front entry is the newest. If it has no position the camera stays, and older entries are
    // not tried.
    if (!m_entries.empty() && m_entries.front().hasPosition)
        FocusOn(m_entries.front().position);
}

}  // namespace UI
