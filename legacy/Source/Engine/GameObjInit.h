// The legacy game start-up list: the 64 modules that live for exactly one game, each with optional
// start-up, shut-down, save and restore functions. A new game starts them in table order, the end
// of a game shuts them down in reverse, a save calls their saves in table order (the order of the
// save stream) and a load runs each restore in place of the start-up. Game thread only.
#pragma once

#include "Source/Engine/InitList.h"

namespace GameObjInit {

constexpr int kEntryCount = 64;

// Each returns null, or the walk's error text.
const char* Initialize();
const char* Shutdown();
const char* Save(SaveGameData* data, SaveType type);
const char* Restore(SaveGameData* data);

// The table (64 entries and the terminating one) and the list over it.
const InitListEntry* Entries();
InitList* List();

}  // namespace GameObjInit

namespace GameInit {

bool staticInit();
bool musicStopFE();
bool musicStartFE();
bool ResetStateBlockVar();
bool AIInit();

}  // namespace GameInit
