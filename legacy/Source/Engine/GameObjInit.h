// The legacy game start-up list: the 64 modules that live for exactly one game, each with optional
// start-up, shut-down, save and restore functions. A new game starts them in table order, the end
// of a game shuts them down in reverse, a save calls their saves in table order (the order of the
// save stream) and a load runs each restore in place of the start-up. A start-up that fails ends
// the walk: nothing after it starts and what started shuts down again. The GameInit functions are
// the small adapters the table needs; those of modules not built yet report their calls. Game
// thread only.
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
bool startGameTasksPreInGame();
bool stopGameTasks();
bool clearDebugRenderQueue();
bool StartStatRecording();
bool ResumeStatRecording(SaveGameData* data);
bool StopStatRecording();
bool AIInit();
bool ShutdownSagaScript();
bool ResetStateBlockVar();
bool selectionRestoreStatics(SaveGameData* data);
bool selectionSaveStatics(SaveGameData* data, SaveType type);
bool startSyncChecking();
bool stopSyncChecking();
bool pingSaveModule(SaveGameData* data, SaveType type);
bool pingRestoreModule(SaveGameData* data);
bool pingStartup();
bool pingShutdown();
void stopPingTask();
bool playBalanceStatsDump();
bool musicStopFE();
bool musicStartFE();
bool soundEnterGame();
bool soundLeaveGame();
bool musicPlayDefault();
bool musicStop();
bool soundEventHandlerStartup();
bool soundEventHandlerShutdown();
bool orderFeedbackStartup();
bool orderFeedbackShutdown();
bool smStartup();
bool smShutdown();
bool shipIconsCreate();
bool shipIconsDestroy();
bool campaignGameSave(SaveGameData* data, SaveType type);
bool campaignGameRestore(SaveGameData* data);
bool fogOfWarVisStartup();
bool fogOfWarVisShutdown();
bool simVisStartup();
bool simVisShutdown();
bool battleScarStartup();
bool battleScarShutdown();
bool battleScarSave(SaveGameData* data, SaveType type);
bool battleScarRestore(SaveGameData* data);
bool engineTrailStartup();
bool engineTrailShutdown();
bool teamColourSave(SaveGameData* data, SaveType type);
bool teamColourRestore(SaveGameData* data);
bool sensorsBlobsStartup();
bool sensorsBlobsShutdown();
bool bgLightAnimStartup();
bool bgLightAnimShutdown();
bool autoLODStartup();
bool autoLODShutdown();
bool StartupBackgroundFX();
bool ShutdownBackgroundFX();
bool nebulaGroupsStartup();
bool nebulaGroupsShutdown();
bool nebulaGroupsSave(SaveGameData* data, SaveType type);
bool nebulaGroupsRestore(SaveGameData* data);
bool dustCloudGroupsStartup();
bool dustCloudGroupsShutdown();
bool dustCloudGroupsSave(SaveGameData* data, SaveType type);
bool dustCloudGroupsRestore(SaveGameData* data);
bool dustCloudGroupsRecompute();
bool initReactiveFleet();
bool reactiveFleetShutdown();
bool rgmStartup();
bool rgmShutdown();
bool RenderPreLevel();
bool universeSave(SaveGameData* data, SaveType type);
bool universeRestore(SaveGameData* data);
bool universeInterpStartup();
bool universeInterpShutdown();
bool ccStartup();
bool ccShutdown();
void stopCameraCommandTask();
bool viewStartup();
bool viewShutdown();
bool viewSave(SaveGameData* data, SaveType type);
bool viewRestore(SaveGameData* data);
bool mainScreenStartup();
bool mainScreenShutdown();
bool frontendStartup();
bool frontendShutdown();
bool initLoadLevel();
bool initRestoreLevel(SaveGameData* data);
bool startRecorderInGame();
bool shutdownRecorderInGame();
bool intStartup();
bool intShutdown();
bool intSave(SaveGameData* data, SaveType type);
bool intRestore(SaveGameData* data);
bool nisStartup();
bool nisShutdown();
bool AIShutdown();
bool AISave(SaveGameData* data, SaveType type);
bool AIRestore(SaveGameData* data);
// "GameLua": the hooks the application installs (its game script libraries in its Lua state);
// without them the row starts and ends nothing.
void setGameLuaHooks(bool (*startup)(), bool (*shutdown)());
bool gameLuaStartup();
bool gameLuaShutdown();
bool ApplyProfileGameOptions();
bool mineSpheresStartup();
bool mineSpheresShutdown();
bool StartupSagaScript();
bool SaveSagaScript(SaveGameData* data, SaveType type);
bool RestoreSagaScript(SaveGameData* data);

}  // namespace GameInit
