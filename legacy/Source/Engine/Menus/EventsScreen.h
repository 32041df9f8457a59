// The events screen: a running list of the game's notable events and of newly added mission
// objectives, newest first above a fixed bottom line, each item with an icon that moves the camera
// to the event or opens the objective. Events arrive by name (the speech players' lines, the
// interface scripts' UI_AddToEventScreen) and are shown only when
// DATA:/SoundScripts/SpeechLogic/EventText.lua gives the name a text; objectives arrive as game
// events. The list shows what fits its maximum height; one entry more stays stored. Game thread
// only.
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
    bool hasPosition = false;
    bool isObjective = false;
    // Meaningful with hasPosition.
    vector3 position;
    // The objective's id; -1 for an event.
    int32_t objectiveId = -1;
};

// Empties the list and makes an item of each entry from the newest, the event or objective
// template cloned: entries of objectives gone or complete are erased; the first entry that does
// not fit the list's maximum height stays stored unshown and every older one is erased.
void AddEventsToListBox(NewListBox* list, std::deque<EventsScreenEntry>& entries, ListBoxItem* eventTemplate,
                        ListBoxItem* objectiveTemplate);

class EventsScreen : public NewUIScreen, public GameEventSys::Listener {
public:
    static constexpr const char* NAME = "EventsScreen";
    static constexpr const char* kEventTextFile = "DATA:/SoundScripts/SpeechLogic/EventText.lua";
    static EventsScreen* ms_screen;

    explicit EventsScreen(const char* name);
    ~EventsScreen() override;
    // The bottom line ("bottomYPos", 0 when absent).
    void OnLoad(LuaConfig& config) override;
    // Finds the list and the two templates and reads EventText.
    void OnPostLoad() override;
    // Presses the taskbar's events buttons while open.
    void OnActivate(bool active) override;
    // Keeps the screen's bottom on the bottom line.
    void OnResize(const Size& old) override;
    // New objectives become entries.
    void OnEvent(const GameEventSys::Event& event) override;

    void ShowEvent(const char* name);
    // A name EventText lacks (matched in upper case) adds nothing and flashes nothing.
    void ShowEventPos(const char* name, bool hasPosition, const vector3& position);
    // A new event entry in front; the list is not rebuilt.
    void AddEvent(const wchar_t* text, bool hasPosition, const vector3& position);
    // A new objective entry in front, and the list rebuilt.
    void ShowObjective(const wchar_t* text, int objectiveId);
    // Forgets the events (the objectives' entries stay) and rebuilds the list.
    void Clear();
    // Focuses the camera on the newest entry when it has a position.
    void FocusOnLastEvent();

    // An item's icon: the entry at its index from the newest shows its place or opens its objective.
    static void OnItemClicked(InterfaceElement* icon);

    const std::deque<EventsScreenEntry>& Entries() const { return m_entries; }
    NewListBox* List() const { return m_list; }
    int32_t BottomYPos() const { return m_bottomYPos; }
    bool HasEventText() const { return m_eventText != nullptr; }

private:
    void Rebuild();
    static void FocusOn(const vector3& position);

    NewListBox* m_list = nullptr;
    ListBoxItem* m_eventTemplate = nullptr;
    ListBoxItem* m_objectiveTemplate = nullptr;
    std::unique_ptr<LuaConfig> m_eventText;
    // Newest first.
    std::deque<EventsScreenEntry> m_entries;
    int32_t m_bottomYPos = 0;
};

}  // namespace UI
