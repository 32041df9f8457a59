// The subtitle system: timed texts on screen, among them the countdowns of SubtitleCounter.
// Stand-in; the cinematics issue completes it.
#pragma once

#include <string>
#include <vector>

class SubtitleCounter;

// Registers the subtitles' tweakable globals in the current script state. Stand-in: reported.
void subtitleRegisterTweaks();

// The subtitle system. Stand-in of the registration of time counters.
// stand-in: qv_cinematics
class Subtitle {
public:
    static Subtitle* instance();
    void addTimeCounter(SubtitleCounter* counter);
    // A timed text for an actor in a region (a speech file or null), its duration. Stand-in:
    // records the call and what it was given; shows nothing and answers 0.
    float add(int actor, const char* speechFile, const char* locId, float duration, int region, bool skippable);
    // Empties the subtitle list (the in-game interface does when it goes). Stand-in: forgets what
    // add was given.
    static void reset();

    struct Added {
        int actor;
        std::string speechFile;
        std::string locId;
        float duration;
        int region;
        bool skippable;
    };
    // What add was given, in call order (tests read it).
    std::vector<Added> m_added;
};
