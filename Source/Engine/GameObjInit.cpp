/*
 * Sets up, tears down, saves and restores the systems of one game by way of a single ordered
 * table. A row holds a name and up to four functions, for start, stop, save and restore, and a
 * null marks a stage the row takes no part in. Most of the functions written here are thin
 * adapters that give another class's call the signature a slot needs and turn its outcome into the
 * bool that the row reports. GameObjInit hands the same table to the init-list walkers, whose text
 * result goes back to the caller. Row order matters, since later rows use what earlier ones made:
 * the level loads after the universe, and statistics and computer players come after the level.
 */
#include "Source/Engine/GameObjInit.h"

#include "Source/Engine/ATI.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Avoidance/AvoidanceBoxes.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/SalCapDockListener.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/SalCapManagerDockListener.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/SimVis/VisModules.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/Session/LuaCampaign.h"
#include "Source/Saga/Session/LuaObjectives.h"
#include "Source/SoundManager/SoundManager.h"

namespace GameInit {

// Creates the checker that the later "SyncChecking" row, below "Recorder", starts for in-game use.
// This row is the first in the table, so the object exists before the other systems start.
bool startSyncChecking()
{
    // Deleting first keeps a second start without a stop between from leaking the earlier object;
    // on a null pointer the delete does nothing.
    delete g_syncChecking;
    g_syncChecking = new SyncChecking;
    return true;
}

bool stopSyncChecking()
{
    // The pointer is cleared after the delete, so a repeated stop, or a later start that deletes
    // again, does not free the same object twice.
    delete g_syncChecking;
    g_syncChecking = nullptr;
    return true;
}

// Without a sound manager (no sound entry ran) there is nothing to tell.
bool soundEnterGame() { return SoundManager::i() == nullptr || SoundManager::i()->EnterGame(); }

bool soundLeaveGame() { return SoundManager::i() == nullptr || SoundManager::i()->LeaveGame(); }

// Starts no task: the row it fills is there for its stop function, and this merely reports
// success.
bool startGameTasksPreInGame() { return true; }

// Stops the three tasks without deleting them; their owners do that elsewhere. Each is tested for
// null first, so a stop with one of them absent still stops the others and succeeds.
bool stopGameTasks()
{
    if (GameObj* game = GameObj::Instance())
        game->stopTask();
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->stopTask();
    if (PingManager* ping = PingManager::Instance())
        ping->stopTask();
    return true;
}

// Its row stands directly ahead of "Load Level", so an ambient override left by an earlier game is
// switched off before the new level loads.
bool RenderPreLevel()
{
    DustCloud::SetAmbientOverride(false, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    return true;
}

bool initLoadLevel() { return GameObj::LoadLevel(); }

// The reactive fleet learns the running campaign's folder and difficulty before the level declares
// its slots; outside a campaign it learns there is none.
bool initReactiveFleet()
{
    // Started() is tested first so that Instance() is not reached when there are no settings; such
    // a game counts as being outside a campaign.
    const bool campaign =
        GameSettings::Started() && GameSettings::Instance()->getRulesFormat() == GameSettings::RF_CAMPAIGN;
    // Both branches hand something over. Leaving out the else would let a game played after a
    // campaign start with that campaign's folder and difficulty still set.
    if (campaign)
        Campaign::Instance()->PublishToReactiveFleet();
    else
        ReactiveFleet::setCampaign(ReactiveFleet::CampaignInfo());
    return ReactiveFleet::initialise();
}

// The restore slot passes the save data, but restoring the level takes no argument, so the
// parameter stays unnamed.
bool initRestoreLevel(SaveGameData*) { return GameObj::RestoreLevel(); }

// Used in the stop slot of a row that has no start, so the queue is emptied when the game's
// systems go down.
bool clearDebugRenderQueue()
{
    DebugRender::Clear("", -1.0f, 0xfffffff);
    return true;
}

// Recording needs the universe, so this row stands below "Universe" in the table. With no
// statistics object there is nothing to record, and that is not a failure.
bool StartStatRecording()
{
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->RecordStart(universe);
    return true;
}

// A loaded game goes on counting into the statistics read with it: never a fresh store, even for
// a game saved before its first tick.
bool ResumeStatRecording(SaveGameData*)
{
    // The "StatLoggingSaveRestore" row stands higher in the table, so the saved counts are read
    // before recording resumes on them.
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->ResumeRecording(universe);
    return true;
}

bool StopStatRecording()
{
    const GameObj* game = GameObj::Instance();
    // The second argument tells whether the game had ended or was broken off. State_Running (0)
    // gives false, any later state such as State_GameOver (1) or State_Leaving (5) gives true, and
    // no game object gives false.
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->RecordStop(universe, game != nullptr && game->isGameOver());
    return true;
}

// Calls GameObj::AIInit with its default argument, restoring = false, so the computer players are
// made as for a new game. A loaded game goes through AIRestore instead.
bool AIInit()
{
    if (GameObj* game = GameObj::Instance())
        game->AIInit();
    return true;
}

bool AIShutdown()
{
    if (GameObj* game = GameObj::Instance())
        game->AIShutdown();
    return true;
}

bool AISave(SaveGameData* data, SaveType type)
{
    GameObj* game = GameObj::Instance();
    // With no game there are no computer players to write, which counts as success; otherwise the
    // game's own result decides, so a failed write is reported.
    return game == nullptr || game->AISave(data, type);
}

bool AIRestore(SaveGameData* data)
{
    GameObj* game = GameObj::Instance();
    // Follows the same rule as AISave: no game is success, and a failure inside the game is passed
    // on.
    return game == nullptr || game->AIRestore(data);
}

// Fails when no profile is current, unlike the rows here that treat a missing object as success.
// The profile manager itself must already exist, as its instance is used without a test.
bool ApplyProfileGameOptions()
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    if (profile == nullptr)
        return false;
    profile->GetGameOptions().Apply();
    return true;
}

namespace {

// The mission scripts' session-floor libraries join the library manager with the game's start-up.
LuaCampaignLib& gCampaignScriptLibrary = LuaCampaignLib::instance();
// Nothing reads these two references. They are kept for their initialisers: the calls to
// instance() run when this file's statics are set up, and removing the references would remove
// those calls.
LuaObjectivesLib& gObjectivesScriptLibrary = LuaObjectivesLib::instance();

// An empty name means "no script", both when the settings are not started and when they name none;
// the callers below branch on that.
std::string ScriptFile() { return GameSettings::Started() ? GameSettings::Instance()->getScriptFile() : std::string(); }

}  // namespace

// Runs in a fixed order: start Saga, load the script, DoStartOrLoad, then StartScript. With an
// empty name the load's failure is ignored, StartScript is skipped and the result is true. With a
// named script that fails to load, the result is false and neither of the last two steps runs.
bool StartupSagaScript()
{
    const std::string file = ScriptFile();
    dbTracefAux("Game script: '%s'", file.c_str());
    Saga::Startup();
    // A game whose settings name no script at all (a level started without rules files) has no
    // "OnInit" to miss. One whose named script is missing or broken does not start: its rules
    // and events are the game (the load named the file and why, the list's failure follows).
    if (!Saga::i()->LoadScript(file) && !file.empty()) {
        // Undoes the Startup above, so a refused start does not leave Saga running.
        Saga::Shutdown();
        return false;
    }
    Saga::i()->DoStartOrLoad();
    if (!file.empty())
        Saga::i()->StartScript();
    return true;
}

bool ShutdownSagaScript() { return Saga::Shutdown(); }

bool SaveSagaScript(SaveGameData* data, SaveType type) { return Saga::Save(data, type); }

// More lenient than StartupSagaScript: a named script that fails to load is traced and the restore
// goes on, so the result depends on Saga::Restore alone.
bool RestoreSagaScript(SaveGameData* data)
{
    // The script continues from its saved state: it is not started again.
    Saga::Startup();
    const std::string file = ScriptFile();
    if (!Saga::i()->LoadScript(file) && !file.empty())
        dbTracefAux("SAGA: the loaded game goes on without the rules and events of %s", file.c_str());
    // The script must be loaded before its saved state is read into it. The result is kept rather
    // than returned at once, because DoStartOrLoad has to follow even when the restore fails.
    const bool restored = Saga::Restore(data);
    Saga::i()->DoStartOrLoad();
    return restored;
}

// Does no work; it fills the stop slot of its row and reports success.
bool ResetStateBlockVar() { return true; }

}  // namespace GameInit

namespace {

using namespace GameInit;

// Two entries are named "Campaign" and two "SyncChecking".
InitListEntry initGameModuleList[] = {
    {"SyncChecking", startSyncChecking, stopSyncChecking, nullptr, nullptr},
    {"StopCurrentMusic", musicStopFE, musicStopFE, nullptr, nullptr},
    {"Select Restore", nullptr, nullptr, nullptr, Selection::restoreStatics},
    {"Campaign", nullptr, nullptr, muiSavePrepare, muiRestorePrepare},
    {"Savegame", GameIO::pregame, GameIO::postgame, nullptr, nullptr},
    {"SoundInitDriver", soundEnterGame, soundLeaveGame, nullptr, nullptr},
    {"Campaign", nullptr, nullptr, Campaign::GameSave, Campaign::GameRestore},
    {"Ent Select", nullptr, nullptr, Selection::saveStatics, nullptr},
    {"FogOfWarVis", FogOfWarVis::Startup, FogOfWarVis::Shutdown, nullptr, nullptr},
    {"SimVis", SimVis::startup, SimVis::shutdown, nullptr, nullptr},
    {"Engine Trails", engineTrailStartup, engineTrailShutdown, nullptr, nullptr},
    {"InGame Renderer", gameRenderStartupGame, gameRenderShutdownGame, nullptr, nullptr},
    {"BattleScar", BattleScarManager::startup, BattleScarManager::shutdown, nullptr, nullptr},
    {"IDMap", nullptr, nullptr, GameIO::createIDMap, GameIO::restoreIDMap},
    {"TeamColourRegistry", TeamColourRegistry::Startup, TeamColourRegistry::Shutdown, TeamColourRegistry::SaveSingleton,
     TeamColourRegistry::RestoreSingleton},
    {"PhysicsEngine", PhysicsEngine::startup, PhysicsEngine::shutdown, PhysicsEngine::saveStatics,
     PhysicsEngine::restoreStatics},
    {"NebulaGroupManager", NebulaGroupManager::startup, NebulaGroupManager::shutdown, NebulaGroupManager::saveStatics,
     NebulaGroupManager::restoreStatics},
    {"DustCloudGroupManager", DustCloudGroupManager::startup, DustCloudGroupManager::shutdown,
     DustCloudGroupManager::saveStatics, DustCloudGroupManager::restoreStatics},
    {"reactive fleet", initReactiveFleet, ReactiveFleet::shutdown, nullptr, nullptr},
    {"Ent Statics", staticInit, staticClose, nullptr, nullptr},
    {"StaticModelReg", StaticModelRegistry::Startup, StaticModelRegistry::Shutdown, nullptr, nullptr},
    {"EntID", EntID::Initialize, EntID::Shutdown, nullptr, nullptr},
    {"OrderFeedBackManager", OrderFeedbackManager::Initialize, OrderFeedbackManager::Finalize, nullptr, nullptr},
    {"GameEventSys", GameEventSys::Initialize, GameEventSys::Shutdown, nullptr, nullptr},
    {"SalCapDockListener", SalCapDockListener::Initialize, SalCapDockListener::Shutdown, SalCapDockListener::Save,
     SalCapDockListener::Restore},
    {"SalCapManagerDockListener", SalCapManagerDockListener::Initialize, SalCapManagerDockListener::Shutdown,
     SalCapManagerDockListener::Save, SalCapManagerDockListener::Restore},
    {"StatLoggingSaveRestore", nullptr, nullptr, StatLogging::Save, StatLogging::Restore},
    {"GameSoundEventHandler", SoundEventHandler::initialise, SoundEventHandler::shutDown, nullptr, nullptr},
    {"Universe", Universe::Startup, Universe::Shutdown, Universe::Save, Universe::Restore},
    {"PingSaveRestore", nullptr, nullptr, PingManager::SaveModule, PingManager::RestoreModule},
    {"PlayBalanceStats", nullptr, PlayBalanceStats::Dump, nullptr, nullptr},
    {"SaveDatabase", nullptr, nullptr, GameIO::saveObjectDatabase, GameIO::restoreObjectDatabase},
    {"RandomStream", resetAllRandomStreamsSeeds, resetAllRandomStreamsSeeds, saveAllRandomStreams,
     restoreAllRandomStreams},
    {"CameraCommand", ccStartup, ccShutdown, nullptr, nullptr},
    {"Viewer", viewStartup, viewShutdown, viewSave, viewRestore},
    {"UniverseInterp", UniverseInterp::Startup, UniverseInterp::Shutdown, nullptr, nullptr},
    {"Main Screen", MainScreen::Initialize, MainScreen::Denitialize, nullptr, nullptr},
    {"Sensors Manager", smStartup, smShutdown, nullptr, nullptr},
    {"ATI", ATIStartup, ATIShutdown, nullptr, nullptr},
    {"Ping", PingManager::Startup, PingManager::Shutdown, nullptr, nullptr},
    {"Blobs", sensorsBlobsStartup, sensorsBlobsShutdown, nullptr, nullptr},
    {"Game Tasks", startGameTasksPreInGame, stopGameTasks, nullptr, nullptr},
    {"Render Pre Level", RenderPreLevel, nullptr, nullptr, nullptr},
    {"Load Level", initLoadLevel, nullptr, nullptr, initRestoreLevel},
    {"Recorder", Recorder::startRecorderInGame, Recorder::shutdownRecorderInGame, nullptr, nullptr},
    {"SyncChecking", SyncChecking::startupInGame, SyncChecking::shutdownInGame, nullptr, nullptr},
    {"Interpolation", intStartup, intShutdown, intSave, intRestore},
    {"NIS", NISManager::startup, NISManager::shutdown, nullptr, nullptr},
    {"ResGroupMan", rgmStartup, rgmShutdown, nullptr, nullptr},
    {"Objectives", ObjectiveList::Startup, ObjectiveList::Shutdown, ObjectiveList::Save, ObjectiveList::Restore},
    {"BgLightAnim", BgLightAnim::Startup, BgLightAnim::Shutdown, nullptr, nullptr},
    {"LuaFX", LuaFXStartup, LuaFXShutdown, nullptr, nullptr},
    {"AutoLOD", AutoLOD::Startup, AutoLOD::Shutdown, nullptr, nullptr},
    {"DebugRender", nullptr, clearDebugRenderQueue, nullptr, nullptr},
    {"StatRecording", StartStatRecording, StopStatRecording, nullptr, ResumeStatRecording},
    {"PostUniverse", nullptr, nullptr, nullptr, Universe::PostPostRestore},
    {"AIInit", GameInit::AIInit, GameInit::AIShutdown, GameInit::AISave, GameInit::AIRestore},
    {"GameLua", GameLua::Initialize, GameLua::Shutdown, nullptr, nullptr},
    {"MineSpheres", LayMinesCommand::initialiseSpheres, LayMinesCommand::shutdownSpheres, nullptr, nullptr},
    {"UIShipIcons", UI::ShipIcons::Create, UI::ShipIcons::Destroy, nullptr, nullptr},
    {"BackgroundFX", StartupBackgroundFX, ShutdownBackgroundFX, nullptr, nullptr},
    {"Frontend", SpaghettiFrontEnd::StartupInGameFrontend, SpaghettiFrontEnd::ShutdownInGameFrontend, nullptr, nullptr},
    {"ApplyProfileGameOptions", ApplyProfileGameOptions, nullptr, nullptr, nullptr},
    {"LoadSagaScript", StartupSagaScript, ShutdownSagaScript, SaveSagaScript, RestoreSagaScript},
    {"Default Level Music", musicPlayDefault, musicStop, nullptr, nullptr},
    {"ResetStateBlockVar", nullptr, ResetStateBlockVar, nullptr, nullptr},
    {"Avoidance Boxes", AvoidanceBoxes::startup, AvoidanceBoxes::shutdown, nullptr, nullptr},
    {"DustCloudGroups", DustCloudGroupManager::recomputeDustCloudGroups, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The table ends at its all-null row, so new rows go above that one. A subject may take several
// rows when its stages belong at different points: the selection's statics are restored by the
// third row but saved by the eighth.
InitList initGameModule = {0, initGameModuleList};

}  // namespace

namespace GameObjInit {

// Start-up and restore pass the loading callback so that progress is shown while they run;
// shutdown and save go without it.
const char* Initialize() { return initStartupSystems(&initGameModule, LoadingUpdateCallback); }

const char* Shutdown() { return initShutdownSystems(&initGameModule); }

const char* Save(SaveGameData* data, SaveType type) { return initSaveSystems(&initGameModule, data, type); }

const char* Restore(SaveGameData* data) { return initRestoreSystems(&initGameModule, data, LoadingUpdateCallback); }

const InitListEntry* Entries() { return initGameModuleList; }

// Gives out the live list, not a copy, so a change made through this pointer affects the four
// calls above. Entries() offers the rows as read-only.
InitList* List() { return &initGameModule; }

// Besides drawing progress, this gives the lobby its turn to think while loading holds up the
// caller. Without a lobby only the loading screen is updated.
void LoadingUpdateCallback(int index, int count, const wchar_t* name)
{
    LoadingScreenRenderer::UpdateCallback(index, count, name);
    if (Lobby* lobby = ApplicationLobby())
        lobby->Think();
}

}  // namespace GameObjInit
