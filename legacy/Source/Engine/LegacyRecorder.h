// The legacy recorder, as far as the pause refusal and the game session reach it: one instance,
// made on first use, its mode (off, playing a recorded game back, recording), the game settings a
// recording keeps, and the player a played-back game is watched as.
//
// Game thread only.
#pragma once

#include <cstdint>

// stand-in: qv_savegame_prevel
class Recorder {
public:
    enum Mode : int32_t { Mode_Off = 0, Mode_Playback = 1, Mode_Record = 2 };

    static Recorder* i();

    Mode getMode() const { return m_mode; }
    // Loading a recording and starting one set the mode once they come; until then the caller does.
    void setMode(Mode mode) { m_mode = mode; }

    // A recording's copy of the game settings.
    void saveGameSettings();
    // A played-back game switching the player it is watched as.
    void updateSwitchPlayer();
    void setLocalPlayerID(uint32_t index);

private:
    Recorder() = default;

    Mode m_mode = Mode_Off;
};
