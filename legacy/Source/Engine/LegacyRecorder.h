// The legacy recorder, as far as the pause refusal reads it: one instance, made on first use, and
// its mode (off, playing a recorded game back, recording).
//
// Game thread only.
#pragma once

#include <cstdint>

// stand-in: qv_engine_app_prevel
class Recorder {
public:
    enum Mode : int32_t { Mode_Off = 0, Mode_Playback = 1, Mode_Record = 2 };

    static Recorder* i();

    Mode getMode() const { return m_mode; }
    // Loading a recording and starting one set the mode once they come; until then the caller does.
    void setMode(Mode mode) { m_mode = mode; }

private:
    Recorder() = default;

    Mode m_mode = Mode_Off;
};
