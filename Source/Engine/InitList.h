// Init lists: static tables of named modules that start in table order, shut down in reverse,
// save and restore in table order. A failing start stops the walk and undoes what was started.
#pragma once

#include <cstdint>

// The save container, which stands above the init lists.
class SaveGameData;
enum SaveType : int32_t;

struct InitListEntry {
    const char* name;  // null ends the table
    bool (*startup)();
    bool (*shutdown)();
    bool (*save)(SaveGameData* data, SaveType type);
    bool (*restore)(SaveGameData* data);
};

struct InitList {
    int32_t started;  // entries up, which is also the index of the next entry to start
    InitListEntry* entries;
};

// (index of the entry about to be handled, entries in the table, display name of the entry).
typedef void (*InitProgressCallback)(int index, int count, const wchar_t* name);

// Each returns null on success, else a text that stays valid until the next failing walk.
const char* initStartupSystems(InitList* list, InitProgressCallback progress);
const char* initShutdownSystems(InitList* list);
const char* initSaveSystems(InitList* list, SaveGameData* data, SaveType type);
const char* initRestoreSystems(InitList* list, SaveGameData* data, InitProgressCallback progress);

// Called by an entry's start-up or restore, or by anything they call (a data file they load): the
// entry fails whatever it answers, and the walk's error text gives `why` after the entry's name
// ("Error starting up <entry>. <why>. "); the first refusal of an entry stands. Outside an entry's
// start-up or restore there is no start to refuse: false, and nothing is kept.
bool initRefuseStartup(const char* why);

// Called by an entry's start-up or restore that made `count` fatal reports about a part of its own
// it then kept out of the game (a computer player whose script failed stays inactive while the
// game goes on): those reports do not fail the entry. Any other fatal report still does. Outside
// an entry's start-up or restore there is nothing to excuse.
void initExcuseFatalReports(uint32_t count);
// How many fatal reports were excused since the program started: what reads on after an entry
// (a save being loaded) leaves them out as the walk does.
uint32_t initExcusedFatalReports();

// The init lists stand below the game they start up: what they ask of it, the game installs as
// these hooks. An unset hook answers as if there were no game.
// Run after each entry that a restore walk restores soundly: the save container's completion of
// the objects restored so far (SaveGameData installs it). Not run after an entry that failed.
void initSetRestoredHook(void (*hook)(SaveGameData* data));
// Run before each entry that a restore walk restores, with the entry's name: where the load stands,
// for the refusal of a damaged save (SaveGameData installs it).
void initSetRestoringHook(void (*hook)(SaveGameData* data, const char* entry));
// Whether a network game is being set up: a start-up walk with a progress callback then ends by
// showing the text that waits for the other players twice (the game settings install it).
void initSetNetworkGameHook(bool (*hook)());
