// The statistics facade: one object for the whole run that owns the statistics store of the
// current game (StatLoggingInternal), starts and stops it with the game, advances its clock every
// simulation tick and answers every statistics query (the statistics screen, the "statlogging"
// script library, the computer players, the mission scripts). It saves and restores the store
// with a game, raises the end-of-match telemetry and writes the statistics file.
//
// Application start-up row "StatLogging" (Initialize/Shutdown); game start-up rows
// "StatLoggingSaveRestore" (Save/Restore) and "StatRecording" (RecordStart/RecordStop).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Mathlib/vector4.h"

class Universe;

// One field of the end-of-match telemetry: its kind (the telemetry client's numbers: 1 integer,
// 6 string, 7 platform id), key and value.
struct StatTelemetryField {
    enum Kind : int32_t { Integer = 1, Text = 6, PlatformId = 7 };
    int32_t kind;
    const char* key;
    std::string text;
    uint64_t number;
};

class StatLogging : public Saveable {
public:
    static bool Initialize();
    static bool Shutdown();
    // The facade, or null outside the application's start-up and shut-down.
    static StatLogging* Instance() { return s_instance; }

    // At universe time 0 (a new game, or a mission script's call while the game has not moved)
    // a new store replaces any other and starts; later only the current store hears it, which
    // ignores it unless idle (a restored game re-registers its observers).
    void RecordStart(const Universe* universe);
    // A game loaded from a save goes on recording into the store read with it, whatever the
    // universe's time (a game saved at time 0 included): the store only re-registers its
    // observers; nothing replaces it. Without a store it is a RecordStart.
    void ResumeRecording(const Universe* universe);
    // `gameOver`: the game ended by game over rather than being left.
    void RecordStop(const Universe* universe, bool gameOver = false);
    void RecordFrame(const Universe* universe);

    // Queries; 0 (or empty) without a store.
    int32_t TotalDuration() const;
    std::wstring LevelName() const;
    int32_t LocalPlayerIndex() const;
    int32_t FirstCombatTime() const;
    uint32_t PlayerCount() const;
    uint32_t PlayerAt(unsigned long n) const;
    std::wstring PlayerName(unsigned int player) const;
    void PlayerBadgeInfo(unsigned int player, vector4& team, vector4& stripe, std::string& badge) const;
    int32_t PlayerTeamID(unsigned int player) const;
    int32_t PlayerRaceID(unsigned int player) const;
    int32_t ResearchTotal(unsigned int player) const;
    int32_t ResearchCount(unsigned int player) const;
    int32_t ResearchRUValue(unsigned int player) const;
    int32_t EnemyShipsCaptured(unsigned int player) const;
    int32_t EnemyShipsCapturedInRUs(unsigned int player) const;
    int32_t OwnShipsCaptured(unsigned int player) const;
    int32_t OwnShipsCapturedInRUs(unsigned int player) const;
    int32_t TotalKills(unsigned int player) const;
    int32_t TotalKillsInRUs(unsigned int player) const;
    int32_t TotalLosses(unsigned int player) const;
    int32_t TotalLossesInRUs(unsigned int player) const;
    int32_t TotalSquadKills(unsigned int player) const;
    int32_t TotalSquadKillsInRUs(unsigned int player) const;
    int32_t TotalSquadLosses(unsigned int player) const;
    int32_t TotalSquadLossesInRUs(unsigned int player) const;
    int32_t TimeKilled(unsigned int player) const;
    // The fixed-point counters in whole units.
    int32_t SpentRUs(unsigned int player) const;
    int32_t GatheredRUs(unsigned int player) const;
    int32_t GatheredRUAsteroid(unsigned int player) const;
    int32_t GatheredRUDustCloud(unsigned int player) const;
    int32_t GatheredRUNebula(unsigned int player) const;
    int32_t GatheredRUSalvage(unsigned int player) const;
    int32_t TributeReceived(unsigned int player) const;
    int32_t TributeDonated(unsigned int player) const;
    int32_t TotalShipsBuilt(unsigned int player) const;
    int32_t TotalShipsBuiltInRUs(unsigned int player) const;
    int32_t BuildShipsBuilt(unsigned int player) const;
    int32_t BuildShipsBuiltInRUs(unsigned int player) const;
    int32_t HarvestersBuilt(unsigned int player) const;
    int32_t HarvestersBuiltInRUs(unsigned int player) const;
    int32_t SubsystemsBuilt(unsigned int player) const;
    int32_t SubsystemsBuiltInRUs(unsigned int player) const;
    uint32_t NumShipTypes(unsigned int player) const;
    uint32_t GetShipType(unsigned int player, unsigned long n) const;
    // Per ship type id. A record for a known type is made empty when the player has none; an id
    // that names no static answers 0.
    int32_t ShipsCreated(unsigned int player, unsigned long type) const;
    int32_t ShipsCreatedInRUs(unsigned int player, unsigned long type) const;
    int32_t ShipsLost(unsigned int player, unsigned long type) const;
    int32_t ShipsLostInRUs(unsigned int player, unsigned long type) const;
    int32_t ShipsFirstBuilt(unsigned int player, unsigned long type) const;
    int32_t ShipsCaptured(unsigned int player, unsigned long type) const;
    int32_t ShipsCapturedInRUs(unsigned int player, unsigned long type) const;
    int32_t SquadronsMax(unsigned int player, unsigned long type) const;
    int32_t SquadronsActive(unsigned int player, unsigned long type) const;
    // 0 when the count went below 0.
    int32_t SquadronsQueued(unsigned int player, unsigned long type) const;

    // The end-of-match telemetry event, once per store and only while game settings exist.
    void DumpToGorvath();
    // Writes "GameStats-<name>-<duration>" as the statistics file in the log folder.
    void DumpFramesToDisk(const char* name);

    // The "StatLoggingSaveRestore" rows: true.
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "StatLogging"; }
    bool isDeterministic() const override { return true; }

    static bool saveStatsInternal(void* member, SaveGameData* data, SaveType type);
    static bool restoreStatsInternal(void* member, SaveGameData* data);

    // The store (null before the first game).
    StatLoggingInternal* internal() const { return m_internal.get(); }

    std::unique_ptr<StatLoggingInternal> m_internal;

private:
    const StatLoggingInternal::PlayerStat* player(unsigned int index) const;
    const StatLoggingInternal::ShipStat* ship(unsigned int player, unsigned long type) const;

    static StatLogging* s_instance;
};
