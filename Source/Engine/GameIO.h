// Saved games as a whole: a save frames the game settings, the game-session object and every game
// module's part in the order of the game start-up list, and writes it compressed (or as hex text)
// with an optional title footer; a load refuses saves of a newer program, restores the settings
// and lets the game session rebuild the game. Also the game start-up list's entries "Savegame",
// "IDMap" and "SaveDatabase". Game thread only.
//
// The saving and loading roads themselves (saveGame, loadGame, generateSaveGame) stand on the game
// session and are built with it (GameIOSave.cpp); the rest is the save container's.
#pragma once

#include <cstdint>

#include "Source/Engine/Saveable.h"

class SaveGameData;

class GameIO {
public:
    // The application start-up entry "SaveGameIO": makes / frees the singleton. True.
    static bool startup();
    static bool shutdown();
    // Null outside the entry's life.
    static GameIO* i();

    // Writes the running game to `path` (an alias path; with `uniqueName` the next free
    // "savegame<n>.<ext>" in the path's folder). True when the save FAILED: the path cannot be
    // converted, less than 10 MiB is free there (nothing is written then), or a module fails to
    // save (the file is written all the same).
    static bool saveGame(const char* path, SaveType type, bool textMode, bool uniqueName, const wchar_t* title);
    // Loads the saved game at `path` and starts it. True when the load FAILED: a newer changelist
    // or network version, damage, or a module that does not restore (the refusal names the file).
    static bool loadGame(const char* path);
    // The game settings, the game-session object and the start-up list's modules into `data`.
    // True when the whole game was written.
    static bool generateSaveGame(SaveGameData* data, SaveType type);
    // A load is under way that replaces a running game.
    static bool loadGameIsLoadingInGame();
    // The write mode of binary saves.
    static int getSaveMode() { return 0; }

    // Saving asks the disk for the bytes free to the program in the save's folder. Tests put the
    // free space at either side of the 10 MiB floor by giving a figure here; a negative one
    // (the default) asks the disk again.
    static void overrideFreeSpace(int64_t bytes);
    static constexpr uint64_t kMinFreeBytes = 10ull * 1024 * 1024;

    bool isSaving() const { return m_saving; }
    bool isLoading() const { return m_loading; }

    static bool pregame();
    static bool postgame();
    static bool createIDMap(SaveGameData* data, SaveType type);
    static bool restoreIDMap(SaveGameData* data);
    static bool saveObjectDatabase(SaveGameData* data, SaveType type);
    static bool restoreObjectDatabase(SaveGameData* data);

    // A load builds the objects of its object database first and reads them afterwards: an object
    // built and not read yet holds only what its restore constructor made. When the load fails,
    // what it started is shut down and deletes the objects it owns; those never read that nothing
    // deleted go with discardFailedLoad, and so do the members still waiting for a post-restore,
    // so that a damaged file costs nothing.
    // A new load: objects an earlier failed load left unread and nobody discarded stay as they
    // are (still listed), but their addresses are no longer taken for this load's, since an
    // address freed since then may now hold a live object its owner deletes.
    static void beginLoad();
    static void builtForRead(SaveObject* object);
    static void readingNow(const SaveObject* object);
    static void discardFailedLoad();

private:
    friend class GameIOAccess;
    static GameIO* s_instance;
    bool m_saving = false;
    bool m_loading = false;
    bool m_loadingInGame = false;
};
