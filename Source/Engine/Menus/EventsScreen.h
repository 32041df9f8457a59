// The events screen: a running list of the game's notable events and of newly added mission
// objectives, each row with an icon that moves the camera to the event or opens the objective.
// Events arrive by name (the sound handler's lines, the interface scripts' UI_AddToEventScreen)
// and are shown only when DATA:/SoundScripts/SpeechLogic/EventText.lua gives the name a text;
// objectives arrive as game events. Game thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Source/Engine/GameEventSys.h"
#include "Source/Mathlib/vector3.h"
#include "Source/UserInterface/NewUIScreen.h"

class LuaConfig;

namespace UI {

class ListBoxItem;
class NewListBox;

struct EventsScreenEntry {
    std::wstring text;
    vector3 position;
    bool hasPosition = false;
    bool isObjective = false;
    // The objective's id; -1 for an event.
    int32_t key = -1;
};

class EventsScreen : public NewUIScreen, public GameEventSys::Listener {
public:
    static constexpr const char* NAME = "EventsScreen";
    static constexpr const char* kEventTextFile = "DATA:/SoundScripts/SpeechLogic/EventText.lua";
    static EventsScreen* ms_screen;

    explicit EventsScreen(const char* name);
    ~EventsScreen() override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    // Presses the taskbar's events buttons while open.
    void OnActivate(bool active) override;
    void OnResize(const Size&) override {}
    // New objectives become rows.
    void OnEvent(const GameEventSys::Event& event) override;

    void ShowEvent(const char* name);
    // A name EventText lacks (matched in upper case) adds nothing.
    void ShowEventPos(const char* name, bool hasPosition, const vector3& position);
    // A row only for an objective the list knows and that is not complete; the entry in any case.
    void ShowObjective(const wchar_t* text, int id);
    // Forgets the events (the objectives' entries stay) and empties the list.
    void Clear();
    // Focuses the camera on the newest entry when it has a position.
    void FocusOnLastEvent();

    // A row's icon: the newest entry of its key opens its objective or shows its place.
    static void OnItemClicked(InterfaceElement* icon);

    const std::deque<EventsScreenEntry>& Entries() const { return m_entries; }
    NewListBox* List() const { return m_list; }
    int32_t BottomYPos() const { return m_bottomYPos; }
    bool HasEventText() const { return m_eventText != nullptr; }

private:
    void AddEvent(const EventsScreenEntry& entry);
    void AddRow(const EventsScreenEntry& entry);
    static void FocusOn(const vector3& position);

    NewListBox* m_list = nullptr;
    ListBoxItem* m_eventTemplate = nullptr;
    ListBoxItem* m_objectiveTemplate = nullptr;
    std::unique_ptr<LuaConfig> m_eventText;
    int32_t m_bottomYPos = 0;
    // Newest first.
    std::deque<EventsScreenEntry> m_entries;
};

}  // namespace UI
