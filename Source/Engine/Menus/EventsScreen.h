// The events screen, which lists the game's event messages, and the subtitle screen's name and
// visibility, in the least form the interface library and the interface switch need.
#pragma once

#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// The events the scripts add, in order, shown in the screen's list.
// stand-in: qv_frontend
class EventsScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "EventsScreen";
    explicit EventsScreen(const char* name) : NewUIScreen(name) {}
    void Clear() { m_events.clear(); }
    void ShowEvent(const char* text) { m_events.emplace_back(text != nullptr ? text : ""); }
    const std::vector<std::string>& Events() const { return m_events; }

private:
    std::vector<std::string> m_events;
};

// stand-in: qv_frontend
class SubtitleScreen {
public:
    static constexpr const char* NAME = "SubtitleScreen";
    // Whether subtitles are shown at all.
    static bool ms_visible;
};

}  // namespace UI
