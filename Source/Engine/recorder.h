// Records games and plays recordings back. A recording is the game settings' image followed by every
// order executed, each with the frame it was given on; the simulation being deterministic, that is
// enough to play the whole game again. During playback the playback network asks for each frame's
// orders, and the rest of the engine reads the mode to shut out input and computer players.
//
// File form (little-endian): u32 tag (RecordedGameFormat.h), u32 data length (0xFFFFFFFF until the
// recording ends), u32 local player index, u32 last frame, u32 frame of an alternative snapshot, the
// settings image (GameSettings::writeImage), then records {u32 frame, u32 length, the order's
// serialised bytes}.
//
// One recorder at a time (Recorder::i()), made on first use and released when the game shuts down
// or the application ends; game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RecordedGameFormat.h"

class ByteStream;
class GameSettings;
class Order;

// A recording loaded for playback: its header, its order records and the next record to play.
struct RecordedGame {
    static constexpr uint32_t kTag = RecordedGameFormat::kTag;
    static constexpr uint32_t kHeaderSize = RecordedGameFormat::kHeaderSize;
    static constexpr uint32_t kImageOffset = 20;
    static constexpr uint32_t kOpenLength = 0xFFFFFFFFu;
    // Pause and unpause: never recorded.
    static constexpr uint8_t kPauseOrder = RecordedGameFormat::kPauseOrder;
    static constexpr uint8_t kUnpauseOrder = RecordedGameFormat::kUnpauseOrder;

    uint8_t header[kHeaderSize] = {};
    std::vector<uint8_t> data;
    size_t cursor = 0;
    // The frame at which playback ends.
    uint32_t maxFrame = 0;
    // The file it was loaded from, for the reports of playback.
    std::string path;
};

class Recorder {
public:
    enum Mode : int32_t { Mode_Off = 0, Mode_Playback = 1, Mode_Record = 2 };

    // Results of loading and playing (the status keeps the last one).
    enum Status : int32_t {
        Status_Loaded = -1,
        Status_LoadedUnended = -2,
        Status_CannotOpen = -3,
        Status_WrongTag = -4,
        Status_LengthMismatch = -5,
        Play_Ended = -6,
        Play_Failed = -7,
        Status_Nothing = -8,
    };

    // Where recordings live, in the current profile's folder.
    static constexpr const char* kRecGamePlayerName = RecordedGameFormat::kTempName;
    static constexpr const char* kRecGameLoadDir = "player:playback\\";
    static constexpr const char* kRecGamePlayerSnapshot = RecordedGameFormat::kSnapshotName;

    // The recorder, created on first use.
    static Recorder* i();
    static void release();
    // The application shut-down entry: releases the recorder; true.
    static bool shutdown();

    int32_t getMode() const { return m_mode; }
    void setMode(int32_t mode) { m_mode = mode; }
    int32_t getStatus() const { return m_status; }

    // Recording on (mode 2) or off before a game; refused (false, nothing changes) without the
    // option "enablerecord", under a checked playback, once the universe has run a frame, or while
    // playing back. Otherwise the result is `on`.
    bool enableRecorder(bool on);

    // The "Recorder" entry of the game start-up list: a game under sync checking records itself.
    static bool startRecorderInGame();
    // Ends a recording (its length and last frame written), frees a playback, releases the
    // recorder; true.
    static bool shutdownRecorderInGame();

    // Opens the recording file and writes its header (mode 2 only). A file that cannot be opened
    // is a fatal report and switches recording off; in this edition's legacy form, so does a
    // start-fleet suffix longer than the image holds (warned).
    void saveGameSettings();
    // Appends an order with the current frame; pause and unpause are never recorded.
    void savePacket(const Order* order);

    // Loads "player:playback\<name>", makes its settings the running ones and asks for the game to
    // start; one of Status (-1 .. -5). Settings no game could have written refuse the file as -4,
    // traced naming the field. Here records whose frames go back, or (in a recording that ended)
    // that run past the data, refuse the file; of a recording that never ended, a record cut off at
    // the end is dropped, and playback ends before the last frame it holds, which may lack orders.
    // The legacy form plays such records as playRecordedGame says, and a recording that never
    // ended to the frame after its last whole record.
    int32_t loadRecordedGame(const char* name, bool checkedPlayback);
    // Sends the orders recorded for `frame`, in file order; their number, or -6 once the recording
    // has ended (then and on every later call), -7 with nothing loaded. A record whose bytes hold
    // no order is skipped, reported with the file's name. In the legacy form a record running past
    // the data ends playback (-6) and one going back to a frame already played is skipped, each
    // traced with the file and the byte it starts at.
    int32_t playRecordedGame(uint32_t frame);
    int32_t getMaxFrame() const;

    uint32_t getLocalPlayerID() const { return m_localPlayerID; }
    void setLocalPlayerID(uint32_t id) { m_localPlayerID = id; }
    // During playback: view the next player at the game's next step.
    void requestSwitchPlayer() { m_switchRequest = m_mode == Mode_Playback; }
    void updateSwitchPlayer();

    // Copies the recording so far to a snapshot file whose header says it ends at `frame` (at
    // offset 16 instead of 12 when `alternative`); recording goes on.
    void snapshot(uint32_t frame, bool alternative);
    // Copies the last finished recording (the legacy form: the temporary recording) to a path;
    // false when either file cannot be opened.
    bool saveRecordedGameAs(const char* path) const;

    // The temporary recording file of a local player.
    static std::string tempFileName(uint32_t localPlayerID);
    // The sync-checking level a checked playback found in its recording (-1 without one; the
    // legacy form keeps it).
    int32_t getCheckedSyncLevel() const { return m_checkedSyncLevel; }
    // The word a checked playback computes for the recording's level: the minimal one for level 1,
    // none (null) for the others and without a checked playback.
    typedef uint32_t (*SyncCheckFunction)(bool withoutRandomStreams);
    SyncCheckFunction getSyncCheckFunction() const { return m_syncCheck; }

    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

private:
    Recorder() = default;
    ~Recorder();

    void endRecording();
    // The recording at the path with its header and data read, or null (the status says why).
    std::unique_ptr<RecordedGame> readRecording(const std::string& path);
    // The first field of a settings image that no game could have written, or empty when it is
    // sound (each edition's own settings layout).
    static std::string imageFault(const uint8_t* image);
    // A recording read: made the one playing, its settings the running ones (into settings made
    // for it when there are none, settingsForPlayback), the game's start asked for; the status.
    int32_t startPlayback(std::unique_ptr<RecordedGame> game, const std::string& path, bool checkedPlayback);
    static GameSettings* settingsForPlayback();
    // Decodes the whole record at byte `at` of the data and sends its order as played back; false
    // (traced with the file and the byte) when its bytes hold no order.
    bool sendRecord(const RecordedGame& game, size_t at, uint32_t frame) const;
    // The snapshot file of a frame.
    std::string snapshotName(uint32_t frame) const;

    static Recorder* ms_instance;
    // The file of the last recording made, kept across releases so that keeping a recording after
    // its game copies that game's file and not the file of whichever id a new recorder starts with.
    static std::string ms_lastRecording;

    std::unique_ptr<ByteStream> m_file;
    int32_t m_status = Status_Nothing;
    int32_t m_mode = Mode_Off;
    std::unique_ptr<RecordedGame> m_loaded;
    bool m_checkedPlayback = false;
    int32_t m_checkedSyncLevel = -1;
    SyncCheckFunction m_syncCheck = nullptr;
    uint32_t m_localPlayerID = 0;
    bool m_switchRequest = false;
};
