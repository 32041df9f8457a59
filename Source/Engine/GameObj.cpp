/*
 * Runs one game from its start to its end. StartGame builds a new game and LoadGame builds one
 * from a save; both finish with PreFirstSimulate and StartTask. From then on the task calls
 * taskFunction, which goes by m_state and m_exitRequested to run frames, end the game or wait to
 * leave. Orders go out through SendOrder to the network object and come back through
 * processCommands, right before the frame they belong to is simulated. The one instance owns its
 * session, network, proxies and computer players, and its destructor frees them.
 */
#include "Source/Engine/GameObj.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/GameObjDictionaries.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/UIProxy.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Null while no game exists. Create sets it; Shutdown clears it, and so does a start or a load
// that fails after Create.
GameObj* GameObj::s_instance = nullptr;
// True from the beginning of StartGame until just before PreFirstSimulate; both failing returns
// clear it too. LoadGame does not touch it.
bool GameObj::s_loading = false;

// Gives the file-local table below the offset of m_state, so that the table need not name the
// member itself.
struct GameObjAccess {
    static constexpr uintptr_t StateOffset() { return QV_SAVE_OFFSET(GameObj, m_state); }
};

namespace {

// The one member of GameObj that goes into a save. save and restore share this table, so a row
// added here also changes what restore expects to find in a file. AISave writes the computer
// players separately.
constexpr SaveData kSaveData[] = {
    SaveRow::Plain("m_state", GameObjAccess::StateOffset(), 4, 1, SDF_Determ),
};

// Dereferences without a test: use it only where the settings are known to be started. The helpers
// below that may run earlier ask GameSettings::Started() first.
GameSettings& Settings() { return *GameSettings::Instance(); }

// Settings that are not started count as a skirmish, so InCampaign() is false then and the
// campaign branches are not entered.
int32_t RulesFormat() { return GameSettings::Started() ? Settings().getRulesFormat() : GameSettings::RF_SKIRMISH; }

bool InCampaign() { return RulesFormat() == GameSettings::RF_CAMPAIGN; }

// -1 means that there is no local player. Player numbers are cast to int32_t before they are
// compared with it, so that -1 matches no real slot.
int32_t LocalIndex() { return GameSettings::Started() ? Settings().GetLocalPlayerIndex() : -1; }

bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

// Gives an empty string instead of null when there is no level, so the result can go straight into
// a "%s" or a std::string.
const char* LevelName()
{
    const LevelDesc* level = GameSettings::Started() ? Settings().getLevelDesc(false) : nullptr;
    return level != nullptr ? level->name.c_str() : "";
}

// Null when there is no application object, so each caller tests it before writing.
GameResult* Result() { return AppObj::Instance() != nullptr ? &AppObj::Instance()->GetGameResult() : nullptr; }

// Overwrites what the previous game left in the result, which belongs to the application and
// outlives a GameObj.
void SetResultInGame()
{
    if (GameResult* result = Result()) {
        result->resultCode = GameResult::GR_InGame;
        result->scenarioSuccess = false;
        result->rulesFormat = RulesFormat();
        result->multiplayerType = GameSettings::Started() ? Settings().getMultiplayerType() : 0;
    }
}

// Only places a request. Callers also put m_state at State_Leaving, which makes later runs of
// taskFunction return at once.
void RequestFrontEnd()
{
    if (AppObj::Instance() != nullptr)
        AppObj::Instance()->Request(AppObj::Request_ExitToFrontEnd);
}

// Hides the loading screen and lets the interface drop what it no longer shows.
void HideLoadingScreen()
{
    LoadingScreenRenderer::HideScreen();
    UI::NewUIScreenManager::i()->Flush();
}

// Runs the named file through dofilepath in the application's Lua state. The name travels as a
// string argument: whatever it holds (quotes, brackets, backslashes) cannot change the code that
// runs. A name longer than the limit is refused.
void RunExecFile(const char* option, const char* fallback)
{
    std::string name;
    if (!CmdLine::Get(option, name))
        name = fallback;
    if (name.size() > GameObj::kExecNameMax) {
        dbWarningfAux(0, "GameObj: the file named by the option \"%s\" is longer than %u characters; not run", option,
                      static_cast<unsigned>(GameObj::kExecNameMax));
        return;
    }
    // A missing file is no error and is not reported: the scripts run from here are optional.
    if (!FilePath::FileExists(name.c_str()) || AppObj::Instance() == nullptr)
        return;
    LuaBinding::Call<void>().Execute(&AppObj::Instance()->GetGlobalLuaState(), "dofilepath", name.c_str());
}

void ReportFailure(const char* operation, const char* error)
{
    dbWarningfAux(0, "GameObj: %s failed: %s", operation, error != nullptr ? error : "");
}

// Kept outside GameObj because a failed start deletes the instance before anyone can ask for the
// reason. A start that succeeds does not clear it, so the text belongs to the last StartGame that
// returned false.
std::string& LastStartFailure()
{
    static std::string text;
    return text;
}

}  // namespace

GameObj::GameObj()
{
    bool winLose = true;
    if (CmdLine::Get("noWinLose", winLose))
        m_winLoseEnabled = winLose;
    m_statMonitor = new StatMonitor("GAME", 0.5f, 0.8f, 0.3f, 0.15f);
    SessionHooks::InstallGame();
}

GameObj::~GameObj()
{
    // The hooks the constructor installed go first, so that nothing reaches the game through them
    // while its parts are being deleted.
    SessionHooks::UninstallGame();
    // AIShutdown leaves this list empty; the loop is for a game that is deleted without it having
    // run.
    for (QV2CpuPlayer* cpu : m_cpuPlayers)
        delete cpu;
    delete m_uiProxy;
    delete m_network;
    delete m_session;
    delete m_simProxyLib;
    delete m_simProxy;
    delete m_statMonitor;
}

// The old game is destroyed before the new one is built. The other way round, the old destructor's
// UninstallGame would run after the new constructor's InstallGame and take the new game's hooks
// away.
void GameObj::Create()
{
    delete s_instance;
    s_instance = new GameObj;
}

// Starting and ending ---------------------------------------------------------------------------

bool (*GameObj::s_contentDownload)() = nullptr;

// A function set in s_contentDownload replaces the whole download and its answer decides.
// Otherwise the download runs here on the settings' session, and StartGame waits until Run
// returns.
bool GameObj::DoContentDownload()
{
    if (s_contentDownload != nullptr)
        return s_contentDownload();
    ContentDownloadFSM download(Settings().getSession());
    return download.Run();
}

// True once the task is started. It can fail at two points: the content download, before a game
// object is made, and the start-up list, after Create. Either way the reason goes to
// LastStartFailure, the result becomes GR_FailedToStart where there is one, and s_loading is
// cleared.
bool GameObj::StartGame()
{
    s_loading = true;
    if (GameSettings::Started() && Settings().getSession() != nullptr && !DoContentDownload()) {
        LastStartFailure() = "the game's content did not download";
        if (GameResult* result = Result())
            result->resultCode = GameResult::GR_FailedToStart;
        // Create has not run for this start yet, so only the settings have to be undone.
        Settings().setSession(nullptr);
        Settings().reset();
        s_loading = false;
        return false;
    }
    Qv2Identify::Clear();
    Create();
    // A campaign level's dictionaries are loaded before the start-up list runs; the failing branch
    // below takes them out again.
    LoadLocalizer();
    dbTracefAux("Starting Level: %s", LevelName());
    SetLevelNameForSteamError(LevelName());
    if (const char* error = GameObjInit::Initialize()) {
        // The list has shut down what it started; nothing of the game is left.
        ReportFailure("Starting the game", error);
        LastStartFailure() = error;
        UnloadLocalizer();
        // The pointer is cleared as well as the object deleted, because the static methods take a
        // non-null s_instance for a living game.
        delete s_instance;
        s_instance = nullptr;
        if (GameResult* result = Result())
            result->resultCode = GameResult::GR_FailedToStart;
        s_loading = false;
        return false;
    }
    GameObj* game = s_instance;
    game->InitializeNetwork();
    // The recording gets its local player and the settings here, after the network exists and
    // before the task can run a first frame.
    if (Recorder::i()->getMode() == Recorder::Mode_Record) {
        Recorder::i()->setLocalPlayerID(static_cast<uint32_t>(LocalIndex()));
        Recorder::i()->saveGameSettings();
    }
    LoadingScreenRenderer::HideScreen();
    SpaghettiFrontEnd::UnloadTransitionScreens();
    game->OnPostLoad();
    SetResultInGame();
    // Cleared before PreFirstSimulate, so the autoexec script already runs with the game counted
    // as loaded.
    s_loading = false;
    game->PreFirstSimulate();
    game->StartTask();
    return true;
}

const std::string& GameObj::StartFailure() { return LastStartFailure(); }

// Expects the settings to be restored already, as GameIO::loadGame does. It reads GameObj's own
// chunk first and the modules of the start-up list after it, the order in which Save wrote them.
// On failure everything built here is taken down again and the reason is in data->refusal().
bool GameObj::LoadGame(SaveGameData* data)
{
    // Nothing is built from a file that is not a whole save of this game.
    if (!data->checkReadable()) {
        ReportFailure("Loading the game", data->refusal().c_str());
        HideLoadingScreen();
        return false;
    }
    // Up to here a refused file leaves a running game alone. Create deletes that game, so from
    // this point on there is no way back to it.
    Qv2Identify::Clear();
    Create();
    const char* error = nullptr;
    // The reading may have stopped although restore returned true, so both are asked. The modules
    // are read only when neither reports trouble.
    if (!s_instance->restore(data) || data->stopped())
        error = "Error starting up GameObj. ";
    else
        error = GameObjInit::Restore(data);
    if (error != nullptr) {
        // The refusal names the file, where the load stood and why; a module that failed without
        // saying why is named by the walk's text.
        data->refuse(error);
        // The text is built after refuse(), so that the message carries the refusal as it stands
        // with this error added.
        ReportFailure("Loading the game", (std::string(error) + data->refusal()).c_str());
        delete s_instance;
        s_instance = nullptr;
        // A load cut short leaves objects of its database that nothing took (their owners were
        // never read): they go too, so that a damaged file costs nothing.
        GameIO::discardFailedLoad();
        HideLoadingScreen();
        return false;
    }
    GameObj* game = s_instance;
    game->InitializeNetwork();
    if (Recorder::i()->getMode() == Recorder::Mode_Record)
        Recorder::i()->saveGameSettings();
    MainUI::i()->restoreLocalPlayerHotkeys();
    HideLoadingScreen();
    game->PreFirstSimulate();
    game->StartTask();
    SetResultInGame();
    // The event takes at most 260 characters of the level name; a shorter or empty name passes
    // unchanged.
    if (RulesFormat() == GameSettings::RF_SKIRMISH)
        GorvathRaiseEvent("skirmish_level_loaded",
                          {{GorvathField::Text, "skirmish_level", std::string(LevelName()).substr(0, 260), 0}});
    return true;
}

// Starts the deterministic task that calls taskFunction. All entries of the tick ring are set to
// the present, so the first frames measure their rate from the start of the task and not from tick
// 0.
void GameObj::StartTask()
{
    startTask("GameObj", UniverseUpdatePeriod, TaskDeterministic);
    const uint32_t now = GetTickCount();
    for (uint32_t& tick : m_frameTicks)
        tick = now;
    m_simRate = 0.0f;
}

// The order matters: the end script, the quit event and the drop order need the universe, the
// network and the session, so they come before GameObjInit::Shutdown. Shutdown() at the end
// deletes the game object, so a caller must not use it afterwards.
void GameObj::ExitGame()
{
    if (InCampaign() && m_exitRequested)
        Campaign::Instance()->PreExit();
    m_state = State_Exited;
    consoleGameEndExec();
    NetworkPlayerQuit();
    if (RulesFormat() == GameSettings::RF_MULTIPLAYER) {
        if (Lobby* lobby = ApplicationLobby())
            lobby->PlayerSetPlaying(false);
    }
    UnloadLocalizer();
    if (g_pCursor != nullptr)
        g_pCursor->setVisible(true);
    // A module that fails to shut down is only reported; the game object is deleted all the same.
    if (const char* error = GameObjInit::Shutdown())
        ReportFailure("Ending the game", error);
    Shutdown();
}

// Does nothing when there is no game. With a session it first waits for the send queues, since
// orders still queued, such as the drop order of NetworkPlayerQuit, would be lost with the
// session.
void GameObj::Shutdown()
{
    if (s_instance != nullptr && s_instance->m_session != nullptr)
        s_instance->WaitSendQueuesEmpty();
    delete s_instance;
    s_instance = nullptr;
}

// Null means success; otherwise the text says what failed, ready for the log. Without a game
// object only the start-up list's modules are written. GameObj's chunk comes before theirs because
// LoadGame reads it first.
const char* GameObj::Save(SaveGameData* data, SaveType type)
{
    if (s_instance != nullptr && !s_instance->save(data, type))
        return "Problem Saving the game (module: GameObj)";
    return GameObjInit::Save(data, type);
}

// Loads the level of a new game; false when the settings are not started or name no level. NewGame
// has to come before the level and postLevelLoaded after it.
bool GameObj::LoadLevel()
{
    LevelDesc* level = GameSettings::Started() ? Settings().getLevelDesc(false) : nullptr;
    if (level == nullptr)
        return false;
    CustomCodeManager::NewGame();
    const bool loaded = LevelManager::LoadLevel(level, true);
    CustomCodeManagerStatic::postLevelLoaded();
    return loaded;
}

// The same for a saved game, with two differences: the level manager is given false, and
// postLevelLoaded is not called.
bool GameObj::RestoreLevel()
{
    LevelDesc* level = GameSettings::Started() ? Settings().getLevelDesc(false) : nullptr;
    if (level == nullptr)
        return false;
    CustomCodeManager::NewGame();
    return LevelManager::LoadLevel(level, false);
}

void GameObj::OnPreLoad()
{
    if (InCampaign())
        Campaign::Instance()->PreLoad();
}

void GameObj::OnPostLevel()
{
    // From here on ships that are destroyed give no cost back.
    Ship::setRecoverCostOnDestroy(false);
    if (!InCampaign()) {
        // Outside a campaign the game is ready to leave, and the next taskFunction asks for the
        // front end.
        m_state = State_LevelEndedLeaving;
        return;
    }
    // Set before the call, so that a setPostLevelComplete made from within PostLevel is not
    // overwritten. In this state the task goes on simulating until the state changes.
    m_state = State_LevelEndedCampaign;
    Campaign::Instance()->PostLevel(m_won);
}

void GameObj::OnPostLoad()
{
    // StartGame calls this and LoadGame does not, so a loaded game is given no starting fleets a
    // second time.
    if (!InCampaign()) {
        int fleet = 0;
        CmdLine::Get("startFleet", fleet);
        // Player i starts at positions[i], which is his own number unless the start locations are
        // shuffled below.
        int32_t positions[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        if (strcasecmp(Settings().getSetting("startlocation", "").c_str(), "random") == 0) {
            const LevelDesc* level = Settings().getLevelDesc(false);
            // A level that names no maximum has no positions to shuffle; there are 8 at most.
            const int32_t m = level != nullptr ? std::min(level->maxPlayers, 8) : 0;
            if (m > 0) {
                // The seed comes from the settings, so machines with the same m_randomSeed work
                // out the same positions without having to exchange them.
                srand_wincompatible(Settings().m_randomSeed);
                // Swaps eight times among the first m entries only. With m = 2, entries 2 to 7
                // keep their own numbers; when a equals b, that round changes nothing.
                for (int swap = 0; swap < 8; ++swap) {
                    const int32_t a = rand_wincompatible() % m;
                    const int32_t b = rand_wincompatible() % m;
                    std::swap(positions[a], positions[b]);
                }
            }
        }
        const uint32_t players = universe->getPlayerCount();
        // Stops at 8 because positions has eight entries.
        for (uint32_t i = 0; i < players && i < 8; ++i) {
            const char* race = Race::GetRaceName(Settings().GetGPInfoFromPlayerID(i)->race, "");
            char file[400];
            // %.2d writes the fleet number with at least two digits: race name "abc", fleet 0 and
            // an empty fleet text give "data:scripts/startingfleets/abc00.lua".
            std::snprintf(file, sizeof file, "data:scripts/startingfleets/%s%.2d%s.lua", race, fleet,
                          Settings().getFleetText().c_str());
            PersistantData::LoadStartFleet(i, positions[i], universe, file, 0);
        }
    } else {
        // The fleet itself arrives when the mission script asks for it (EntGroup_LoadPersistantData).
        Campaign::Instance()->PreLoadPersistantFleet();
        Campaign::Instance()->PostLoad();
    }
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->focusOnFleet();
}

void GameObj::PreFirstSimulate()
{
    // New and loaded games both pass through here before their first frame. The proxies are made
    // first, so they exist when the autoexec script runs. The universe must already have its
    // current player.
    m_simProxy = new SimProxy(universe->getCurrentPlayer());
    m_simProxyLib = new LuaSimProxyLib;
    consoleAutoexec();
    if (PingManager* ping = PingManager::Instance())
        ping->startTask("PingManager", PingManagerUpdatePeriod, TaskNonDeterministic);
    // In a loaded game this replaces the state that restore read from the save.
    m_state = State_Running;
    // The time is 0 only before anything has been simulated. A save made later has time on its
    // clock, so its empty players are not removed here.
    if (universe->getTotalTime() == 0.0f)
        universe->preRemoveEmptyPlayers();
}

// State -------------------------------------------------------------------------------------------

void GameObj::setGameOver()
{
    // Only marks the end. The next taskFunction calls GameOver, provided that m_winLoseEnabled is
    // set.
    m_state = State_GameOver;
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    // No universe or no current player counts as lost.
    m_won = local != nullptr && local->m_playerAlive;
}

void GameObj::setMissionComplete(bool won)
{
    // Like setGameOver, but the caller decides the outcome and the local player's state is not
    // asked.
    m_state = State_GameOver;
    m_won = won;
}

void GameObj::setPostLevelComplete() { m_state = State_LevelEndedLeaving; }

void GameObj::requestExit()
{
    // An exit that was asked for counts as lost. The flag is acted on by the next taskFunction,
    // not here.
    m_won = false;
    m_exitRequested = true;
}

void GameObj::CB_ContinueWatching_Yes(UI::InterfaceElement*)
{
    // The game simply goes on. m_localDeathShown stays true, so the question is not put again.
    if (s_instance != nullptr)
        s_instance->m_continueWatchingDialog = nullptr;
}

void GameObj::CB_ContinueWatching_No(UI::InterfaceElement*)
{
    // The callback is static and could come from a dialog that outlives the game, so the instance
    // is tested.
    if (s_instance == nullptr)
        return;
    s_instance->m_state = State_GameOver;
    s_instance->m_won = false;
    s_instance->m_continueWatchingDialog = nullptr;
}

// Network ------------------------------------------------------------------------------------------

void GameObj::WaitStartGame()
{
    // A set, so a peer whose start was read by the setup screen and arrives here again counts
    // once. The local player is ready from the outset.
    std::set<uint64_t> ready{m_session->GetLocalPlayerID()};
    // Starts the setup screen read before the game could.
    for (uint64_t id : Settings().getStartedPeers())
        ready.insert(id);
    // Goes down when a player leaves, so that the wait can end without him. With 3 humans and 2
    // ready, the third one leaving makes it 2 against 2 and the loop stops.
    int32_t humans = static_cast<int32_t>(Settings().getNumHumanPlayers());
    while (static_cast<int32_t>(ready.size()) < humans) {
        Net::Message message;
        while (m_session->GetMessageA(message)) {
            if (message.kind == Net::Message::Data) {
                // The size is tested before the two bytes are read. The lowest bit of the first
                // byte is masked out, so it plays no part in the comparison.
                if (message.data.size() >= 2 && (message.data[0] & 0xFE) == ContentDownloadFSM::kFamily &&
                    message.data[1] == ContentDownloadFSM::kGameStart)
                    ready.insert(message.playerId);
            } else if (message.kind == Net::Message::PlayerDestroyed) {
                const int32_t slot = Settings().GetIndexFromNetworkID(message.playerId);
                if (slot >= 0)
                    Settings().resetPlayer(static_cast<uint32_t>(slot));
                // He may have been ready already; left in the set, he would stand in for a peer
                // that is still missing.
                ready.erase(message.playerId);
                --humans;
            }
        }
        // This loop holds up its caller until all peers are ready, so the lobby has to be given
        // its turns from here.
        if (Lobby* lobby = ApplicationLobby())
            lobby->Think();
        // The session's receive thread needs the messages lock for each of its passes (and with
        // them its keep-alives): polling without a pause would starve it, and the peers would take
        // this player for gone.
        if (static_cast<int32_t>(ready.size()) < humans)
            Sleep(1);
    }
    // The number is asked again because the resets above may have left the local player as the
    // only human.
    if (RulesFormat() == GameSettings::RF_MULTIPLAYER && Settings().getNumHumanPlayers() == 1) {
        if (UI::NewTaskbar* taskbar = UI::NewTaskbar::ms_taskbar)
            taskbar->SwitchToSkirmish();
    }
    // Every peer has read the start now: leaving the lobby earlier would tell a peer still in its
    // setup screen that this player left, and it would drop the player.
    m_session->OnNetStartGame();
    // The cast gives null for another kind of session, and these settings are then skipped.
    if (auto* steam = dynamic_cast<Net::SteamSession*>(m_session)) {
        steam->SetAutoDropPlayerTime(0);
        steam->SwitchSXManager(false);
    }
}

// Blocks until each peer's queue is empty or the peer is given up. It uses m_session without a
// test; Shutdown and processCommands test it before they call.
void GameObj::WaitSendQueuesEmpty()
{
    std::vector<uint64_t> players;
    m_session->GetPlayerList(std::back_inserter(players));
    const uint64_t local = m_session->GetLocalPlayerID();
    for (uint64_t id : players) {
        if (id == local)
            continue;
        for (;;) {
            uint32_t messages = 0;
            uint32_t bytes = 0;
            if (!m_session->GetSendQueueInfo(id, messages, bytes) || messages == 0)
                break;
            MTAutoHandle<Net::PlayerLink> link = m_session->LockPlayerLink(id);
            // Gives up on a peer whose link is gone, quiet or late with its acknowledgements.
            // Without this, one dead peer with messages still queued would keep the loop running
            // for good.
            if (link.get() == nullptr || link->IsLinkQuiet(3000) || link->IsLinkAckDelayed(3000))
                break;
            // The lock on the link is released before yielding, so that other threads can get at
            // the link in the meantime.
            link.Release();
            Sleep(0);
        }
    }
}

// Takes the order over; one that is turned away here is destroyed with the unique_ptr. An accepted
// order does not act yet: it goes to the network object and takes effect when processCommands
// executes its frame.
void GameObj::SendOrder(std::unique_ptr<Order> order, bool fromRecording)
{
    GameObj* game = s_instance;
    if (game == nullptr || game->m_network == nullptr || order == nullptr)
        return;
    // While a recording plays, only its own orders pass. A live order would make the game part
    // from what was recorded.
    if (PlayingBack() && !fromRecording)
        return;
    if (static_cast<int32_t>(order->getPlayer()) == LocalIndex() && game->m_uiProxy != nullptr) {
        // The feedback is the local peer's alone: it must leave no trace the simulation reads.
        EntRigidBody::HoldCacheFills held;
        game->m_uiProxy->OnOrderSend(order.get());
    }
    // In a game with a session, a dead or unknown player gives no orders. The three network kinds
    // still pass, since a player may have to be kicked or dropped after his death. Without a
    // session this test is not made.
    if (game->m_session != nullptr) {
        const Player* player = universe->getPlayer(order->getPlayer());
        const OrderType type = order->getType();
        const bool networkOrder =
            type == OrderType::PlayerKick || type == OrderType::QueuePlayerDrop || type == OrderType::P2PNetStateMsg;
        if ((player == nullptr || !player->m_playerAlive) && !networkOrder)
            return;
    }
    game->m_network->SendOrder(std::move(order), 0);
}

bool GameObj::processCommands()
{
    // Peeking leaves the orders in place for Execute below. The interface and the computer
    // players' proxies are told of them first, while the order objects are still there to be read.
    if (const FrameOrders* next = m_network->PeekNextFrameOrders()) {
        for (uint32_t i = 0; i < next->size(); ++i) {
            const Order* order = (*next)[i];
            if (static_cast<int32_t>(order->getPlayer()) == LocalIndex() && m_uiProxy != nullptr)
                m_uiProxy->OnOrderReceived(order);
            if (GetCPUPlayer(order->getPlayer()) != nullptr)
                SimProxyAcknowledgeOrder(order);
        }
    }
    // False means that the network ran no frame. m_networkEnded keeps RunSimulation from
    // simulating it, and m_exitRequested lets the next taskFunction end the game.
    if (!m_network->Execute()) {
        m_exitRequested = true;
        m_networkEnded = true;
    }
    // OnKickedOut only notes the kick; it takes effect here, between frames, as a lost game that
    // is to be left.
    if (m_kickedOut) {
        if (m_session != nullptr)
            WaitSendQueuesEmpty();
        m_won = false;
        m_exitRequested = true;
    }
    return true;
}

void GameObj::SimProxyAcknowledgeOrder(const Order* order)
{
    // Null for humans and for computer players that another machine runs; there is nobody to tell
    // then.
    if (QV2CpuPlayer* cpu = GetCPUPlayer(order->getPlayer())) {
        if (SimProxy* proxy = cpu->getSimProxy())
            proxy->OrderReceived(order);
    }
}

void GameObj::KickPlayer(uint64_t id)
{
    if (m_network != nullptr)
        m_network->KickPlayer(id);
}

void GameObj::DropPlayerOnFrame(uint64_t id, uint32_t frame)
{
    if (m_network != nullptr)
        m_network->DropPlayerOnFrame(id, frame);
}

bool GameObj::IsPlayerLagging(uint64_t id) { return m_network->IsPlayerLagging(id); }

void GameObj::DropPlayer(uint64_t id, bool)
{
    // Only a P2PNetwork has this sequence. For another kind of network, or none, the cast gives
    // null and nothing happens.
    if (auto* p2p = dynamic_cast<P2PNetwork*>(m_network)) {
        const uint64_t local = m_session != nullptr ? m_session->GetLocalPlayerID() : 0;
        p2p->InitiateHostDropSequence(local, PlayersList(id));
    }
}

// The host may kick the others. The host himself can be kicked only by the first other human in
// slot order: with the host in slot 0 and humans in slots 1 and 2, slot 1 alone gets true for the
// host's id. Without a session nobody can kick.
bool GameObj::CanPlayerKick(uint64_t id) const
{
    if (m_session == nullptr)
        return false;
    const uint64_t host = m_session->GetHostID();
    if (id == host && universe != nullptr) {
        for (uint32_t i = 0; i < universe->getPlayerCount() && i < Settings().getMaxPlayers(); ++i) {
            const GamePlayerInfo& info = *Settings().GetGPInfoFromPlayerID(i);
            if (info.slotType == GameSettings::PST_Human && info.networkID != host)
                return info.networkID == m_session->GetLocalPlayerID();
        }
    }
    return m_session->IsHost();
}

void GameObj::OnPlayerLagging(Player* player, uint64_t id)
{
    UI::NewUIScreen* screen = UI::NewUIScreenManager::i()->FindScreen("PlayerLaggingScreen", true);
    if (auto* lagging = dynamic_cast<UI::PlayerLaggingScreen*>(screen))
        lagging->ShowPlayerLagging(player, id);
}

// RunSimulation calls this on each run with a session, before it looks at the pause, so a lagging
// peer is shown while the game is held too.
void GameObj::CheckForLaggingPlayers()
{
    std::vector<uint64_t> players;
    m_session->GetPlayerList(std::back_inserter(players));
    const uint64_t local = m_session->GetLocalPlayerID();
    for (uint64_t id : players) {
        if (id == local || !IsPlayerLagging(id))
            continue;
        OnPlayerLagging(universe->getPlayer(Settings().GetIndexFromNetworkID(id)), id);
    }
}

void GameObj::OnHostMigration()
{
    // Every slot the game has: computer players in slots 6 and 7 need the new host as much as the
    // others do.
    const uint64_t local = m_session != nullptr ? m_session->GetLocalPlayerID() : 0;
    for (uint32_t i = 0; i < Settings().getMaxPlayers(); ++i) {
        // Moves the computer slots to this machine, so that AIInit below takes them for its own.
        // Slots with network id 0 are left as they are.
        if (Settings().getPlayerType(i) == GameSettings::PST_Computer && Settings().GetGPInfoFromPlayerID(i)->networkID != 0)
            Settings().setNetworkID(i, local);
    }
    AIInit();
}

void GameObj::OnKickedOut()
{
    // Later notices of the same kick are ignored, so the message appears once. The game itself is
    // ended by processCommands.
    if (m_kickedOut)
        return;
    m_kickedOut = true;
    UI::ErrorMessage::Show(Localizer::GetString(1211).c_str(), 3, nullptr, nullptr);
}

void GameObj::NetworkPlayerQuit()
{
    if (RulesFormat() != GameSettings::RF_MULTIPLAYER || m_session == nullptr || !m_session->IsSteamSession())
        return;
    const uint64_t local = m_session->GetLocalPlayerID();
    GorvathRaiseEvent("match_quit",
                      {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0},
                       {GorvathField::Id64, "match_playerid", "", local},
                       {GorvathField::Milliseconds64, "match_duration", "", GetCurrentTimeInMilliseconds() - g_MPMatchStartTime}});
    if (StatLogging* stats = StatLogging::Instance())
        stats->DumpToGorvath();
    // The drop is set 15 frames ahead, for example at frame 1015 when the game stands at 1000,
    // which leaves the order time to reach the peers before it is due.
    sendQueuePlayerDropOrder(local, universe->m_frameCount + 15);
}

void GameObj::ListDroppedPlayersToChat()
{
    std::vector<std::wstring> names;
    m_session->GetPlayersLostOnLoading(names);
    for (const std::wstring& name : names)
        m_network->AddLocalChatOrder(name + L" " + Localizer::GetString(1212));
}

// Computer players ----------------------------------------------------------------------------------

std::string GameObj::CpuScript(uint32_t index) const
{
    // An empty name means that the computer player gets no script of its own.
    if (!InCampaign())
        return std::string();
    // For index 2 in the level directory "d" the result is "d\ai2.lua".
    char script[400];
    std::snprintf(script, sizeof script, "%s\\ai%d.lua", Campaign::Instance()->GetLevelDirectory().c_str(),
                  static_cast<int>(index));
    return script;
}

QV2CpuPlayer* GameObj::NewCpuPlayer(uint32_t index, bool restoring) const
{
    auto* cpu = new QV2CpuPlayer;
    // Comes before Init, so that Init already finds the choice about the random stream. The caller
    // owns the player returned.
    cpu->keepRandomStream(restoring);
    cpu->Init(static_cast<int32_t>(index), CpuScript(index).c_str());
    return cpu;
}

// Makes a player for each computer slot that carries the local slot's network id, so that a slot
// is run by the one machine it belongs to. Without a local slot the id is taken as 0, and the
// slots with id 0 match.
void GameObj::AIInit(bool restoring)
{
    const int32_t localIndex = LocalIndex();
    const GamePlayerInfo* localSlot =
        localIndex >= 0 ? Settings().GetGPInfoFromPlayerID(static_cast<uint32_t>(localIndex)) : nullptr;
    const uint64_t local = localSlot != nullptr ? localSlot->networkID : 0;
    for (uint32_t i = 0; i < Settings().getMaxPlayers(); ++i) {
        // A slot this machine runs already (after a host migration) keeps its player.
        if (Settings().getPlayerType(i) != GameSettings::PST_Computer ||
            Settings().GetGPInfoFromPlayerID(i)->networkID != local || GetCPUPlayer(i) != nullptr)
            continue;
        m_cpuPlayers.push_back(NewCpuPlayer(i, restoring));
    }
}

// Two passes: each player is shut down while all the others still exist, and only then are they
// deleted. Clearing the list keeps the destructor from deleting them again.
void GameObj::AIShutdown()
{
    for (QV2CpuPlayer* cpu : m_cpuPlayers)
        cpu->Shutdown();
    for (QV2CpuPlayer* cpu : m_cpuPlayers)
        delete cpu;
    m_cpuPlayers.clear();
}

bool GameObj::AISave(SaveGameData* data, SaveType type)
{
    for (QV2CpuPlayer* cpu : m_cpuPlayers) {
        if (!cpu->Save(data, type))
            return false;
    }
    return true;
}

bool GameObj::AIRestore(SaveGameData* data)
{
    // The random streams were restored before: the players keep the AI stream they find.
    AIInit(true);
    // The players were just made from the settings, which are restored before the modules; each
    // now reads its own part in list order.
    for (QV2CpuPlayer* cpu : m_cpuPlayers) {
        if (!cpu->Restore(data))
            return false;
    }
    return true;
}

// Null both for a human's slot and for a computer slot that runs on another machine. AIInit relies
// on this to see which slots still need a player.
QV2CpuPlayer* GameObj::GetCPUPlayer(uint32_t playerIndex) const
{
    for (QV2CpuPlayer* cpu : m_cpuPlayers) {
        if (cpu->GetPlayerID() == static_cast<int32_t>(playerIndex))
            return cpu;
    }
    return nullptr;
}

// Adds a computer player for the local slot but leaves the slot's type in the settings unchanged.
// Unless the options say otherwise, it has no script and skill 2.
void GameObj::SetLocalPlayerToCpuPlayer()
{
    const int32_t local = LocalIndex();
    if (local == -1)
        return;
    MainUI::i()->clearSelected();
    std::string script;
    CmdLine::Get("autoAIScript", script);
    int skill = 2;
    CmdLine::Get("autoAISkill", skill);
    auto* cpu = new QV2CpuPlayer;
    cpu->Init(local, script.c_str());
    cpu->Enable(true);
    cpu->setLevelOfDifficulty(skill);
    m_cpuPlayers.push_back(cpu);
}

// In playback only the point of view changes. In a live game the two slots trade roles: the
// computer player of the new slot is removed and the old slot gets one in return. All refusals
// come before the first change, so a refused call leaves everything as it was.
void GameObj::ChangeLocalPlayer(uint32_t index)
{
    const int32_t oldLocal = LocalIndex();
    if (static_cast<int32_t>(index) == oldLocal)
        return;
    if (PlayingBack()) {
        Recorder::i()->setLocalPlayerID(index);
    } else {
        if (index >= Settings().getMaxPlayers() || Settings().getPlayerType(index) != GameSettings::PST_Computer)
            return;
        QV2CpuPlayer* taken = GetCPUPlayer(index);
        // A computer slot that runs on another machine cannot be taken over.
        if (taken == nullptr)
            return;
        // Read now because the player is deleted below; its successor in the old slot takes the
        // setting over.
        const bool enabled = taken->IsEnabled();
        taken->Shutdown();
        m_cpuPlayers.erase(std::find(m_cpuPlayers.begin(), m_cpuPlayers.end(), taken));
        delete taken;
        if (oldLocal >= 0) {
            QV2CpuPlayer* cpu = NewCpuPlayer(static_cast<uint32_t>(oldLocal));
            cpu->Enable(enabled);
            // In a campaign, the computer player that takes over slot 0 stays disabled, whatever
            // the removed one was set to.
            if (oldLocal == 0 && InCampaign())
                cpu->Enable(false);
            m_cpuPlayers.push_back(cpu);
            Settings().setPlayerType(static_cast<uint32_t>(oldLocal), GameSettings::PST_Computer);
        }
        Settings().setPlayerType(index, GameSettings::PST_Human);
    }
    // Common to both cases: the settings get the new index first, then the view and the interface
    // are moved to that player.
    Settings().setLocalPlayerIndex(static_cast<int32_t>(index));
    Player* player = universe->getPlayer(static_cast<int32_t>(index));
    viewSetPlayer(player);
    MainUI::i()->attachCurrentPlayer(player);
    MainUI::i()->clearSelected();
}

// Scripts and dictionaries ---------------------------------------------------------------------------

void GameObj::consoleAutoexec() { RunExecFile("exec", "EXECUTABLE:autoexec.lua"); }

void GameObj::consoleGameEndExec() { RunExecFile("gameendexec", "EXECUTABLE:autoexec_end.lua"); }

// Having no campaign or no level directory counts as success. Each dictionary's name is noted in
// the campaign, since UnloadLocalizer unloads exactly the names on that list.
bool GameObj::LoadLocalizer()
{
    if (!InCampaign())
        return true;
    Campaign* campaign = Campaign::Instance();
    if (campaign->GetLevelDirectory().empty())
        return true;
    for (const std::string& name : GameObjDictionaries::Load(campaign->GetLevelDirectory()))
        campaign->AddLocalizer(name.c_str());
    return true;
}

bool GameObj::UnloadLocalizer()
{
    if (!InCampaign())
        return true;
    std::vector<std::string>& loaded = Campaign::Instance()->GetLocalizers();
    Localizer::ResUnload(loaded);
    // Emptied so that a second call does not unload the same dictionaries again.
    loaded.clear();
    return true;
}

// The task ---------------------------------------------------------------------------------------------

int GameObj::taskFunction(float)
{
    // Comes before the state is looked at, so a recorded change of player is followed in each
    // state.
    if (PlayingBack())
        Recorder::i()->updateSwitchPlayer();
    // The host alone raises this, so that the peers do not all report the same match.
    if (universe->m_frameCount == 1 && RulesFormat() == GameSettings::RF_MULTIPLAYER && m_session != nullptr &&
        m_session->IsHost())
        GorvathRaiseEvent("match_game_started",
                          {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0},
                           {GorvathField::Int32, "match_number_of_players", "", m_session->GetNumberPlayer()}});
    // A state that leaves returns from inside the switch; the others go on to the exit test and
    // the simulation below. While the game-over menu is open, the game therefore keeps running
    // behind it.
    switch (m_state) {
    case State_Leaving: return 0;
    case State_LevelEndedLeaving:
        // Goes straight to the front end outside a campaign, after a won mission or while a
        // scripted front end is active. What remains is a lost campaign mission, which opens the
        // menu.
        if (!InCampaign() || (Result() != nullptr && Result()->scenarioSuccess) || ScriptedFE::isActive()) {
            RequestFrontEnd();
            m_state = State_Leaving;
            return 0;
        }
        m_state = State_GameOverMenu;
        MainScreen::MainRegionUserEvent(21, 0, 0);
        break;
    case State_GameOverMenu:
        // Handled here and not by the test below, because GameOver() would go through the end of
        // the game a second time.
        if (m_exitRequested) {
            RequestFrontEnd();
            m_state = State_Leaving;
            return 0;
        }
        break;
    default: break;
    }
    // With m_winLoseEnabled off, State_GameOver is passed over and the simulation goes on; a
    // requested exit ends the game in either case.
    if (m_exitRequested || (m_state == State_GameOver && m_winLoseEnabled)) {
        GameOver();
        return 0;
    }
    RunSimulation();
    return 0;
}

void GameObj::GameOver()
{
    if (universe->m_frameCount == 1 && RulesFormat() != GameSettings::RF_MULTIPLAYER)
        dbWarningfAux(0, "GameObj: Error: Level has ended on the first frame. Game rules (lua) has determined game "
                         "is over. Level may have no ships.");
    // This part reports the outcome and the part after it chooses the next state. An exit
    // requested while the game is still running skips this one, so the result code is not set to
    // GR_Ended.
    if (m_state == State_GameOver) {
        // The frame names the end of a game in the log: a recording played back ends on the same one.
        dbTracefAux("GameObj: game over at frame %u (%s)%s", universe->m_frameCount, m_won ? "won" : "lost",
                    PlayingBack() ? ", played back" : "");
        if (GameResult* result = Result()) {
            result->resultCode = GameResult::GR_Ended;
            result->scenarioSuccess = m_won;
        }
        if (!InCampaign()) {
            if (RulesFormat() == GameSettings::RF_MULTIPLAYER) {
                const uint64_t local = m_session != nullptr ? m_session->GetLocalPlayerID() : 0;
                GorvathRaiseEvent("match_finished",
                                  {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0},
                                   {GorvathField::Id64, "match_playerid", "", local},
                                   {GorvathField::Milliseconds64, "match_duration", "",
                                    GetCurrentTimeInMilliseconds() - g_MPMatchStartTime}});
            }
            // A network that has ended shows defeat, whatever m_won says.
            UI::GameOverScreen::Show(m_won && !m_networkEnded ? UI::GameOverScreen::Victory : UI::GameOverScreen::Defeat);
            if (const Player* local = universe->getCurrentPlayer()) {
                char name[257] = {};
                Localizer::LocString2String(name, sizeof name, local->m_name.c_str());
                // A player named "Abc" who wins gives the speech "Abc_Victory". An empty name
                // gives none.
                if (name[0] != 0 && SoundManager::i() != nullptr) {
                    const std::string speech = std::string(name) + (m_won ? "_Victory" : "_Defeat");
                    SoundManager::i()->SpeechAllShipsPlay(speech.c_str(), 5.0f, -1.0f, nullptr, -1, "Special");
                }
            }
        }
    }
    // Both branches leave State_GameOver, so the next run of the task does not come through here
    // for the same end again.
    if (m_exitRequested) {
        UI::GameOverScreen::Show(UI::GameOverScreen::Exit);
        m_state = State_Leaving;
        RequestFrontEnd();
    } else {
        OnPostLevel();
    }
    if (m_session != nullptr && m_session->IsSteamSession())
        UI::FEChatScreen::ChangePlayerStatus(4, UI::ChatUI::PlayerStatus_Clear);
}

void GameObj::RunSimulation()
{
    if (!m_localDeathShown) {
        const Player* local = universe->getCurrentPlayer();
        if (local == nullptr || !local->m_playerAlive) {
            // Set before the question is shown, and in a campaign too, where none is shown, so
            // this block acts only once in a game.
            m_localDeathShown = true;
            if (!InCampaign()) {
                m_continueWatchingDialog = MenuSupport::ShowYesNoDialog(
                    Localizer::GetString(3619).c_str(), &GameObj::CB_ContinueWatching_Yes, &GameObj::CB_ContinueWatching_No);
                if (m_continueWatchingDialog != nullptr)
                    m_continueWatchingDialog->SetLabelText("m_lblTitle", Localizer::GetString(3618));
            }
        }
    }
    if (m_session != nullptr)
        CheckForLaggingPlayers();
    // A pause holds the simulation, but in multiplayer only when the network agrees: with
    // HoldGameSim() false the frames go on although the universe is paused.
    const bool held = universe->isPaused() &&
                      !(RulesFormat() == GameSettings::RF_MULTIPLAYER && !m_network->HoldGameSim());
    if (!held) {
        const int32_t repetitions = universe->getSpeedRepetitions();
        // Computer players think once per repetition, not once per frame: 4 repetitions with a
        // loop count of 1 give four thinks and four frames. In playback they do not think, since
        // their orders come from the recording.
        for (int32_t r = 0; r < repetitions; ++r) {
            if (!PlayingBack()) {
                for (QV2CpuPlayer* cpu : m_cpuPlayers)
                    cpu->Think(UniverseUpdatePeriod);
            }
            const int32_t frames = m_network->GetSimLoopCount();
            for (int32_t f = 0; f < frames; ++f) {
                processCommands();
                // A frame the network refused is not simulated: no orders ran for it and the
                // frame count did not advance.
                if (m_networkEnded)
                    break;
                universe->simulate();
                const uint32_t now = GetTickCount();
                // The entry still holds the tick of eight frames ago. If those eight frames took
                // 799 ms, the rate is 8000 / 800 = 10 frames a second. The + 1 prevents a division
                // by zero when they fall in the same tick, and the unsigned difference stays right
                // when the tick count wraps.
                uint32_t& tick = m_frameTicks[universe->m_frameCount % 8];
                m_simRate = 8000.0f / static_cast<float>(now - tick + 1);
                tick = now;
            }
            // Leaves the outer loop as well, so that the computer players do not think on for a
            // game whose network has ended.
            if (m_networkEnded)
                break;
        }
    }
    if (universe->getSlowDownRatio() != 1.0f && Saga::i() != nullptr)
        Saga::i()->update(UniverseUpdatePeriod);
    // Outside the test above, so it is called on held runs too.
    universe->UpdateUniversePause();
}

// Saving -------------------------------------------------------------------------------------------------

bool GameObj::save(SaveGameData* data, SaveType type) { return SaveTable::save<kSaveData>(data, "GameObj", this, type); }

// The chunk name and the table must be the ones save writes with. LoadGame also asks
// data->stopped() after this call.
bool GameObj::restore(SaveGameData* data) { return data->readChunks("GameObj", this, kSaveData); }
