// The statistics store of one game: the game-wide record, one record per player recorded at the
// start and, per player, one record per ship type. It listens to the game event bus and to the
// players' resource changes while recording; everything it counts arrives inside the simulation
// tick, so every peer gathers the same statistics. It only observes, with one exception the rules
// of the game ask for: the bounty a player carries is paid to the killer of its ships.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Player.h"
#include "Source/Mathlib/vector4.h"

class ResearchData;
class Ship;
class Squadron;
class Universe;

// The game-wide record.
struct StatGame {
    // 0 before recording, 1 recording from the start of the game, 2 stopped before game over, 4
    // stopped at game over.
    int32_t state = 0;
    // The level's title, at most 64 characters.
    std::wstring levelTitle;
    int32_t localPlayerIndex = 0;
    // Whole seconds of game time.
    int32_t totalDuration = 0;
    bool firstCombatSeen = false;
    int32_t firstCombatTime = 0;
};

class StatLoggingInternal : public GameEventSys::Listener, public Player::Observer {
public:
    enum RecordingState : int32_t { Idle = 0, Recording = 1, Stopped = 3 };
    // A player's end state.
    enum EndState : int32_t { Playing = 0, StoppedEarly = 2, Eliminated = 4, PlayingAtGameOver = 6 };

    struct ShipStat {
        int32_t typeId = 0;
        int32_t created = 0;
        int32_t lost = 0;
        int32_t firstBuilt = 0;
        int32_t captured = 0;
        int32_t createdInRUs = 0;
        int32_t lostInRUs = 0;
        int32_t capturedInRUs = 0;
        int32_t queued = 0;
        int32_t active = 0;
        int32_t maximum = 0;
        bool operator==(const ShipStat&) const = default;
    };

    struct PlayerStat {
        int32_t playerIndex = 0;
        std::wstring name;  // at most 32 characters
        int32_t raceId = 0;
        int32_t teamId = 0;
        std::string badge;  // at most 256 characters
        vector4 stripeColour{0.0f, 0.0f, 0.0f, 0.0f};
        vector4 teamColour{0.0f, 0.0f, 0.0f, 0.0f};
        int32_t endState = Playing;
        int32_t totalKills = 0;
        int32_t totalLosses = 0;
        int32_t squadKills = 0;
        int32_t squadLosses = 0;
        int32_t killsInRUs = 0;
        int32_t lossesInRUs = 0;
        int32_t squadKillsInRUs = 0;
        int32_t squadLossesInRUs = 0;
        int32_t timeKilled = 0;
        int32_t researchTotal = 0;
        int32_t researchCount = 0;
        int32_t researchRUValue = 0;
        int32_t enemyShipsCaptured = 0;
        int32_t ownShipsCaptured = 0;
        int32_t shipsBuilt = 0;
        int32_t subsystemsBuilt = 0;
        int32_t harvestersBuilt = 0;
        int32_t buildShipsBuilt = 0;
        int32_t enemyShipsCapturedInRUs = 0;
        int32_t ownShipsCapturedInRUs = 0;
        int32_t shipsBuiltInRUs = 0;
        int32_t subsystemsBuiltInRUs = 0;
        int32_t harvestersBuiltInRUs = 0;
        int32_t buildShipsBuiltInRUs = 0;
        // Fixed point: units x 1024.
        int32_t spentRUs = 0;
        int32_t gatheredRUs = 0;
        int32_t gatheredRUAsteroid = 0;
        int32_t gatheredRUDustCloud = 0;
        int32_t gatheredRUNebula = 0;
        int32_t gatheredRUSalvage = 0;
        int32_t tributeReceived = 0;
        int32_t tributeDonated = 0;
        std::vector<ShipStat> ships;
    };

    StatLoggingInternal() = default;
    ~StatLoggingInternal() override;
    StatLoggingInternal(const StatLoggingInternal&) = delete;
    StatLoggingInternal& operator=(const StatLoggingInternal&) = delete;

    void RecordStart(const Universe* universe);
    void RecordInitial(const Universe* universe);
    // Starts an idle store read from a save: only the observers are registered again, the
    // records being those of the saved game.
    void Resume(const Universe* universe);
    void AddPlayer(const Player* player, const Universe* universe);
    void RecordFrame(const Universe* universe);
    // `gameOver`: whether the game ended by game over (the session knows).
    void RecordStop(const Universe* universe, bool gameOver);

    int32_t recordingState() const { return m_recordingState; }
    StatGame& GetStatGame() { return m_game; }
    const StatGame& GetStatGame() const { return m_game; }
    std::vector<PlayerStat>& players() { return m_players; }
    const std::vector<PlayerStat>& players() const { return m_players; }
    // The record of that player index; the spare record (zeros) for a player without one.
    PlayerStat& GetStatPlayer(uint32_t player);
    const PlayerStat& GetStatPlayer(uint32_t player) const;
    // Whether the player index has a record of its own.
    bool HasPlayer(uint32_t player) const;
    // The player's record of the type, appended empty when missing; the spare type record when
    // the player has no record (counts into it are dropped).
    ShipStat& GetStatShip(uint32_t player, uint32_t type);
    const ShipStat* GetStatShip(uint32_t player, uint32_t type) const;
    uint32_t GetNumStatShips(uint32_t player) const;
    uint32_t GetStatShipID(uint32_t player, uint32_t n) const;
    bool dumpedToGorvath() const { return m_dumped; }
    void SetDumpedToGorvath() { m_dumped = true; }

    void OnEvent(const GameEventSys::Event& event) override;
    void OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type) override;
    void OnDecResource(const Player* player, const QV2_Fixed<10>& amount) override;
    void OnSquadProduced(uint32_t player, const Squadron* squadron);
    void AddTech(const Player* player, const ResearchData& item);

private:
    PlayerStat* findPlayer(uint32_t player);
    void onShipRemoved(const GameEventSys::Event& event);
    void onShipCaptured(const GameEventSys::Event& event);
    // The events only one edition counts.
    void onEditionEvent(const GameEventSys::Event& event);
    void observeAll(const Universe* universe, bool observe);
    void forgetObserved();

    int32_t m_recordingState = Idle;
    StatGame m_game;
    std::vector<PlayerStat> m_players;
    bool m_dumped = false;
    // Counts that name a player without a record land here and are wiped (never shown).
    PlayerStat m_spare;
    ShipStat m_spareShip;
    // The players observed, by index (the store is told by each until it stops).
    std::vector<const Player*> m_observed;
};

// The per-ship cost of a ship type (build cost over batch size, a batch below 1 counting as 1)
// and a squadron's value (its lead ship type's build cost); 0 without static data.
int32_t StatShipCost(uint32_t typeId);
// The registered name of a type id; "" for an id the registry does not know (asked without its
// report on unknown ids).
const char* StatTypeName(uint32_t typeId);
int32_t StatSquadronValue(const Squadron* squadron);
