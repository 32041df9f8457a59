// The legacy game object: the deterministic task "GameObj" that runs every UniverseUpdatePeriod
// (a tenth of a second), decides whether the game is over, asks once whether to go on watching a
// lost game, reports lagging players and runs as many universe ticks as the speed asks, the
// computer players thinking before each; the kind of game is the settings' rubric.
//
// A game starts new (StartGame) or from a save (LoadGame): the game start-up list, the network
// (a recording's playback, the lock step over the settings' session once every human player has
// said it started, or the network of a game without a session), the first frame's set-up and the
// task. What it asks of the interface and the application (the game-over screen, the
// continue-watching dialog, the lag screen, the speech, the main region's event, the
// application's transition and result record, the loading screen, the cursor, the camera) goes
// through its hooks, which do nothing until installed.
//
// Ownership: one instance while a game runs; it owns its session, network, interface proxy,
// computer players and the local player's sim proxy with its library (the network is deleted
// before the session it uses, the session before the sim proxy). Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/Task.h"

class INetwork;
class LuaSimProxyLib;
class Order;
class Player;
class SimProxy;
class UIProxy;
namespace Net {
class Session;
struct Message;
}
class QV2CpuPlayer;
class SaveGameData;

struct region;

class GameObj : public Task {
public:
    enum State : int32_t {
        State_Running = 0,
        State_GameOver = 1,
        State_LevelEndedCampaign = 2,
        State_LevelEndedLeaving = 3,
        State_GameOverMenu = 4,
        State_Leaving = 5,
        State_Exited = 6,
    };

    // The game-over screen's types.
    enum GameOverType : int32_t { GameOver_Victory = 0, GameOver_Defeat = 1, GameOver_Left = 2 };
    // The main region's event of a failed campaign level, and the application's transition that
    // leaves a game.
    static constexpr int32_t kFailedLevelEvent = 21;
    static constexpr int32_t kLeaveGameTransition = 5;

    struct Hooks {
        void (*showGameOver)(int32_t type) = [](int32_t) {};
        // (sound name, volume, delay, channel, category)
        void (*playSpeech)(const std::string& name, float volume, float delay, int32_t channel,
                           const char* category) = [](const std::string&, float, float, int32_t, const char*) {};
        // (question's string id, title's string id): a yes/no dialog kept until answered.
        void (*askContinueWatching)(int32_t question, int32_t title) = [](int32_t, int32_t) {};
        void (*showPlayerLagging)(Player* player, uint32_t id) = [](Player*, uint32_t) {};
        void (*raiseRegionEvent)(int32_t event, int32_t first, int32_t second) = [](int32_t, int32_t, int32_t) {};
        void (*requestTransition)(int32_t transition) = [](int32_t) {};
        bool (*scriptedFrontEndActive)() = []() { return false; };
        // A started or loaded game's camera goes to the local fleet.
        void (*focusOnLocalFleet)() = []() {};
        // The loading screen (and the screens of the transition into the game) goes.
        void (*hideLoadingScreen)() = []() {};
        // The loading screen's progress while the game start-up list starts or restores its
        // modules: (module index, modules in the list, the module's name). Unset: none shown.
        void (*loadingProgress)(int index, int count, const wchar_t* name) = nullptr;
        // The game's result into the application's record, which the front end reads when the
        // game is left: (result code, outcome, rules format, multiplayer type). Unset, without the
        // application, the game keeps its own record alone.
        void (*recordResult)(int32_t code, bool success, int32_t rulesFormat, int32_t multiplayerType) =
            [](int32_t, bool, int32_t, int32_t) {};
        // The main game screen, the start-up list's row "Main Screen": made for the game and ended
        // with it. Unset, a game without the interface: nothing to make.
        bool (*startMainScreen)() = []() { return true; };
        bool (*stopMainScreen)() = []() { return true; };
        // The in-game front end, the start-up list's row "Frontend": the game's screens loaded and
        // activated, the main region enabled and shown; ended with the game. Unset, a game without
        // the interface: nothing to show.
        bool (*startInGameFrontend)() = []() { return true; };
        bool (*stopInGameFrontend)() = []() { return true; };
        // The main screen's region, where the game's keys are bound; none without the interface.
        region* (*mainRegion)() = []() -> region* { return nullptr; };
        void (*showCursor)(bool shown) = [](bool) {};
        // The lag screen is there to show a lagging player.
        bool (*hasLaggingScreen)() = []() { return false; };
        // The player's view and the interface follow a new local player.
        void (*attachLocalPlayer)(Player* player) = [](Player*) {};
        // A script file run in the application's global script state, its name handed over as a
        // string (never made part of the code that runs). Unset, without the application: no
        // state to run it in.
        void (*runScriptFile)(const char* name) = [](const char*) {};
    };
    static Hooks& hooks();

    // What the game came to: kept by the game and written into the application's record as it
    // changes (RecordResult).
    struct GameResult {
        int32_t kind = 0;
        bool scenarioSuccess = false;
        int32_t rubric = 0;
    };

    // A new game: the game object, the campaign's dictionaries, "Starting Level: <level name>",
    // the game start-up list (a failure leaves no game object and gives false), the network, a
    // recording's copy of the settings, the loading screen hidden, the start fleets (or the
    // campaign's load), the rubric in the game result, the first frame's set-up and the task.
    static bool StartGame();
    // A saved game: the game object and the list's restores in table order; a failed restore
    // deletes the game object and gives false, the loading screen staying. Then as StartGame's
    // end, without start fleets.
    static bool LoadGame(SaveGameData* data);
    // The game object over a network it takes, started as the task "GameObj" (no start-up list:
    // for what drives the task alone); the eight tick stamps are the current tick count and the
    // measured rate 0.
    static GameObj* Begin(std::unique_ptr<INetwork> network);
    static void End();
    static GameObj* Instance() { return s_instance; }
    // Whether a game runs: from its start (or load) until its end deletes the game object.
    static bool IsRunning() { return s_instance != nullptr; }
    // A save's game part: the game start-up list's saves in table order. Null, or the error text.
    static const char* Save(SaveGameData* data, SaveType type);
    // State 6, the end script, the lobby told of a multiplayer game's end, the dictionaries
    // unloaded, rubric 0, the cursor shown, the list shut down and the task ended; the game object
    // stays until End.
    void ExitGame();
    // The level description's file, new (LoadLevel) or for a saved game (RestoreLevel, which in a
    // campaign looks for the campaign's levels once when no level is chosen).
    static bool LoadLevel();
    static bool RestoreLevel();
    // A campaign's dictionaries, named in "<campaign folder>\datfiles.lua"'s table "Dictionaries"
    // (each entry's "name": a text file, else the same name with ".dat" made ".ucs"); outside a
    // campaign nothing. Both true.
    static bool LoadLocalizer();
    static bool UnloadLocalizer();
    // The file the option "gameendexec" names (or "EXECUTABLE:autoexec_end.lua"), run at a game's
    // end in the application's script state when it exists; a name longer than kExecNameMax is
    // refused with a warning.
    static void consoleGameEndExec();
    // The same at a game's start (before its first tick), for the option "exec" (or
    // "EXECUTABLE:autoexec.lua").
    static void consoleAutoexec();
    static constexpr size_t kExecNameMax = 350;

    ~GameObj() override;
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    // The argument is not used: the step is UniverseUpdatePeriod. Always 0.
    int taskFunction(float deltaTime) override;

    // Runs the network's next frame (the local player's orders in it first withdraw their
    // feedback): a frame it cannot execute asks to leave after a network failure; with
    // leave-after-sending set, the send queues empty and then the game asks to leave.
    bool processCommands();
    // Every order's road to the network (the session's order hook): nothing without a game or
    // while a replay runs (unless it comes from the replay); the local player's orders show their
    // feedback first.
    static void SendOrder(std::unique_ptr<Order> order, bool fromPlayback);
    void setGameOver(bool localPlayerAlive);
    void setMissionComplete(bool victory);
    // The campaign's post-level part is over: the ended campaign level leaves.
    void setPostLevelComplete();
    void requestExit();
    void OnPostLevel();
    // Before a new game's start: a campaign's level prepares (no game object is needed yet). A
    // mission that does not prepare is a fatal report and false: no game starts on its settings.
    static bool OnPreLoad();
    // A campaign's fleet and load, else the start fleets; then the camera goes to the fleet.
    void OnPostLoad();
    void CheckForLaggingPlayers();
    void OnPlayerLagging(Player* player, uint32_t id);
    bool IsPlayerLagging(uint32_t id) const;
    void DropPlayer(uint32_t id);
    // The host dropped this peer (a drop-player order naming its session id ran): the error
    // 1211, once a game.
    void OnKickedOut();
    // What the game's network and content download show the player, as the menus have it (the
    // network sits below them): a message on the error screen with its accept button (kind 3);
    // the loading screen's bar at done of total with the text.
    static void ShowError(const std::wstring& text);
    static void ShowLoadingProgress(uint32_t done, uint32_t total, const std::wstring& text);
    // Every computer slot that has a host comes to the local player (all of them: the first six
    // alone would leave the computer players of slots 6 and 7 to no one); then the computer
    // players not there yet are made.
    void OnHostMigration();
    // The local player becomes the slot's: a played-back game watches it, a game takes a
    // computer slot (the computer player goes, the old local slot gets one).
    void ChangeLocalPlayer(uint32_t index);

    void addCpuPlayer(std::unique_ptr<QV2CpuPlayer> player);
    // A computer player for every computer slot (kind 1) run by the local player's host, in slot
    // order: in a campaign with the script "<campaign folder>\ai<slot>.lua", else none. Players made
    // for a restored game keep the AI stream the save gave back.
    void AIInit(bool restoring = false);
    // Every computer player deleted, in the order they were made (each leaves the event bus and
    // closes its script state as it goes).
    void AIShutdown();
    // Each computer player's chunk, in the players' order; a load makes them afresh, then reads
    // theirs.
    bool AISave(SaveGameData* data, SaveType type);
    // The save of a game played without the game object, which runs no computer players: each
    // computer slot's player as a game would start it, so that the game object's load finds the
    // players it makes. False when one does not save.
    static bool SaveStartingCpuPlayers(SaveGameData* data, SaveType type);
    bool AIRestore(SaveGameData* data);
    uint32_t getCpuPlayerCount() const { return static_cast<uint32_t>(m_cpuPlayers.size()); }
    const QV2CpuPlayer& getCpuPlayer(uint32_t index) const { return *m_cpuPlayers[index]; }
    // The computer player of a player slot, or null.
    QV2CpuPlayer* getCpuPlayerOf(uint32_t playerIndex) const { return findCpuPlayer(playerIndex); }
    Net::Session* getSession() const { return m_session.get(); }
    INetwork* getNetwork() const { return m_network.get(); }
    UIProxy* getUIProxy() const { return m_uiProxy.get(); }
    // The read-only view of the local player, made before the first tick (none before).
    SimProxy* getSimProxy() const { return m_simProxy.get(); }
    bool isLeaveAfterSending() const { return m_leaveAfterSending; }
    void setLeaveAfterSending(bool leave) { m_leaveAfterSending = leave; }
    void setWinLoseEnabled(bool enabled) { m_winLoseEnabled = enabled; }

    State getState() const { return m_state; }
    void setState(State state) { m_state = state; }
    bool isExitRequested() const { return m_exitRequested; }
    bool isVictory() const { return m_victory; }
    bool wasContinueWatchingAsked() const { return m_continueWatchingAsked; }
    const GameResult& getGameResult() const { return m_gameResult; }
    GameResult& gameResult() { return m_gameResult; }
    float getSimulationRate() const { return m_simRate; }
    // The tick counts of the last eight frames, by frame number modulo 8.
    const uint32_t (&getTickStamps() const)[8] { return m_tickStamps; }

    // The eight start positions of a skirmish: the identity, and for a random start, eight swaps
    // of two positions drawn from the game's seed among the level's start points. With fewer than
    // two start points nothing is swapped (a draw modulo 0 or 1 has no second position).
    static std::array<int32_t, 8> StartPositions(bool random, uint32_t seed, uint32_t startPoints);

    // What every peer sends once to everyone when its game starts: family 0x60, kind 0.
    static constexpr uint8_t kGameStartMessage[2] = {0x60, 0x00};
    // A recording's playback; else the settings' session taken: with one, the start message
    // to everyone, WaitStartGame and the lock step over it, without one the network of
    // a game without a session; both with the interface proxy. Leave-after-sending cleared.
    void InitializeNetwork();
    // Until every human player has said the game started: the local player and each sender of
    // data, one fewer for each player that left (its slot reset). The data that was more than the
    // start message (a peer already sending its bundles) is handed back, in the order it came, for
    // the lock step to read: none of a peer's first frames is lost to the wait.
    std::vector<Net::Message> WaitStartGame();
    // Until the session's send queue to each other player is empty (or cannot be asked).
    void WaitSendQueuesEmpty();
    // The running game's answers to the session hooks (SessionHooks.cpp): live while it has an
    // interface proxy; a drop of a session player as the drop-player order (no kick); a slot's
    // computer player; a new local player; the campaign's folder; the local player's session id
    // (the given session's, else the game's, else 0); an executed drop-player order, a kick-out
    // when it names this peer's session id.
    static bool HookLiveGame();
    static std::string HookCampaignDirectory();
    static void HookDropPlayer(uint64_t playerId, bool kick);
    static void HookKickedOut(uint64_t playerId);
    static QV2CpuPlayer* HookCpuPlayer(uint32_t playerIndex);
    static void HookSwitchLocalPlayer(uint32_t index);
    static uint64_t HookLocalPlayerId(Net::Session* settingsSession);

    // The seed, the level's start points and the option startFleet pick each player's start
    // fleet: "data:scripts/startingfleets/<race><fleet, two digits><fleet name>.lua".
    void LoadStartFleets();

private:
    explicit GameObj(std::unique_ptr<INetwork> network);
    void recordTick();
    // The file an option names (else the fallback), run by name in the application's script
    // state when it exists.
    static void RunExecFile(const char* option, const char* fallback);
    void startGameTask();
    // A started or loaded game's network, the recording's settings and the loading screen gone;
    // then the rubric in the result, the first frame's set-up and the task.
    void connect();
    void play();
    QV2CpuPlayer* findCpuPlayer(uint32_t index) const;
    // Before the first tick of a started or loaded game: the local player's sim proxy and an empty
    // library for it, the start script, the ping manager's task, state 0 and, in a new game
    // (total time 0), the players of empty slots removed.
    void PreFirstSimulate();
    // The game's result of this kind and outcome, in its own record (under the rubric it holds)
    // and the application's: the kind as the result code, the outcome, the rubric's rules format
    // (0 campaign, 1 skirmish, 2 multiplayer) and the settings' multiplayer type.
    void RecordResult(int32_t kind, bool success);

    static GameObj* s_instance;
    State m_state = State_Running;
    bool m_winLoseEnabled = true;
    bool m_victory = false;
    bool m_exitRequested = false;
    bool m_networkFailure = false;
    bool m_continueWatchingAsked = false;
    bool m_kickedOut = false;
    std::vector<std::unique_ptr<QV2CpuPlayer>> m_cpuPlayers;
    std::unique_ptr<SimProxy> m_simProxy;
    std::unique_ptr<LuaSimProxyLib> m_simProxyLib;
    // Declared before the network, which uses it: it goes after the network.
    std::unique_ptr<Net::Session> m_session;
    std::unique_ptr<INetwork> m_network;
    std::unique_ptr<UIProxy> m_uiProxy;
    bool m_leaveAfterSending = false;
    GameResult m_gameResult;
    uint32_t m_tickStamps[8] = {};
    float m_simRate = 0.0f;
};
