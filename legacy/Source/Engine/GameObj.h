// The legacy game object: the deterministic task "GameObj" that runs every UniverseUpdatePeriod
// (a tenth of a second), decides whether the game is over, asks once whether to go on watching a
// lost game, reports lagging players and runs as many universe ticks as the speed asks, the
// computer players thinking before each; the kind of game is the settings' rubric.
//
// What it asks of the interface and the application (the game-over screen, the continue-watching
// dialog, the lag screen, the speech, the main region's event, the application's transition, a
// campaign's level end) goes through its hooks, which do nothing until installed.
//
// Ownership: one instance while a game runs; it owns its network and computer players. Game
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/Task.h"

class INetwork;
class Player;
class QV2CpuPlayer;
class SaveGameData;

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
        void (*campaignPostLevel)(bool victory) = [](bool) {};
        // Whether the recorder plays a recorded game back (its computer players do not think).
        bool (*playingBack)() = []() { return false; };
        // The running campaign's folder (its computer players' scripts lie there).
        std::string (*campaignDirectory)() = []() { return std::string(); };
        // A loaded game's camera goes to the local fleet.
        void (*focusOnLocalFleet)() = []() {};
    };
    static Hooks& hooks();

    // What the game came to.
    struct GameResult {
        int32_t kind = 0;
        bool scenarioSuccess = false;
        int32_t rubric = 0;
    };

    // The game object over a network it takes, started as the task "GameObj"; the eight tick
    // stamps are the current tick count and the measured rate 0.
    static GameObj* Begin(std::unique_ptr<INetwork> network);
    static void End();
    static GameObj* Instance() { return s_instance; }
    // A save's game part: the game start-up list's saves in table order. Null, or the error text.
    static const char* Save(SaveGameData* data, SaveType type);
    // A load's game part: the game object over the network of a game without a session and the
    // list's restores in table order; false (and no game object) when a restore fails.
    static bool LoadGame(SaveGameData* data);

    ~GameObj() override;
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    // The argument is not used: the step is UniverseUpdatePeriod. Always 0.
    int taskFunction(float deltaTime) override;

    // Runs the network's next frame: a frame it cannot execute asks to leave after a network
    // failure.
    bool processCommands();
    void setGameOver(bool localPlayerAlive);
    void setMissionComplete(bool victory);
    void requestExit();
    void OnPostLevel();
    void CheckForLaggingPlayers();
    bool IsPlayerLagging(uint32_t id) const;

    void addCpuPlayer(std::unique_ptr<QV2CpuPlayer> player);
    // A computer player for every computer slot (kind 1) run by the local player's host, in slot
    // order: in a campaign with the script "<campaign folder>\ai<slot>.lua", else none.
    void AIInit();
    uint32_t getCpuPlayerCount() const { return static_cast<uint32_t>(m_cpuPlayers.size()); }
    const QV2CpuPlayer& getCpuPlayer(uint32_t index) const { return *m_cpuPlayers[index]; }
    // The session's players by id (ascending) and the local one; no session, no lag checks.
    void setSessionPlayers(std::vector<uint32_t> ids, uint32_t localID);
    void setWinLoseEnabled(bool enabled) { m_winLoseEnabled = enabled; }

    State getState() const { return m_state; }
    void setState(State state) { m_state = state; }
    bool isExitRequested() const { return m_exitRequested; }
    bool isVictory() const { return m_victory; }
    bool wasContinueWatchingAsked() const { return m_continueWatchingAsked; }
    const GameResult& getGameResult() const { return m_gameResult; }
    GameResult& gameResult() { return m_gameResult; }
    float getSimulationRate() const { return m_simRate; }

    // The eight start positions of a skirmish: the identity, and for a random start, eight swaps
    // of two positions drawn from the game's seed among the level's start points. With fewer than
    // two start points nothing is swapped (a draw modulo 0 or 1 has no second position).
    static std::array<int32_t, 8> StartPositions(bool random, uint32_t seed, uint32_t startPoints);

private:
    explicit GameObj(std::unique_ptr<INetwork> network);
    void recordTick();

    static GameObj* s_instance;
    State m_state = State_Running;
    bool m_winLoseEnabled = true;
    bool m_victory = false;
    bool m_exitRequested = false;
    bool m_networkFailure = false;
    bool m_continueWatchingAsked = false;
    std::vector<std::unique_ptr<QV2CpuPlayer>> m_cpuPlayers;
    std::unique_ptr<INetwork> m_network;
    bool m_hasSession = false;
    std::vector<uint32_t> m_sessionPlayers;
    uint32_t m_localID = 0;
    GameResult m_gameResult;
    uint32_t m_tickStamps[8] = {};
    float m_simRate = 0.0f;
};
