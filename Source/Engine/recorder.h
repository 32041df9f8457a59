// Records games and plays recordings back. So far the mode (0 off, 1 playing a recording back,
// 2 recording) and stand-ins of what a game asks of it (its in-game entry, orders saved and
// replayed, the viewed player), which report their calls; the replays issue completes it.
#pragma once

#include <cstdint>

class Order;

class Recorder {
public:
    enum Mode : int32_t { Mode_Off = 0, Mode_Playback = 1, Mode_Record = 2 };

    // The recorder, created on first use.
    static Recorder* i();
    static void release();
    // The application shut-down entry: releases the recorder; true.
    static bool shutdown();

    // Results of playRecordedGame at the end of a recording and when it cannot be played.
    enum PlayStatus : int32_t { Play_Ended = -6, Play_Failed = -7 };

    int32_t getMode() const { return m_mode; }
    void setMode(int32_t mode) { m_mode = mode; }

    // The "Recorder" entry of the game start-up list.
    static bool startRecorderInGame();
    static bool shutdownRecorderInGame();
    // Saves an order as it is sent.
    void savePacket(const Order* order);
    // Sends the recorded orders of the frame through GameObj::SendOrder; a status (0, or one of
    // PlayStatus).
    int32_t playRecordedGame(uint32_t frame);
    void updateSwitchPlayer();
    void setLocalPlayerID(uint32_t index);
    // The local player's slot that the recording being played stored.
    uint32_t getLocalPlayerIndex() const { return m_localPlayerIndex; }
    void saveGameSettings();
    // Records the next game (or not).
    void enableRecorder(bool record);
    // Plays the recording of that name.
    void loadRecordedGame(const char* name, bool flag);
    // Writes the recording so far, as at `frame`.
    void snapshot(uint32_t frame, bool flag);

    // Scripted by tests until recordings exist: what playRecordedGame answers.
    int32_t m_playStatus = 0;

private:
    static Recorder* ms_instance;
    int32_t m_mode = Mode_Off;
    uint32_t m_localPlayerIndex = 0;
};
