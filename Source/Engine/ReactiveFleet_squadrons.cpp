// The fleets the reactive fleet compares and the reinforcements it sends until an enemy player's
// fleet reaches its target: the same in both editions, over each edition's slots.
#include "Source/Engine/ReactiveFleet.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ReactiveFleetReading.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

using ReactiveFleetReading::Narrow;
using ReactiveFleetReading::NextChoice;
using ReactiveFleetReading::ShipType;

ReactiveFleetScore ReactiveFleet::scorePlayersFleet(const Player* player)
{
    ReactiveFleetScore score;
    if (player == nullptr)
        return score;
    // Sleeping squadrons count towards the strength just like the active ones.
    for (const SquadronList* list : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons}) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Squadron* squadron = (*list)[i];
            const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
            // The ship test must come first: a null squadron leaves ship null, so isNISSquad is
            // never called on it. Each squadron that passes adds one ship of its leader's type,
            // whatever its size.
            if (ship == nullptr || squadron->isNISSquad())
                continue;
            score.addShip(ship->getShipStatic());
        }
    }
    return score;
}

void ReactiveFleet::createSquadronsForPlayer(Player* player, const ReactiveFleetScore& target,
                                             const ReactiveFleetScore& current, const ReactiveFleetScore& opponent)
{
    std::vector<const ReactiveFleetSlot*> slots;
    for (const auto& slot : m_shipSlots)
        if (slot->player == player->m_playerIndex)
            slots.push_back(slot.get());
    // Also keeps the modulo below from dividing by zero.
    if (slots.empty())
        return;
    ReactiveFleetScore running = current;
    // Only the cost of the target is compared. From 1000 towards 1500 with ships costing 400, the
    // running cost goes to 1400 and then 1800, so the last ship may overshoot.
    while (target.cost > running.cost) {
        const ReactiveFleetSlot* slot = slots[NextChoice() % slots.size()];
        // The slot's list must already be loaded. The choice is measured against the fleet as it
        // was on entry, not the running score, so a slot's candidates stay the same from round to
        // round and only the draw varies.
        const uint32_t typeId = slot->reinforcements->getShipToCounter(current, opponent);
        const ReinforcementShipList::ReinforcementShipType* entry = slot->reinforcements->find(typeId);
        const ShipStatic* type = entry != nullptr ? ShipType(entry->name) : nullptr;
        if (type == nullptr)
            break;
        const float before = running.cost;
        // Tracks the growth here, one ship per squadron sent, rather than scoring the player's
        // fleet again.
        running.addShip(type);
        createSquadronForPlayer(player, entry->name, *slot);
        // A type that costs nothing would never reach the target.
        if (!(running.cost > before))
            break;
    }
}

std::vector<ReactiveFleetScore> ReactiveFleetReading::ScoreUniversePlayers()
{
    std::vector<ReactiveFleetScore> scores;
    if (universe == nullptr)
        return scores;
    // A missing player still gets a zero score, which keeps the positions equal to player indices;
    // ReinforceEnemies relies on that.
    for (uint32_t i = 0; i < universe->getPlayerCount(); ++i)
        scores.push_back(ReactiveFleet::scorePlayersFleet(universe->getPlayer(static_cast<int32_t>(i))));
    return scores;
}

void ReactiveFleetReading::ReinforceEnemies(ReactiveFleet& fleet, const std::vector<ReactiveFleetScore>& scores,
                                            float extraScore, int32_t extraRU)
{
    if (universe == nullptr)
        return;
    // Player 0 is the fleet to counter; without scores an empty fleet stands in.
    const ReactiveFleetScore opponent = scores.empty() ? ReactiveFleetScore() : scores[0];
    // The scores were taken beforehand, so squadrons made for one enemy do not change the target
    // of the next. The second bound protects the index if there are fewer scores than players.
    for (uint32_t i = 0; i < universe->getPlayerCount() && i < scores.size(); ++i) {
        Player* player = universe->getPlayer(static_cast<int32_t>(i));
        if (player == nullptr || Alliance::isAllied(static_cast<int32_t>(i)))
            continue;
        // Only the cost is raised, as createSquadronsForPlayer reads nothing else from the target.
        ReactiveFleetScore target = scores[i];
        target.cost += extraScore;
        fleet.createSquadronsForPlayer(player, target, scores[i], opponent);
        // Each enemy gets the full amount, not a share of it. The value is raw: 512000 stands for
        // 500 RUs, since 1024 is one.
        player->increaseResourceUnits(QV2_Fixed<10>::FromRaw(extraRU), 1);
    }
}

void ReactiveFleetReading::TraceReinforcement(const std::string& typeName, const Player* player,
                                              const ReactiveFleetSlot& slot)
{
    // The player must not be null. The temporary from Narrow lives until the call ends, so its
    // c_str stays valid while the trace is formatted.
    dbTracefAux("REACTIVE FLEET: Creating \"%s\", player %d \"%s\", entgroup \"%s\", slot at (%5.0f,%5.0f,%5.0f)",
                typeName.c_str(), player->m_playerIndex, Narrow(player->m_name).c_str(), slot.groupName.c_str(),
                slot.position.x, slot.position.y, slot.position.z);
}
