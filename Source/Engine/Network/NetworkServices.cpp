#include "Source/Engine/Network/NetworkServices.h"

#include <strings.h>

#include <algorithm>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Util/LogFile.h"
#include "Source/Engine/StandIn.h"

bool PlayBalanceStats::Dump()
{
    if (!CmdLine::Exist("dumpPlayBalanceStats"))
        return true;
    const std::string& campaign = Campaign::Instance()->m_campaignName;
    const std::string name = "univstats-(" + (campaign.empty() ? std::string("UNK") : campaign) + ")";
    LogFile file;
    if (!file.Create(name.c_str(), ".csv"))
        return false;
    static const StatLogging kNoStatistics;
    const StatLogging* stats = StatLogging::Instance() != nullptr ? StatLogging::Instance() : &kNoStatistics;
    file.printf("combatDuration,%d", stats->TotalDuration() - stats->FirstCombatTime());
    const uint32_t players = universe != nullptr ? universe->getPlayerCount() : 0;
    for (uint32_t index = 0; index < players; ++index) {
        Player* player = universe->getPlayer(static_cast<int32_t>(index));
        if (player == nullptr)
            continue;
        for (Squadron* squadron : player->m_ownedSquadrons) {
            Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
            if (ship == nullptr || ship->isDead() || ship->getStatic() == nullptr)
                continue;
            file.printf("active,%u,%s,%f,%f", index, ship->getStatic()->name.c_str(), ship->getCurrentHealth(), ship->getMaxHealth());
        }
        for (uint32_t n = 0; n < stats->NumShipTypes(index); ++n) {
            const uint32_t type = stats->GetShipType(index, n);
            const std::string typeName = StatTypeName(type);
            const EntStatic* found = typeName.empty() ? nullptr : staticFind(typeName, 1u << static_cast<uint32_t>(EntType::Ship));
            // Only the type's own record: the registry's search may stop at a neighbour of the kind.
            if (found == nullptr || strcasecmp(found->name.c_str(), typeName.c_str()) != 0)
                continue;
            const auto* ship = static_cast<const ShipStatic*>(found);
            const int32_t batch = std::max<int32_t>(ship->buildBatch, 1);
            file.printf("dead,%u,%s,%d,%f,%d", index, found->name.c_str(), stats->ShipsLost(index, type),
                        static_cast<double>(ship->buildCost) / batch, batch);
        }
        for (const ResearchData* item : player->m_ResearchManager.getCompletedResearch())
            if (item != nullptr)
                file.printf("upgrade,%u,%s", index, item->m_Name.c_str());
    }
    return true;
}

void GorvathRaiseEvent(const char* name, const std::vector<GorvathField>& fields)
{
    if (name == nullptr)
        return;
    // Reported whether or not the client takes it, so that tests can follow what the game raises.
    GorvathRecordEvent(name, fields);
    PyrelInterface().RaiseEvent(name, fields);
}

uint64_t g_MPMatchStartTime = 0;
