// The object of one running game: it starts and ends a game (new or loaded), owns the game's
// network, session and computer players, and is the deterministic task "GameObj" that the
// scheduler calls every UniverseUpdatePeriod. Each call decides whether the game is over, reports
// lagging players and runs as many simulation steps as the game speed asks. SendOrder is the one
// entry through which the interface, the computer players and the network send orders.
//
// Ownership: the instance exists while a game runs (s_instance); it owns the computer players,
// the statistics monitor, the sim proxy and its library, the session, the network and the UI
// proxy. The network uses the session without owning it, so it is deleted first. While it exists
// its hooks in the simulation's table carry what the simulation tells the game (SessionHooks.h).
// Game thread only.
#pragma once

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
class QV2CpuPlayer;
class SimProxy;
class StatMonitor;
class UIProxy;
namespace Net {
class Session;
}
namespace UI {
class InterfaceElement;
class NewUIScreen;
}  // namespace UI

class GameObj : public Task, public Saveable {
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

    ~GameObj() override;
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    static GameObj* Instance() { return s_instance; }
    static bool IsRunning() { return s_instance != nullptr; }
    // While the game start-up list runs for a new game.
    static bool IsLoading() { return s_loading; }

    // Starting and ending.
    static bool StartGame();
    // Why the last start that failed did not start (the start-up list's text); empty before one.
    static const std::string& StartFailure();
    // A saved game: false when the save is refused (damaged, cut short, of a newer version; the
    // container's refusal says why), and then nothing of it is left.
    static bool LoadGame(SaveGameData* data);
    void ExitGame();
    static void Shutdown();
    // The game-session object's chunk, then the game start-up list's saves; the error text or null.
    static const char* Save(SaveGameData* data, SaveType type);
    static bool LoadLevel();
    static bool RestoreLevel();
    static void OnPreLoad();
    void OnPostLevel();

    // State.
    int32_t getState() const { return m_state; }
    bool isGameOver() const { return m_state > State_Running; }
    bool isGameOverMenu() const { return m_state == State_GameOverMenu; }
    bool hasWon() const { return m_won; }
    bool isExitRequested() const { return m_exitRequested; }
    bool isNetworkEnded() const { return m_networkEnded; }
    bool isWinLoseEnabled() const { return m_winLoseEnabled; }
    void setGameOver();
    void setMissionComplete(bool won);
    void setPostLevelComplete();
    void requestExit();
    static void CB_ContinueWatching_Yes(UI::InterfaceElement*);
    static void CB_ContinueWatching_No(UI::InterfaceElement*);

    // Orders. A game not running drops the order.
    static void SendOrder(std::unique_ptr<Order> order, bool fromRecording = false);
    bool processCommands();
    void SimProxyAcknowledgeOrder(const Order* order);

    // Players and the network.
    void KickPlayer(uint64_t id);
    void DropPlayerOnFrame(uint64_t id, uint32_t frame);
    bool IsPlayerLagging(uint64_t id);
    void DropPlayer(uint64_t id, bool);
    bool CanPlayerKick(uint64_t id) const;
    void OnPlayerLagging(Player* player, uint64_t id);
    void CheckForLaggingPlayers();
    void OnHostMigration();
    void OnKickedOut();
    void NetworkPlayerQuit();
    void ListDroppedPlayersToChat();
    INetwork* getNetwork() const { return m_network; }
    Net::Session* getSession() const { return m_session; }
    UIProxy* getUIProxy() const { return m_uiProxy; }
    SimProxy* getSimProxy() const { return m_simProxy; }
    float getSimRate() const { return m_simRate; }

    // Computer players.
    // One computer player per CPU slot this machine runs; `restoring` for a game read from a save.
    void AIInit(bool restoring = false);
    void AIShutdown();
    bool AISave(SaveGameData* data, SaveType type);
    bool AIRestore(SaveGameData* data);
    QV2CpuPlayer* GetCPUPlayer(uint32_t playerIndex) const;
    const std::vector<QV2CpuPlayer*>& getCPUPlayers() const { return m_cpuPlayers; }
    void SetLocalPlayerToCpuPlayer();
    void ChangeLocalPlayer(uint32_t index);

    // Scripts run at the start and the end of a game: the file named by the option ("exec",
    // "gameendexec") or the default, through dofilepath with the name as a string argument.
    static void consoleAutoexec();
    static void consoleGameEndExec();

    // The dictionaries of a campaign's level.
    static bool LoadLocalizer();
    static bool UnloadLocalizer();

    // The task.
    int taskFunction(float) override;

    // Saveable: one row, "m_state".
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "GameObj"; }
    bool isDeterministic() const override { return true; }

    // The longest file name the start and end scripts take.
    static constexpr size_t kExecNameMax = 350;

    // In place of the content download a networked game's start runs (null: the real one), for
    // the tests of the game's start whose scripted peers take no part in it.
    static bool (*s_contentDownload)();

private:
    friend struct GameObjAccess;

    GameObj();
    static void Create();
    static bool DoContentDownload();
    void InitializeNetwork();
    void WaitStartGame();
    void WaitSendQueuesEmpty();
    void OnPostLoad();
    void PreFirstSimulate();
    void StartTask();
    void GameOver();
    void RunSimulation();
    QV2CpuPlayer* NewCpuPlayer(uint32_t index, bool restoring = false) const;
    std::string CpuScript(uint32_t index) const;

    static GameObj* s_instance;
    static bool s_loading;

    int32_t m_state = State_Running;
    bool m_winLoseEnabled = true;
    bool m_won = false;
    bool m_exitRequested = false;
    bool m_kickedOut = false;
    bool m_networkEnded = false;
    bool m_localDeathShown = false;
    UI::NewUIScreen* m_continueWatchingDialog = nullptr;
    std::vector<QV2CpuPlayer*> m_cpuPlayers;
    StatMonitor* m_statMonitor = nullptr;
    SimProxy* m_simProxy = nullptr;
    LuaSimProxyLib* m_simProxyLib = nullptr;
    Net::Session* m_session = nullptr;
    INetwork* m_network = nullptr;
    UIProxy* m_uiProxy = nullptr;
    uint32_t m_frameTicks[8] = {};
    float m_simRate = 0.0f;
};
