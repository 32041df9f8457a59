// Records games and plays recordings back. Only the mode that the engine platform reads exists so
// far: 0 off, 1 playing a recording back, 2 recording.
#pragma once

#include <cstdint>

class Recorder {
public:
    enum Mode : int32_t { Mode_Off = 0, Mode_Playback = 1, Mode_Record = 2 };

    // The recorder, created on first use.
    static Recorder* i();
    static void release();
    // The application shut-down entry: releases the recorder; true.
    static bool shutdown();

    int32_t getMode() const { return m_mode; }
    void setMode(int32_t mode) { m_mode = mode; }

private:
    static Recorder* ms_instance;
    int32_t m_mode = Mode_Off;
};
