#include "Source/Engine/Campaign.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Network/PlayBalanceStats.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Util/LogFile.h"

// The campaign's name goes into a file name: only letters, digits, '_' and '-' stay, anything else
// (a path separator, a dot, a space) becomes '_', so that the name cannot leave the log folder.
std::string PlayBalanceRules::FileName()
{
    const Campaign* campaign = Campaign::Instance();
    std::string name = campaign != nullptr ? campaign->GetCampaignName() : std::string();
    for (char& c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        c = kept ? c : '_';
    }
    return "univstats-(" + name + ")";
}

// Every ship of the squadrons that is not dead, each with its own health.
void PlayBalanceRules::ActiveLines(LogFile& file, uint32_t index, const Player& player)
{
    for (Squadron* squadron : player.m_ownedSquadrons) {
        if (squadron == nullptr)
            continue;
        for (const Ship* ship : squadron->getShips()) {
            if (ship == nullptr || ship->isDead() || ship->getStatic() == nullptr)
                continue;
            file.printf("active,%d,%s,%f,%f", static_cast<int32_t>(index), ship->getStatic()->name.c_str(),
                        static_cast<double>(ship->getCurrentHealth()), static_cast<double>(ship->getMaxHealth()));
        }
    }
}

const ShipStatic* PlayBalanceRules::LostType(const std::string& name)
{
    const EntStatic* found = Qv2Identify::GetStatic(Qv2Identify::GetHash(name.c_str()));
    if (found == nullptr || found->type != EntType::Ship || found->name != name)
        return nullptr;
    return static_cast<const ShipStatic*>(found);
}

int32_t PlayBalanceRules::ShipsPerSquadron(const ShipStatic& type) { return static_cast<int32_t>(type.SquadronSize); }
