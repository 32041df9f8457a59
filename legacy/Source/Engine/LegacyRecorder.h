// The legacy recorder, as far as the pause refusal, the game session and the local networks reach
// it: one instance, made on first use, its mode (off, playing a recorded game back, recording), the
// game settings a recording keeps, the player a played-back game is watched as, and the orders of a
// recording kept in memory, each under the frame it was sent on.
//
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Order;

// stand-in: qv_savegame_prevel
class Recorder {
public:
    enum Mode : int32_t { Mode_Off = 0, Mode_Playback = 1, Mode_Record = 2 };
    // playRecordedGame's answers past the recording's end, and for a recording that cannot play.
    enum PlayResult : int32_t { Play_Ended = -6, Play_Failed = -7 };

    static Recorder* i();
    // The application list's "Recorder" row going down: the recording kept is forgotten and the
    // recorder is off.
    static bool shutdown();

    Mode getMode() const { return m_mode; }
    // Loading a recording and starting one set the mode once they come; until then the caller does.
    void setMode(Mode mode) { m_mode = mode; }

    // A recording's copy of the game settings.
    void saveGameSettings();
    // A played-back game switching the player it is watched as.
    void updateSwitchPlayer();
    // An interface's ask to switch the player a played-back game is watched as; kept until the
    // playback takes it (takeSwitchPlayerRequest).
    void requestSwitchPlayer() { m_switchPlayerRequested = true; }
    bool takeSwitchPlayerRequest()
    {
        const bool asked = m_switchPlayerRequested;
        m_switchPlayerRequested = false;
        return asked;
    }
    void setLocalPlayerID(uint32_t index);
    // The slot a played-back game is watched as (0 until set).
    uint32_t getLocalPlayerID() const { return m_localPlayerID; }

    // Keeps the order's bytes under the universe's current frame.
    void savePacket(const Order* order);
    // Closes the recording at the universe's current frame: playback ends there.
    void endRecording();
    // Starts playing the kept recording from its first order.
    void startPlayback();
    // Reads the kept orders of `frame` back (ExtractOrder) and hands each to the session's order
    // road as coming from playback; the number of orders handed on. Play_Ended from the frame the
    // recording closed at on, Play_Failed when nothing was recorded. A kept order that does not
    // read back is skipped.
    int32_t playRecordedGame(uint32_t frame);
    // Forgets the kept recording.
    void clearRecording();

    // The dialog's two roads for recorded games. A recording is kept in memory only, so none is
    // on disk to load or copy: a recording named in the playback folder that is missing cannot be
    // opened (-3), one that is there is of no version this recorder reads (-4); nothing is copied
    // (false).
    int32_t loadRecordedGame(const char* name, bool checked);
    bool saveRecordedGameAs(const char* path) const;
    // The orders kept so far.
    size_t packetCount() const { return m_packets.size(); }

private:
    Recorder() = default;

    struct Packet {
        uint32_t frame;
        std::vector<uint8_t> bytes;
    };

    Mode m_mode = Mode_Off;
    uint32_t m_localPlayerID = 0;
    std::vector<Packet> m_packets;
    size_t m_cursor = 0;
    bool m_closed = false;
    uint32_t m_endFrame = 0;
    bool m_switchPlayerRequested = false;
};
