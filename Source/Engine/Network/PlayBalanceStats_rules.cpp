/*
 * Supplies the parts of the balance file that depend on the game's own objects: its name, the
 * lines for live ships, and the lookup and squadron size behind the cost of a lost ship.
 * PlayBalanceStats::Dump calls these while campaign, players and registry are still alive.
 */
#include <strings.h>

#include <algorithm>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Network/PlayBalanceStats.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Util/LogFile.h"

std::string PlayBalanceRules::FileName()
{
    // The campaign object must exist here; only its name may be empty, which gives
    // "univstats-(UNK)".
    const std::string& campaign = Campaign::Instance()->m_campaignName;
    return "univstats-(" + (campaign.empty() ? std::string("UNK") : campaign) + ")";
}

// A squadron's health is its lead ship's.
void PlayBalanceRules::ActiveLines(LogFile& file, uint32_t index, const Player& player)
{
    for (Squadron* squadron : player.m_ownedSquadrons) {
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship == nullptr || ship->isDead() || ship->getStatic() == nullptr)
            continue;
        file.printf("active,%u,%s,%f,%f", index, ship->getStatic()->name.c_str(), ship->getCurrentHealth(), ship->getMaxHealth());
    }
}

const ShipStatic* PlayBalanceRules::LostType(const std::string& name)
{
    // The second argument is a mask with one bit per entity kind; setting just the Ship bit is
    // what the downcast at the end relies on.
    const EntStatic* found = staticFind(name, 1u << static_cast<uint32_t>(EntType::Ship));
    // Only the type's own record: the registry's search may stop at a neighbour of the kind.
    if (found == nullptr || strcasecmp(found->name.c_str(), name.c_str()) != 0)
        return nullptr;
    return static_cast<const ShipStatic*>(found);
}

// A batch of 0 or less counts as 1, so the whole build cost then falls on one ship.
int32_t PlayBalanceRules::ShipsPerSquadron(const ShipStatic& type) { return std::max<int32_t>(type.buildBatch, 1); }
