// The legacy subtitle system as far as the script libraries reach it: entries of an actor in a
// region (1 speech, 3 location card, 5 message) with their text and seconds, each done once its
// seconds have passed in update, and the mission time counter's start and end. Drawing, speech
// and the theme file come with the legacy cinematics. Game thread only.
#pragma once

#include <string>
#include <vector>

// stand-in: qv_cinematics_prevel
class Subtitle {
public:
    enum Region {
        Region_Dialogue = 1,
        Region_LocationCard = 3,
        Region_Message = 5,
    };

    struct Entry {
        int actor = 0;
        int region = 0;
        // The text as given (a "$" id is looked up when it is shown).
        std::string text;
        float seconds = 0.0f;
    };

    // The system of the running game (made on first use), or null after endSystem.
    static Subtitle* instance();
    static bool startSystem();
    static bool endSystem();

    void add(int actor, const char* text, float seconds, int region);
    // Whether the actor has no entry of the region left.
    bool isdone(int actor, int region) const;
    // Takes the seconds off every entry; those at 0 or below go.
    void update(float seconds);

    void startTimeCounter(int timer, int textId);
    void endTimeCounter();
    bool timeCounterRunning() const { return m_counterRunning; }
    int timeCounterTimer() const { return m_counterTimer; }
    int timeCounterText() const { return m_counterText; }

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    bool m_counterRunning = false;
    int m_counterTimer = 0;
    int m_counterText = 0;
};
