// The sync checker: after each frame's orders ran, a 32-bit sync word summarising the simulation,
// at one of five levels, and the snapshots an out-of-sync dump writes. One instance,
// g_syncChecking, from the game start-up entry that creates it to the one that deletes it. Game
// thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class SaveGameData;

enum SyncCheckingLevel : int32_t {
    syncCheckingLevelNone = 0,
    syncCheckingLevelMinimal = 1,
    syncCheckingLevelExtremeText = 2,
    syncCheckingLevelExtremeCRC = 3,
    syncCheckingLevelExtremeBinary = 4,
};

struct SyncCheckObj {
    SyncCheckObj();
    ~SyncCheckObj();
    std::unique_ptr<SaveGameData> data;
    int32_t frame = -1;
};

// A subscriber that holds snapshots back from trimming. Nothing in the game subscribes one.
struct SyncCheckUser {
    void setDefaultValue();
    uint32_t frame = 0xFFFFFFFFu;
    bool active = false;
    std::vector<int32_t> frames;
};

class SyncChecking {
public:
    typedef uint32_t (*LevelFunction)(bool);

    SyncChecking();
    ~SyncChecking();
    SyncChecking(const SyncChecking&) = delete;
    SyncChecking& operator=(const SyncChecking&) = delete;

    static bool isLevelValid(int32_t level) { return level >= 0 && level < 5; }
    // The game start-up list's in-game entry: snapshots kept in network games, the buffer size
    // and level from the game settings.
    static bool startupInGame();
    static bool shutdownInGame();

    void reset();
    // The sync word of the current state.
    uint32_t process();
    SyncCheckingLevel getLevel() const { return m_level; }
    SyncCheckObj* getSyncCheckObj(int32_t frame);
    // The save file and the snapshots of the last frames (each edition names them its own way).
#include "Source/Engine/Network/SyncCheckingDumps.h"
public:
    // Whether this peer hosts the game's session (true without one).
    static bool IsCaptain();
    void unsubscribeUser(SyncCheckUser* user);

    // Tools replace the level function with one of their own (the digest of a simulation they
    // run themselves); null restores the level's.
    void setLevelFunction(LevelFunction function);
    // The level function of the game settings' level.
    void selectLevel();

    const std::deque<std::unique_ptr<SyncCheckObj>>& history() const { return m_history; }
    bool keepsSnapshots() const { return m_keepSnapshots; }
    int32_t getBufferSize() const { return m_bufferSize; }
    // The frame at which a debugging run forces this peer out of step (option outOfSync), or -1.
    int32_t getOutOfSyncFrame() const { return m_outOfSyncFrame; }
    // A value debugging scripts store to provoke an out-of-sync test; the game never reads it.
    int32_t m_outOfSyncTest = 0;

    // The file-name text: letters, digits, '_' and '-' kept, anything else becomes '_'.
    static std::string SafeName(const std::string& text);
    // This machine's name for dump files: COMPUTERNAME, else the host name.
    static std::string MachineName();

    // Level 1, the minimal word (each edition computes its own).
    static uint32_t syncCheckingNone(bool);
    static uint32_t syncCheckingMinimal(bool);
    static uint32_t syncCheckingExtremeText(bool);
    static uint32_t syncCheckingExtremeCRC(bool);
    static uint32_t syncCheckingExtremeBinary(bool);

private:
    uint32_t syncCheckingExtreme(int32_t type);
    void manageSyncCheckObjList();

    LevelFunction m_levelFunction = nullptr;
    SyncCheckingLevel m_level = syncCheckingLevelNone;
    std::deque<std::unique_ptr<SyncCheckObj>> m_history;
    std::vector<SyncCheckUser*> m_users;
    bool m_keepSnapshots = false;
    int32_t m_dumpCount = 3;
    int32_t m_bufferSize = 50;
    int32_t m_outOfSyncFrame = -1;
    SyncCheckObj m_current;
    LevelFunction m_override = nullptr;
};

extern SyncChecking* g_syncChecking;
