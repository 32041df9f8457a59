// A subtitle count-down. Stand-in; the cinematics issue completes it.
#pragma once

#include "Source/Engine/Saveable.h"

// Registers the subtitles' tweakable globals in the current script state. Stand-in: reported.
void subtitleRegisterTweaks();

// stand-in: qv_cinematics
class SubtitleCounter : public SaveObject {
public:
    SubtitleCounter() : SaveObject(true) {}
    explicit SubtitleCounter(SaveGameData*) : SaveObject(true) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "SubtitleCounter"; }
    bool isDeterministic() const override { return false; }
};

// The subtitle system. Stand-in of the registration of time counters.
// stand-in: qv_cinematics
class Subtitle {
public:
    static Subtitle* instance();
    void addTimeCounter(SubtitleCounter* counter);
};
