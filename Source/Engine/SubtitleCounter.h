// A subtitle countdown: a mission script's timer shown in the subtitle system's countdown region.
// The universe owns the counters and saves them with the game; the subtitle system that shows
// them (Subtitle.h) is told of each through the session's hook. Stand-in; the cinematics issue
// completes it.
#pragma once

#include "Source/Engine/Saveable.h"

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
