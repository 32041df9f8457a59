/*
 * Gathers the local player's record, the match details and the outcome into one list of typed
 * fields and hands it to the session's telemetry hook. The store remembers that this was done, so
 * a second call for the same store sends nothing. Missing hooks or slot data lead to default
 * values and do not stop the report.
 */
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Race.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/gameSettings.h"

// The end-of-match telemetry of the local player's statistics.
// stand-in: none
void StatLogging::DumpToGorvath()
{
    StandIn::record("StatLogging::DumpToGorvath");
    GameSettings* settings = GameSettings::Instance();
    // Leaving here does not set the dumped flag, so a call made before the settings exist does not
    // use up the one report.
    if (m_internal == nullptr || m_internal->dumpedToGorvath() || settings == nullptr)
        return;
    const SimHooks::Session& hooks = SimHooks::session();
    const StatGame& game = m_internal->GetStatGame();
    const int32_t local = game.localPlayerIndex;
    // A negative local index becomes a huge unsigned one, which has no record and yields the zeros
    // of the spare record. The slot lookup next needs its own sign test.
    const StatLoggingInternal::PlayerStat& p = m_internal->GetStatPlayer(static_cast<uint32_t>(local));
    const GamePlayerInfo* slot = local >= 0 ? settings->GetGPInfoFromPlayerID(static_cast<unsigned long>(local)) : nullptr;

    std::string level;
    // Each wide character becomes exactly one byte, and anything outside ASCII becomes a question
    // mark: "Réa" is sent as "R?a".
    for (wchar_t c : game.levelTitle)
        level.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    if (level.size() > 259)
        level.resize(259);
    const auto number = [](const char* key, int32_t value) {
        // Going through the signed 64-bit type keeps the sign: -1 fills all 64 bits, and a reader
        // converting back to signed gets -1 again.
        return StatTelemetryField{StatTelemetryField::Integer, key, std::string(), static_cast<uint64_t>(static_cast<int64_t>(value))};
    };
    const auto text = [](const char* key, std::string value) {
        return StatTelemetryField{StatTelemetryField::Text, key, std::move(value), 0};
    };
    const int race = slot != nullptr ? static_cast<int>(slot->race) : 0;
    const char* raceName = Race::GetRaceName(race, "");
    // Without the hook the match is reported as lost.
    const bool won = hooks.scenarioSucceeded != nullptr && hooks.scenarioSucceeded();

    std::vector<StatTelemetryField> fields;
    // Rules format 1 leaves out the match and player ids and also selects the event name used at
    // the end.
    const bool skirmish = settings->getRulesFormat() == 1;
    if (!skirmish) {
        fields.push_back(text("match_guid", hooks.matchGuid != nullptr ? hooks.matchGuid() : std::string()));
        fields.push_back({StatTelemetryField::PlatformId, "match_playerid", std::string(),
                          hooks.localPlatformId != nullptr ? hooks.localPlatformId() : 0});
    }
    fields.push_back(text("match_player_level", level));
    fields.push_back(number("match_player_matchtimeseconds", game.totalDuration));
    // The null test is needed because a std::string must not be built from a null pointer.
    fields.push_back(text("match_player_race", raceName != nullptr ? raceName : ""));
    fields.push_back(text("match_player_cpu", slot != nullptr && slot->slotType == 2 ? "cpu" : "human"));
    fields.push_back(number("match_player_team", slot != nullptr ? slot->team : 0));
    fields.push_back(text("match_player_win_state", won ? "win" : "lose"));
    // Fixed-point totals are shifted down by 10 bits to whole units, dropping the fraction: 2560
    // is 2.5 units and is sent as 2. The fields ending in InRUs already hold whole units and go
    // out unshifted. A new counter has to follow the form in which its field is stored.
    const std::pair<const char*, int32_t> counters[] = {
        {"match_player_researchtotal", p.researchTotal},
        {"match_player_researchcount", p.researchCount},
        {"match_player_researchruvalue", p.researchRUValue},
        {"match_player_enemyshipscaptured", p.enemyShipsCaptured},
        {"match_player_ownshipscaptured", p.ownShipsCaptured},
        {"match_player_totalkills", p.totalKills},
        {"match_player_totallosses", p.totalLosses},
        {"match_player_totalsquadkills", p.squadKills},
        {"match_player_totalsquadlosses", p.squadLosses},
        {"match_player_timekilled", p.timeKilled},
        {"match_player_spentrus", p.spentRUs >> 10},
        {"match_player_gatheredrus", p.gatheredRUs >> 10},
        {"match_player_gatheredruasteroid", p.gatheredRUAsteroid >> 10},
        {"match_player_gatheredrudustcloud", p.gatheredRUDustCloud >> 10},
        {"match_player_gatheredrunebula", p.gatheredRUNebula >> 10},
        {"match_player_gatheredrusalvage", p.gatheredRUSalvage >> 10},
        {"match_player_tributereceived", p.tributeReceived >> 10},
        {"match_player_TributeDonated", p.tributeDonated >> 10},
        {"match_player_totalshipsbuilt", p.shipsBuilt},
        {"match_player_buildshipsbuilt", p.buildShipsBuilt},
        {"match_player_harvestersbuilt", p.harvestersBuilt},
        {"match_player_subsystemsbuilt", p.subsystemsBuilt},
        {"match_player_enemyshipscapturedinrus", p.enemyShipsCapturedInRUs},
        {"match_player_ownshipscapturedinrus", p.ownShipsCapturedInRUs},
        {"match_player_totalkillsinrus", p.killsInRUs},
        {"match_player_totallossesinrus", p.lossesInRUs},
        {"match_player_totalsquadkillsinrus", p.squadKillsInRUs},
        {"match_player_totalsquadlossesinrus", p.squadLossesInRUs},
        {"match_player_totalshipsbuiltinrus", p.shipsBuiltInRUs},
        {"match_player_buildshipsbuiltinrus", p.buildShipsBuiltInRUs},
        {"match_player_harvestersbuiltinrus", p.harvestersBuiltInRUs},
        {"match_player_subsystemsbuiltinrus", p.subsystemsBuiltInRUs},
    };
    // Fields are appended in table order, after the descriptive ones.
    for (const auto& [key, value] : counters)
        fields.push_back(number(key, value));
    if (hooks.raiseTelemetry != nullptr)
        hooks.raiseTelemetry(skirmish ? "skirmish_player_stats" : "match_player_stats", fields);
    // Set even when there is no hook to receive the fields, so installing one later does not bring
    // a late report from this store.
    m_internal->SetDumpedToGorvath();
}
