// A subtitle countdown: a mission script's timer shown in the subtitle system's countdown region
// as minutes and seconds through a localised format. The universe owns the counters and saves them
// with the game (never in a deterministic save: what the player reads is no part of the
// simulation); the subtitle system on the view's floor is told of each through the session's hook,
// asks the script for the time left every frame and hands it to `update`.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Saveable.h"

class SubtitleCounter : public SaveObject {
public:
    SubtitleCounter(int32_t timer, int32_t format);
    explicit SubtitleCounter(SaveGameData*);
    ~SubtitleCounter() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Re-attaches the counter to the countdown region (each edition's form, SubtitleCounter_restore.cpp).
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "SubtitleCounter"; }
    bool isDeterministic() const override { return false; }

    // Writes the text for `remaining` seconds: the format's first argument the whole minutes
    // ("%d"), its second the seconds ("%02d"); a negative time prints negative counts.
    void update(float remaining);

    int32_t timerId() const { return m_timerID; }
    int32_t formatId() const { return m_formatID; }
    const std::wstring& timeText() const { return m_timeText; }
    // Whether the counter still exists (the subtitle line never reads one that has gone).
    static bool isLive(const SubtitleCounter* counter);

    int32_t m_timerID = 0;
    int32_t m_formatID = 0;
    std::wstring m_timeText;
};
