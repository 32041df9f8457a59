// The subtitle system: timed texts on screen, among them the countdowns of SubtitleCounter.
// Stand-in; the cinematics issue completes it.
#pragma once

class SubtitleCounter;

// Registers the subtitles' tweakable globals in the current script state. Stand-in: reported.
void subtitleRegisterTweaks();

// The subtitle system. Stand-in of the registration of time counters.
// stand-in: qv_cinematics
class Subtitle {
public:
    static Subtitle* instance();
    void addTimeCounter(SubtitleCounter* counter);
};
