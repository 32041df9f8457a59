// The game start-up list: the 68 modules that live for exactly one game, each with optional
// start-up, shut-down, save and restore functions. A new game starts them in table order, the end
// of a game shuts them down in reverse, a save calls their saves in table order (the table is the
// order of the save stream) and a load runs each restore in place of the start-up. GameObj drives
// it; the GameInit functions are the small adapters the table needs. Game thread only.
#pragma once

#include "Source/Engine/InitList.h"

namespace GameObjInit {

// Each returns null, or the walk's error text.
const char* Initialize();
const char* Shutdown();
const char* Save(SaveGameData* data, SaveType type);
const char* Restore(SaveGameData* data);

// The table (68 entries and the terminating one) and the list over it.
const InitListEntry* Entries();
InitList* List();

// The walker's progress callback: the loading screen, then the lobby, so that a multiplayer lobby
// stays responsive while a game loads.
void LoadingUpdateCallback(int index, int count, const wchar_t* name);

}  // namespace GameObjInit

namespace GameInit {

bool startSyncChecking();
bool stopSyncChecking();
bool musicStopFE();
bool soundEnterGame();
bool soundLeaveGame();
bool startGameTasksPreInGame();
bool stopGameTasks();
bool RenderPreLevel();
bool initLoadLevel();
bool initRestoreLevel(SaveGameData* data);
bool clearDebugRenderQueue();
bool StartStatRecording();
bool ResumeStatRecording(SaveGameData* data);
bool StopStatRecording();
bool AIInit();
bool AIShutdown();
bool AISave(SaveGameData* data, SaveType type);
bool AIRestore(SaveGameData* data);
bool StartupBackgroundFX();
bool ShutdownBackgroundFX();
bool ApplyProfileGameOptions();
bool StartupSagaScript();
bool ShutdownSagaScript();
bool SaveSagaScript(SaveGameData* data, SaveType type);
bool RestoreSagaScript(SaveGameData* data);
bool musicPlayDefault();
bool musicStop();
bool ResetStateBlockVar();

}  // namespace GameInit
