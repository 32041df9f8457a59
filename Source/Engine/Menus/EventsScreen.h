// The events screen: a running list of the game's notable events and of newly added mission
// objectives, each row with an icon that moves the camera to the event or opens the objective.
// Events arrive by name (the speech players' lines, the interface scripts' UI_AddToEventScreen)
// and are shown only when DATA:/SoundScripts/SpeechLogic/EventText.lua gives the name a text;
// objectives arrive as game events. Game thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Menus/EventsScreenEntry.h"
#include "Source/Mathlib/vector3.h"
#include "Source/UserInterface/NewUIScreen.h"

class LuaConfig;

namespace UI {

class ListBoxItem;
class NewListBox;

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
    // New objectives become rows.
    void OnEvent(const GameEventSys::Event& event) override;

    void ShowEvent(const char* name);
    // A name EventText lacks (matched in upper case) adds nothing.
    void ShowEventPos(const char* name, bool hasPosition, const vector3& position);
    // An objective's entry in front; it shows only while the objective is known and not complete.
    void ShowObjective(const wchar_t* text, int id);
    // Forgets the events; the objectives' entries stay.
    void Clear();
    // Focuses the camera on the newest entry when it has a position.
    void FocusOnLastEvent();

    // A row's icon: its entry opens its objective or shows its place.
    static void OnItemClicked(InterfaceElement* icon);

    const std::deque<EventsScreenEntry>& Entries() const { return m_entries; }
    NewListBox* List() const { return m_list; }
    int32_t BottomYPos() const { return m_bottomYPos; }
    bool HasEventText() const { return m_eventText != nullptr; }

#include "Source/Engine/Menus/EventsScreenOwn.h"

private:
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
