// The legacy edition's saved games as a whole: the singleton of the application start-up entry
// "SaveGameIO" with its three flags (saving, loading, loading with a game running), the game
// start-up list's entries around the object sections, and the bookkeeping by which a failed load
// takes back what it built. A save is always the RAM stream in line words written as one gzip
// member at level 9; no title, no version. Game thread only.
//
// saveGame, loadGame and generateSaveGame stand on the game session (GameIOSave.cpp, in the game
// session's instance); the rest is the save container's.
#pragma once

#include <cstdint>

#include "Source/Engine/Saveable.h"

class SaveGameData;

class GameIO {
    friend class GameIOAccess;
    static GameIO* s_instance;
    bool m_saving = false;
    bool m_loading = false;
    bool m_loadingInGame = false;

public:
    // Made and freed by the start-up entry; null outside its life.
    static bool startup();
    static bool shutdown();
    static GameIO* i();
    bool isSaving() const { return m_saving; }
    bool isLoading() const { return m_loading; }
    static bool loadGameIsLoadingInGame();

    // What a load built and has not finished reading: a failed load's objects, deleted (after the
    // game they were linked into was shut down) by discardFailedLoad with the post-restores still
    // pending.
    static void discardFailedLoad();
    static void beginLoad();
    static void readingNow(const SaveObject* object);
    static void builtForRead(SaveObject* object);

    // The game start-up entry "Savegame" (nothing to do) and the object sections' entries, which
    // hand on to the container; each true.
    static bool restoreIDMap(SaveGameData* data);
    static bool restoreObjectDatabase(SaveGameData* data);
    static bool createIDMap(SaveGameData* data, SaveType type);
    static bool saveObjectDatabase(SaveGameData* data, SaveType type);
    static bool pregame();
    static bool postgame();

    // 0 when the game was written to `path`; 1 when a cinematic plays (savingRefusedNow), the
    // path does not convert, less than kMinFreeBytes are free in its folder, or the game does not
    // save.
    static int saveGame(const char* path, SaveType type);
    // A game is not saved while a cinematic plays: neither the cinematic nor its manager is in a
    // save, so the loaded game would go on without it and with its ships held as it left them.
    // True, with a trace naming `path`, when a save of that type is refused now. The out-of-sync
    // dump (a deterministic save, read only to compare peers) is taken all the same.
    static bool savingRefusedNow(const char* path, SaveType type);
    // 0 when the game was read from `path` and runs, 1 when it was refused.
    static int loadGame(const char* path);
    // The zero header, the game settings and the game object with its start-up list into `data`;
    // false on a failure (the saving flag then stays set).
    static bool generateSaveGame(SaveGameData* data, SaveType type);
    static constexpr uint64_t kMinFreeBytes = 10ull * 1024 * 1024;
    // The free bytes a save finds, given by a test on either side of the floor; a negative figure
    // asks the disk again.
    static void overrideFreeSpace(int64_t bytes);
};
