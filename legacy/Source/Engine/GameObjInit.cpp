#include "Source/Engine/GameObjInit.h"

#include "Source/Engine/ATI.h"
#include "Source/Engine/Avoidance/AvoidanceBoxes.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Graphics/BgLightAnim.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Ent/Resource/ResourceGroupManager.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Network/PlayBalanceStats.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/region.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/Session/LuaCampaign.h"
#include "Source/Saga/Session/LuaObjectives.h"
#include "Source/SoundManager/SoundHooks.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"

namespace {

// The mission scripts' session-floor libraries join the library manager with the game's start-up.
LuaCampaignLib& gCampaignScriptLibrary = LuaCampaignLib::instance();
LuaObjectivesLib& gObjectivesScriptLibrary = LuaObjectivesLib::instance();

}  // namespace

namespace GameInit {

// The static data stay open for the whole program: the application's list closes them at its end.
bool staticInit() { return true; }

// The game tasks start with the game object; nothing else starts here.
bool startGameTasksPreInGame() { return true; }

bool stopGameTasks()
{
    if (GameObj* game = GameObj::Instance())
        game->stopTask();
    stopCameraCommandTask();
    stopPingTask();
    return true;
}

bool clearDebugRenderQueue()
{
    DebugRender::Clear("");
    return true;
}

bool StartStatRecording()
{
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->RecordStart(universe);
    return true;
}

bool ResumeStatRecording(SaveGameData*)
{
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->ResumeRecording(universe);
    return true;
}

bool StopStatRecording()
{
    const GameObj* game = GameObj::Instance();
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->RecordStop(universe, game != nullptr && game->getState() != GameObj::State_Running);
    return true;
}

// The computer players of the running game.
bool AIInit()
{
    if (GameObj* game = GameObj::Instance())
        game->AIInit();
    return true;
}

bool ShutdownSagaScript() { return Saga::Shutdown(); }

// The shader variables that meshes set during the game go back to their defaults (a texture
// variable to the white texture), so that no block keeps a texture of the level that ended.
bool ResetStateBlockVar()
{
    if (StateBlockManager* manager = StateBlockManager::i())
        manager->resetVariables();
    return true;
}

// ---- Modules whose legacy subsystems are not built yet ------------------------------------------

// Selections keep no state of their own between games: every selection lives in the object that
// owns it and is saved with that owner. The two rows only hold the selection's place in the save
// order, so nothing is written or read and both succeed.
bool selectionRestoreStatics(SaveGameData*) { return true; }

bool selectionSaveStatics(SaveGameData*, SaveType) { return true; }

// The sync checker exists before anything is simulated; the list's second "SyncChecking" row
// turns it to the game (SyncChecking::startupInGame) once the level is loaded.
bool startSyncChecking()
{
    delete g_syncChecking;
    g_syncChecking = new SyncChecking;
    return true;
}

bool stopSyncChecking()
{
    delete g_syncChecking;
    g_syncChecking = nullptr;
    return true;
}

bool pingSaveModule(SaveGameData* data, SaveType type) { return PingManager::SaveModule(data, type); }

bool pingRestoreModule(SaveGameData* data) { return PingManager::RestoreModule(data); }

bool pingStartup() { return PingManager::Startup(); }

bool pingShutdown() { return PingManager::Shutdown(); }

void stopPingTask()
{
    if (PingManager* ping = PingManager::Instance())
        ping->stopTask();
}

// The front-end music plays again when a game ends.
bool musicStartFE()
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicStartFE();
    return true;
}

// The simulation's sound hooks are in while the game runs. Without a sound manager (no sound entry
// ran) there is nothing to tell.
bool soundEnterGame()
{
    installSoundHooks();
    return SoundManager::i() == nullptr || SoundManager::i()->EnterGame();
}

bool soundLeaveGame()
{
    SimHooks::sound() = SimHooks::Sound();
    return SoundManager::i() == nullptr || SoundManager::i()->LeaveGame();
}


// The fog of war's fading switch, on for the game's length.
bool fogOfWarVisStartup() { return FogOfWarVis::Startup(); }

bool fogOfWarVisShutdown() { return FogOfWarVis::Shutdown(); }

// The objects' effect events reach their visuals for the game's length.
bool simVisStartup() { return SimVis::startup(); }

bool simVisShutdown() { return SimVis::shutdown(); }

// The manager and the view's answers to the hits that scar, for the game's length.
bool battleScarStartup()
{
    const bool started = BattleScarManager::startup();
    BattleScarHooks::install();
    return started;
}

bool battleScarShutdown()
{
    BattleScarHooks::uninstall();
    return BattleScarManager::shutdown();
}

// The manager with the scarred objects' lists (their models read them back once loaded).
bool battleScarSave(SaveGameData* data, SaveType type) { return BattleScarHooks::saveGame(data, type); }

bool battleScarRestore(SaveGameData* data)
{
    BattleScarHooks::install();
    return BattleScarHooks::restoreGame(data);
}

// The trail, burn and glow managers, in that order, stopping at the first that fails; the
// simulation's word on the objects' trails reaches them while the trails run.
bool engineTrailStartup()
{
    if (!(EngineTrailManager::startup() && EngineBurnManager::startup() && EngineGlowManager::startup()))
        return false;
    engineTrailHooksInstall();
    return true;
}

bool engineTrailShutdown()
{
    engineTrailHooksRemove();
    return EngineTrailManager::shutdown() && EngineBurnManager::shutdown() && EngineGlowManager::shutdown();
}

// The team colours a full save carries, owned by the registry again after a load (a deterministic
// save and load leave them out).
bool teamColourSave(SaveGameData* data, SaveType type) { return TeamColourRegistry::SaveSingleton(data, type); }

bool teamColourRestore(SaveGameData* data) { return TeamColourRegistry::RestoreSingleton(data); }

// The sensors view's blob file and templates, for the game's length. A blob file that cannot be
// loaded is reported (naming the file) and leaves the sensors view without blobs; the game starts
// all the same, as it does without the camera's or the other interface files.
bool sensorsBlobsStartup()
{
    ::sensorsBlobsStartup();
    return true;
}

bool sensorsBlobsShutdown() { return ::sensorsBlobsShutdown(); }

// The sensors view's tuning file, its world template and the cloud outlines; a missing tuning file
// leaves the defaults.
bool smStartup() { return ::smStartup(); }

bool smShutdown() { return ::smShutdown(); }

// The sky's light animation, listening for the models' events for the game's length.
bool bgLightAnimStartup() { return BgLightAnim::Startup(); }

bool bgLightAnimShutdown() { return BgLightAnim::Shutdown(); }

// The ship pass's level of detail, built anew with this game's tuning and options.
bool autoLODStartup() { return AutoLOD::Startup(); }

bool autoLODShutdown() { return AutoLOD::Shutdown(); }

bool nebulaGroupsStartup() { return NebulaGroupManager::startup(); }

bool nebulaGroupsShutdown() { return NebulaGroupManager::shutdown(); }

bool nebulaGroupsSave(SaveGameData* data, SaveType type) { return NebulaGroupManager::saveStatics(data, type); }

bool nebulaGroupsRestore(SaveGameData* data) { return NebulaGroupManager::restoreStatics(data); }

bool dustCloudGroupsStartup() { return DustCloudGroupManager::startup(); }

bool dustCloudGroupsShutdown() { return DustCloudGroupManager::shutdown(); }

bool dustCloudGroupsSave(SaveGameData* data, SaveType type) { return DustCloudGroupManager::saveStatics(data, type); }

bool dustCloudGroupsRestore(SaveGameData* data) { return DustCloudGroupManager::restoreStatics(data); }

bool dustCloudGroupsRecompute() { return DustCloudGroupManager::recomputeDustCloudGroups(); }

bool initReactiveFleet() { return ReactiveFleet::initialise(); }

bool reactiveFleetShutdown() { return ReactiveFleet::shutdown(); }

// The named resource groups the picker gives group targets: the registry is made with the game
// and goes with every group it holds.
bool rgmStartup() { return ResourceGroupManager::i() != nullptr; }

bool rgmShutdown()
{
    ResourceGroupManager::release();
    return true;
}

// Before a level loads, the dust clouds' ambient colour is the lights' again: a level that wants its
// own sets it while it loads, and none may keep the one the last level chose.
bool RenderPreLevel()
{
    DustCloud::SetAmbientOverride(false, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    return true;
}

// The drawn objects' interpolation task, run by the game frame (after the camera command, whose
// orbit camera it measures from).
bool universeInterpStartup() { return UniverseInterp::Startup(); }

bool universeInterpShutdown() { return UniverseInterp::Shutdown(); }

// The camera command and the viewer are the cameras' own (CameraCommand.cpp, Viewer.cpp); the
// viewer's rows also put the cameras' side of the simulation's hooks in and take it out, so an
// object deleted while a game runs leaves the render lists (the legacy program installs no view
// hooks of its own yet).
bool ccStartup() { return ::ccStartup(); }

bool ccShutdown() { return ::ccShutdown(); }

void stopCameraCommandTask()
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->stopTask();
}

bool viewStartup()
{
    installCameraHooks();
    return ::viewStartup();
}

bool viewShutdown()
{
    const bool done = ::viewShutdown();
    SimHooks::camera() = SimHooks::Camera();
    return done;
}

bool viewSave(SaveGameData* data, SaveType type) { return ::viewSave(data, type); }

bool viewRestore(SaveGameData* data)
{
    installCameraHooks();
    return ::viewRestore(data);
}

// The interface above the session installs the main screen (MainScreen::Initialize, Denitialize).
bool mainScreenStartup() { return GameObj::hooks().startMainScreen(); }

bool mainScreenShutdown() { return GameObj::hooks().stopMainScreen(); }

// The front end above the session shows the game's screens (SpaghettiFrontEnd::StartupInGameFrontend,
// ShutdownInGameFrontend).
bool frontendStartup() { return GameObj::hooks().startInGameFrontend(); }

bool frontendShutdown() { return GameObj::hooks().stopInGameFrontend(); }

bool initLoadLevel() { return GameObj::LoadLevel(); }

bool initRestoreLevel(SaveGameData*) { return GameObj::RestoreLevel(); }

// The cinematics for the game's length; their curves' counters reach the renderer's statistics
// page while they run.
bool nisStartup()
{
    if (!NISManager::startup())
        return false;
    grdNURBSStat = &NURBSCurve::getStat;
    return true;
}

bool nisShutdown()
{
    grdNURBSStat = nullptr;
    return NISManager::shutdown();
}

// The computer players end with the game's modules, before the event bus and the universe they
// listen to and read.
bool AIShutdown()
{
    if (GameObj* game = GameObj::Instance())
        game->AIShutdown();
    return true;
}

bool AISave(SaveGameData* data, SaveType type)
{
    GameObj* game = GameObj::Instance();
    return game != nullptr ? game->AISave(data, type) : GameObj::SaveStartingCpuPlayers(data, type);
}

// A loaded game makes its computer players afresh, then gives them their saved state.
bool AIRestore(SaveGameData* data)
{
    GameObj* game = GameObj::Instance();
    return game == nullptr || game->AIRestore(data);
}

namespace {
// The application's registration of the game's script libraries in its Lua state; none in a
// program without the application, whose games have no such state.
bool (*sGameLuaStartup)() = nullptr;
bool (*sGameLuaShutdown)() = nullptr;
}  // namespace

void setGameLuaHooks(bool (*startup)(), bool (*shutdown)())
{
    sGameLuaStartup = startup;
    sGameLuaShutdown = shutdown;
}

bool gameLuaStartup() { return sGameLuaStartup == nullptr || sGameLuaStartup(); }

bool gameLuaShutdown() { return sGameLuaShutdown == nullptr || sGameLuaShutdown(); }

// The current profile's options once more, now that a game runs: the gameplay switches reach it.
bool ApplyProfileGameOptions()
{
    if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile())
        return profile->GetGameOptions().Apply();
    return true;
}

bool mineSpheresStartup() { return LayMinesCommand::initialiseSpheres(); }

bool mineSpheresShutdown() { return LayMinesCommand::shutdownSpheres(); }

namespace {

std::string SagaScriptFile()
{
    return GameSettings::Started() ? GameSettings::Instance()->getScriptFile() : std::string();
}

}  // namespace

// The mission script's host starts with the game. A new game runs OnInit, then OnStartOrLoad. A
// named script that is missing or broken, or has no OnInit, gets OnInit's fatal report naming the
// file, which fails this entry: the game does not start. A game that names none has no OnInit to
// miss.
bool StartupSagaScript()
{
    Saga::Startup();
    const std::string file = SagaScriptFile();
    if (!file.empty()) {
        dbTracefAux("Game script: '%s'", file.c_str());
        Saga::i()->LoadScript(file);
        // Its fatal report ends the start here: a script whose start failed goes no further.
        if (!Saga::i()->StartScript())
            return false;
    }
    Saga::i()->DoStartOrLoad();
    return true;
}

bool SaveSagaScript(SaveGameData* data, SaveType type) { return Saga::Save(data, type); }

// The script goes on from its saved state: it is loaded again for its functions and events, not
// started; then OnStartOrLoad.
bool RestoreSagaScript(SaveGameData* data)
{
    Saga::Startup();
    const std::string file = SagaScriptFile();
    if (!file.empty() && !Saga::i()->LoadScript(file))
        dbTracefAux("SAGA: the loaded game goes on without the rules and events of %s", file.c_str());
    Saga::Restore(data);
    Saga::i()->DoStartOrLoad();
    return !data->stopped();
}

}  // namespace GameInit

namespace {

using namespace GameInit;

// Two entries are named "Campaign" and two "SyncChecking". The order is the save order.
InitListEntry initGameModuleList[] = {
    {"SyncChecking", startSyncChecking, stopSyncChecking, nullptr, nullptr},
    {"StopCurrentMusic", musicStopFE, musicStartFE, nullptr, nullptr},
    {"Select Restore", nullptr, nullptr, nullptr, selectionRestoreStatics},
    {"Campaign", nullptr, nullptr, muiSavePrepare, muiRestorePrepare},
    {"Savegame", GameIO::pregame, GameIO::postgame, nullptr, nullptr},
    {"SoundInitDriver", soundEnterGame, soundLeaveGame, nullptr, nullptr},
    {"Campaign", nullptr, nullptr, Campaign::GameSave, Campaign::GameRestore},
    {"Ent Select", nullptr, nullptr, selectionSaveStatics, nullptr},
    {"FogOfWarVis", fogOfWarVisStartup, fogOfWarVisShutdown, nullptr, nullptr},
    {"SimVis", simVisStartup, simVisShutdown, nullptr, nullptr},
    {"Engine Trails", engineTrailStartup, engineTrailShutdown, nullptr, nullptr},
    {"InGame Renderer", gameRenderStartupGame, gameRenderShutdownGame, nullptr, nullptr},
    {"BattleScar", battleScarStartup, battleScarShutdown, battleScarSave, battleScarRestore},
    {"IDMap", nullptr, nullptr, GameIO::createIDMap, GameIO::restoreIDMap},
    {"TeamColourRegistry", TeamColourRegistry::Startup, TeamColourRegistry::Shutdown, teamColourSave,
     teamColourRestore},
    {"PhysicsEngine", PhysicsEngine::startup, PhysicsEngine::shutdown, PhysicsEngine::saveStatics,
     PhysicsEngine::restoreStatics},
    {"NebulaGroupManager", nebulaGroupsStartup, nebulaGroupsShutdown, nebulaGroupsSave, nebulaGroupsRestore},
    {"DustCloudGroupManager", dustCloudGroupsStartup, dustCloudGroupsShutdown, dustCloudGroupsSave,
     dustCloudGroupsRestore},
    {"reactive fleet", initReactiveFleet, reactiveFleetShutdown, nullptr, nullptr},
    {"Ent Statics", staticInit, nullptr, nullptr, nullptr},
    {"EntID", EntID::Initialize, EntID::Shutdown, nullptr, nullptr},
    {"OrderFeedBackManager", OrderFeedbackManager::Initialize, OrderFeedbackManager::Finalize, nullptr, nullptr},
    {"GameEventSys", GameEventSys::Initialize, GameEventSys::Shutdown, nullptr, nullptr},
    {"StatLoggingSaveRestore", nullptr, nullptr, StatLogging::Save, StatLogging::Restore},
    {"GameSoundEventHandler", SoundEventHandler::initialise, SoundEventHandler::shutDown, nullptr, nullptr},
    {"Universe", Universe::Startup, Universe::Shutdown, Universe::Save, Universe::Restore},
    {"PingSaveRestore", nullptr, nullptr, pingSaveModule, pingRestoreModule},
    {"PlayBalanceStats", nullptr, PlayBalanceStats::Dump, nullptr, nullptr},
    {"SaveDatabase", nullptr, nullptr, GameIO::saveObjectDatabase, GameIO::restoreObjectDatabase},
    {"RandomStream", resetAllRandomStreamsSeeds, resetAllRandomStreamsSeeds, saveAllRandomStreams,
     restoreAllRandomStreams},
    {"CameraCommand", GameInit::ccStartup, GameInit::ccShutdown, nullptr, nullptr},
    {"Viewer", GameInit::viewStartup, GameInit::viewShutdown, GameInit::viewSave, GameInit::viewRestore},
    {"UniverseInterp", universeInterpStartup, universeInterpShutdown, nullptr, nullptr},
    {"Main Screen", mainScreenStartup, mainScreenShutdown, nullptr, nullptr},
    {"Sensors Manager", GameInit::smStartup, GameInit::smShutdown, nullptr, nullptr},
    {"ATI", ATIStartup, ATIShutdown, nullptr, nullptr},
    {"Ping", pingStartup, pingShutdown, nullptr, nullptr},
    {"Blobs", GameInit::sensorsBlobsStartup, GameInit::sensorsBlobsShutdown, nullptr, nullptr},
    {"Game Tasks", startGameTasksPreInGame, stopGameTasks, nullptr, nullptr},
    {"Render Pre Level", RenderPreLevel, nullptr, nullptr, nullptr},
    {"Load Level", initLoadLevel, nullptr, nullptr, initRestoreLevel},
    {"Recorder", Recorder::startRecorderInGame, Recorder::shutdownRecorderInGame, nullptr, nullptr},
    {"SyncChecking", SyncChecking::startupInGame, SyncChecking::shutdownInGame, nullptr, nullptr},
    // The render interpolation's clock is both editions' (Interpolation.cpp).
    {"Interpolation", ::intStartup, ::intShutdown, ::intSave, ::intRestore},
    {"NIS", nisStartup, nisShutdown, nullptr, nullptr},
    {"ResGroupMan", rgmStartup, rgmShutdown, nullptr, nullptr},
    {"Objectives", ObjectiveList::Startup, ObjectiveList::Shutdown, ObjectiveList::Save, ObjectiveList::Restore},
    {"BgLightAnim", bgLightAnimStartup, bgLightAnimShutdown, nullptr, nullptr},
    {"LuaFX", LuaFXStartup, LuaFXShutdown, nullptr, nullptr},
    {"AutoLOD", autoLODStartup, autoLODShutdown, nullptr, nullptr},
    {"DebugRender", nullptr, clearDebugRenderQueue, nullptr, nullptr},
    {"StatRecording", StartStatRecording, StopStatRecording, nullptr, ResumeStatRecording},
    {"AIInit", GameInit::AIInit, AIShutdown, AISave, AIRestore},
    {"GameLua", gameLuaStartup, gameLuaShutdown, nullptr, nullptr},
    {"MineSpheres", mineSpheresStartup, mineSpheresShutdown, nullptr, nullptr},
    {"UIShipIcons", UI::ShipIcons::Create, UI::ShipIcons::Destroy, nullptr, nullptr},
    {"BackgroundFX", StartupBackgroundFX, ShutdownBackgroundFX, nullptr, nullptr},
    {"Frontend", frontendStartup, frontendShutdown, nullptr, nullptr},
    {"ApplyProfileGameOptions", ApplyProfileGameOptions, nullptr, nullptr, nullptr},
    {"LoadSagaScript", StartupSagaScript, ShutdownSagaScript, SaveSagaScript, RestoreSagaScript},
    {"Default Level Music", musicPlayDefault, musicStop, nullptr, nullptr},
    {"ResetStateBlockVar", nullptr, ResetStateBlockVar, nullptr, nullptr},
    {"Avoidance Boxes", AvoidanceBoxes::startup, AvoidanceBoxes::shutdown, nullptr, nullptr},
    {"DustCloudGroups", dustCloudGroupsRecompute, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof initGameModuleList / sizeof initGameModuleList[0] == GameObjInit::kEntryCount + 1,
              "64 entries and the end");

InitList initGameModule = {0, initGameModuleList};

}  // namespace

namespace GameObjInit {

const InitListEntry* Entries() { return initGameModuleList; }

InitList* List() { return &initGameModule; }

const char* Initialize() { return initStartupSystems(&initGameModule, GameObj::hooks().loadingProgress); }
const char* Shutdown() { return initShutdownSystems(&initGameModule); }
const char* Save(SaveGameData* data, SaveType type) { return initSaveSystems(&initGameModule, data, type); }
const char* Restore(SaveGameData* data)
{
    const char* error = initRestoreSystems(&initGameModule, data, GameObj::hooks().loadingProgress);
    // The loaded game's next tick steers as the saved game's did (the families, commands and
    // formations the choice reads are all back only now).
    if (error == nullptr && universe != nullptr)
        universe->regatherAvoidance();
    return error;
}

}  // namespace GameObjInit
