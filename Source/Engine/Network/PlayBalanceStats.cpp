/*
 * Writes one CSV file of balance figures for the game still held in memory, and only when the
 * command line asks for it. Dump walks the players by index and, for each, has PlayBalanceRules
 * write the live ships, then adds the lost ship types and the completed research. The rules also
 * supply the file name, the type lookup and the squadron size, so this code fixes just the order
 * and layout of the lines.
 */
#include "Source/Engine/Network/PlayBalanceStats.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Util/LogFile.h"

bool PlayBalanceStats::Dump()
{
    if (!CmdLine::Exist("dumpPlayBalanceStats"))
        return true;
    const std::string name = PlayBalanceRules::FileName();
    LogFile file;
    if (!file.Create(name.c_str(), ".csv"))
        return false;
    // Stands in when no statistics instance exists, so everything below reads through one pointer
    // that is never null.
    static const StatLogging kNoStatistics;
    const StatLogging* stats = StatLogging::Instance() != nullptr ? StatLogging::Instance() : &kNoStatistics;
    file.printf("combatDuration,%d", stats->TotalDuration() - stats->FirstCombatTime());
    const uint32_t players = universe != nullptr ? universe->getPlayerCount() : 0;
    for (uint32_t index = 0; index < players; ++index) {
        Player* player = universe->getPlayer(static_cast<int32_t>(index));
        // An empty slot is passed over without renumbering: the lines of later players keep their
        // own index.
        if (player == nullptr)
            continue;
        PlayBalanceRules::ActiveLines(file, index, *player);
        for (uint32_t n = 0; n < stats->NumShipTypes(index); ++n) {
            const uint32_t type = stats->GetShipType(index, n);
            const std::string typeName = StatTypeName(type);
            const ShipStatic* ship = typeName.empty() ? nullptr : PlayBalanceRules::LostType(typeName);
            // A logged type that resolves to no ship record has no cost to report, so it gets no
            // line.
            if (ship == nullptr)
                continue;
            const int32_t batch = PlayBalanceRules::ShipsPerSquadron(*ship);
            // A type of empty squadrons costs nothing a ship rather than dividing by zero.
            const double perShip = batch > 0 ? static_cast<double>(ship->buildCost) / batch : 0.0;
            file.printf("dead,%u,%s,%d,%f,%d", index, ship->name.c_str(), stats->ShipsLost(index, type), perShip, batch);
        }
        for (const ResearchData* item : player->m_ResearchManager.getCompletedResearch())
            if (item != nullptr)
                file.printf("upgrade,%u,%s", index, item->m_Name.c_str());
    }
    return true;
}
