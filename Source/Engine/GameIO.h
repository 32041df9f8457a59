// Saved games as a whole. Stand-in of the load the application object asks for and of the game
// start-up list's entries ("Savegame", "IDMap", "SaveDatabase"); the save-game issue completes it.
// The object numbering and the object database go to the save container itself.
#pragma once

#include "Source/Engine/Saveable.h"

class SaveGameData;

class GameIO {
public:
    // 0 when the saved game at `path` was loaded and its game runs, non-zero otherwise. Until
    // saved games can be loaded it says so and fails.
    static int loadGame(const char* path);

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
};
