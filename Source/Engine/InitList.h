// Init lists: static tables of named modules that start in table order, shut down in reverse,
// save and restore in table order. A failing start stops the walk and undoes what was started.
#pragma once

#include <cstdint>

#include "Source/Engine/SaveGameData.h"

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
