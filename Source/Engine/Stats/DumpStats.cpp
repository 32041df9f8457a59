/*
 * Writes the statistics of a game to a .csv log file as label and value rows. DumpStats puts the
 * game's totals first, then a block for each player, then a block for each ship type of each
 * player. Player names are wide strings and pass through Utf8 on the way out. None of the formats
 * holds a line end, so ending a row is left to LogFile::printf. The statistics are only read,
 * never changed.
 */
#include "Source/Engine/Stats/DumpStats.h"

#include <string>

#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Util/LogFile.h"

namespace {

// UTF-8 of a wide name, so that characters beyond ASCII survive whatever the C locale is.
std::string Utf8(const std::wstring& text)
{
    // The size of the code decides the number of bytes, one to four. The first byte carries the
    // highest bits and each later byte six more under the mark 0x80. For example 0xE9 becomes C3
    // A9, and 0x20AC becomes E2 82 AC.
    std::string out;
    for (wchar_t w : text) {
        const uint32_t c = static_cast<uint32_t>(w);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

// Does nothing when there are no statistics or the file cannot be created, and the caller is not
// told. A null name is passed on as an empty one.
void DumpStats(const char* name, const StatLoggingInternal* stats)
{
    if (stats == nullptr)
        return;
    LogFile file;
    if (!file.Create(name != nullptr ? name : "", ".csv"))
        return;
    const StatGame& game = stats->GetStatGame();
    file.printf("frame,%d", game.totalDuration);
    file.printf("first combat,%d", game.firstCombatTime);
    file.printf("%s", "");
    for (const StatLoggingInternal::PlayerStat& record : stats->players()) {
        // The loop supplies the player index, and the figures printed come from GetStatPlayer for
        // that index.
        const StatLoggingInternal::PlayerStat& p = stats->GetStatPlayer(static_cast<uint32_t>(record.playerIndex));
        // The string made by Utf8 is a temporary that lives until this call ends, so its c_str()
        // must not be kept for later rows.
        file.printf("player #%d (%s),Race(%d)", p.playerIndex, Utf8(p.name).c_str(), p.raceId);
        file.printf("%s", "");
        file.printf("state, %d", p.endState);
        file.printf("kills,%d", p.totalKills);
        file.printf("losses,%d", p.totalLosses);
        file.printf("timeKilled,%d", p.timeKilled);
        // The amounts shifted by 10 are held in units of 1/1024, so 5120 is written as 5 and a
        // fraction is lost. The rows without the shift, such as researchRUValue and killsInRUs,
        // print the stored number as it is.
        file.printf("spentRUs,%d", p.spentRUs >> 10);
        file.printf("gatheredRUs,%d", p.gatheredRUs >> 10);
        file.printf("gatheredRUAsteroid,%d", p.gatheredRUAsteroid >> 10);
        file.printf("gatheredRUDustCloud,%d", p.gatheredRUDustCloud >> 10);
        file.printf("gatheredRUNebula,%d", p.gatheredRUNebula >> 10);
        file.printf("gatheredRUSalvage,%d", p.gatheredRUSalvage >> 10);
        file.printf("tributeReceived,%d", p.tributeReceived >> 10);
        file.printf("tributeDonated,%d", p.tributeDonated >> 10);
        file.printf("researchTotal,%d", p.researchTotal);
        file.printf("researchCount,%d", p.researchCount);
        file.printf("researchRUValue,%d", p.researchRUValue);
        file.printf("enemyShipsCaptured,%d", p.enemyShipsCaptured);
        file.printf("ownShipsCaptured,%d", p.ownShipsCaptured);
        file.printf("killsInRUs,%d", p.killsInRUs);
        file.printf("lossesInRUs,%d", p.lossesInRUs);
        file.printf("squadKillsInRUs,%d", p.squadKillsInRUs);
        file.printf("squadLossesInRUs,%d", p.squadLossesInRUs);
        file.printf("shipsBuilt,%d", p.shipsBuilt);
        file.printf("subsystemsBuilt,%d", p.subsystemsBuilt);
        file.printf("harvestersBuilt,%d", p.harvestersBuilt);
        file.printf("buildShipsBuilt,%d", p.buildShipsBuilt);
        file.printf("enemyShipsCapturedInRUs,%d", p.enemyShipsCapturedInRUs);
        file.printf("ownShipsCapturedInRUs,%d", p.ownShipsCapturedInRUs);
        file.printf("shipsBuiltInRUs,%d", p.shipsBuiltInRUs);
        file.printf("subsystemsBuiltInRUs,%d", p.subsystemsBuiltInRUs);
        file.printf("harvestersBuiltInRUs,%d", p.harvestersBuiltInRUs);
        file.printf("buildShipsBuiltInRUs,%d", p.buildShipsBuiltInRUs);
        file.printf("%s", "");
        file.printf("%s", "");
    }
    // Ship blocks follow after the last player block, so each one repeats the player index to show
    // whose ships it counts. A player without ship records adds nothing here.
    for (const StatLoggingInternal::PlayerStat& p : stats->players()) {
        for (const StatLoggingInternal::ShipStat& ship : p.ships) {
            file.printf("player #%d,ship (%s)", p.playerIndex, StatTypeName(static_cast<uint32_t>(ship.typeId)));
            file.printf("numProduced,%d", ship.created);
            file.printf("numLost,%d", ship.lost);
            file.printf("timeFirstBuilt,%d", ship.firstBuilt);
            file.printf("capturedCount,%d", ship.captured);
            file.printf("numSquadActive,%d", ship.active);
            file.printf("numSquadQueued,%d", ship.queued);
            file.printf("squadsMax,%d", ship.maximum);
            file.printf("numProducedInRUs,%d", ship.createdInRUs);
            file.printf("numLostInRUs,%d", ship.lostInRUs);
            file.printf("capturedCountInRUs,%d", ship.capturedInRUs);
            file.printf("%s", "");
            file.printf("%s", "");
        }
    }
}
