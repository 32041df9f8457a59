/*
 * Turns squadrons produced and ships lost into the counters of the player and type records, and
 * supplies the ship costs and type ids that this counting rests on. OnEvent calls in here with
 * events whose player it has already checked. Ship losses are booked on two levels, per squadron
 * at full build cost and per ship at the cost divided by batch, so the two totals are not
 * interchangeable. A kill by another recorded player also pays the bounty, the one step here that
 * changes the game and not just the records.
 */
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Stats/StatCounting.h"

#include <algorithm>
#include <cstdio>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

// What this edition counts its own way: a squadron produced, a ship lost, the type records' ids
// and the things build items make.
namespace {

// The name of a ship type, cut to what a platform statistic's name takes.
std::string StatisticName(uint32_t type, const char* suffix)
{
    // At most 31 characters of the type name are kept, so with the underscore and a suffix such as
    // "Killed" the result is at most 38 characters and fits the buffer.
    char out[64];
    std::snprintf(out, sizeof(out), "%.31s_%s", StatTypeName(type), suffix);
    return out;
}

// Reports to the platform through the session hook, and only for the local player; without the
// hook or the settings it does nothing.
void CountForLocalPlayer(uint32_t player, uint32_t type, const char* suffix)
{
    const GameSettings* settings = GameSettings::Instance();
    if (SimHooks::session().countStatistic == nullptr || settings == nullptr ||
        settings->GetLocalPlayerIndex() != static_cast<int32_t>(player))
        return;
    SimHooks::session().countStatistic(StatisticName(type, suffix).c_str());
}

// The type check guards the cast: an id that belongs to something other than a ship gives null,
// and so a cost of 0 in StatShipCost.
const ShipStatic* ShipTypeStatic(uint32_t typeId)
{
    const EntStatic* found = Qv2Identify::GetStatic(typeId);
    return found != nullptr && found->type == EntType::Ship ? static_cast<const ShipStatic*>(found) : nullptr;
}

}  // namespace

int32_t StatShipCost(uint32_t typeId)
{
    const ShipStatic* type = ShipTypeStatic(typeId);
    if (type == nullptr)
        return 0;
    // Integer division drops the remainder: a build cost of 500 with a batch of 3 gives 166 per
    // ship. The lower bound of 1 also prevents a division by zero.
    return type->buildCost / std::max<int32_t>(type->buildBatch, 1);
}

void StatLoggingInternal::OnSquadProduced(uint32_t player, const Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    const Ship* lead = squadron->getLeadShip();
    const int32_t cost = StatSquadronValue(squadron);
    // A squadron without a lead ship adds 0 to the type's created count and has value 0, yet still
    // counts as one in shipsBuilt below.
    const int32_t one = lead != nullptr ? 1 : 0;
    ShipStat& type = GetStatShip(player, squadron->getShipTypeId());
    type.created += one;
    type.createdInRUs += cost;
    // Counts for a player without a record vanish in the spare record, but a platform statistic
    // would not, hence the extra check.
    if (one != 0 && HasPlayer(player))
        CountForLocalPlayer(player, squadron->getShipTypeId(), "Built");
    PlayerStat& stat = GetStatPlayer(player);
    stat.shipsBuilt += 1;
    stat.shipsBuiltInRUs += cost;
    if (lead == nullptr)
        return;
    // The two ability tests are independent: a ship that can both build and harvest is counted in
    // both groups, on top of shipsBuilt.
    if (lead->isAbilityAble(AB_Builder)) {
        stat.buildShipsBuilt += 1;
        stat.buildShipsBuiltInRUs += cost;
    }
    if (lead->isAbilityAble(AB_Harvest)) {
        stat.harvestersBuilt += 1;
        stat.harvestersBuiltInRUs += cost;
    }
}

void StatLoggingInternal::onShipRemoved(const GameEventSys::Event& event)
{
    const auto& removed = static_cast<const GameEvent_ShipRemoved&>(event);
    const Ent* ent = removed.m_ship;
    if (ent == nullptr || ent->getEntType() != EntType::Ship)
        return;
    const auto* ship = static_cast<const Ship*>(ent);
    const uint32_t flags = removed.m_shipFlags;
    // Removals carrying this flag leave every counter untouched and pay no bounty.
    if ((flags & 0x80u) != 0)
        return;
    const uint32_t owner = StatCounting::IndexOf(event.m_player);
    const int32_t cause = removed.m_status;
    // The sign test must come before the casts, since -1 would turn into a huge unsigned index.
    // Only the indexes are compared, so teams play no part in who gets the credit.
    const bool byAnotherPlayer = (cause == 1 || cause == 7) && removed.m_killer >= 0 &&
                                 HasPlayer(static_cast<uint32_t>(removed.m_killer)) &&
                                 static_cast<uint32_t>(removed.m_killer) != owner;
    const uint32_t killer = static_cast<uint32_t>(removed.m_killer);
    const uint32_t typeId = ship->getStatic() != nullptr ? ship->getStatic()->identifier : 0;
    // With this flag the removal counts as the loss of a squadron as well as of a ship. For a
    // build cost of 500 and a batch of 5, the squadron totals grow by 500 here and the ship totals
    // by 100 below.
    if ((flags & 0x1u) != 0) {
        const int32_t value = StatSquadronValue(ship->getSquadron());
        GetStatShip(owner, typeId).active -= 1;
        PlayerStat& lost = GetStatPlayer(owner);
        lost.squadLosses += 1;
        lost.squadLossesInRUs += value;
        if (byAnotherPlayer) {
            PlayerStat& kills = GetStatPlayer(killer);
            kills.squadKills += 1;
            kills.squadKillsInRUs += value;
        }
    }
    const int32_t cost = StatShipCost(typeId);
    PlayerStat& lost = GetStatPlayer(owner);
    lost.totalLosses += 1;
    lost.lossesInRUs += cost;
    ShipStat& type = GetStatShip(owner, typeId);
    type.lost += 1;
    type.lostInRUs += cost;
    if (!byAnotherPlayer)
        return;
    PlayerStat& kills = GetStatPlayer(killer);
    kills.totalKills += 1;
    kills.killsInRUs += cost;
    CountForLocalPlayer(killer, typeId, "Killed");
    // The rate comes from the player who lost the ship, not from the killer. The product is cut to
    // a whole number: cost 125 at a bounty of 0.25 is 31.25 and pays 31.
    const float bounty = event.m_player->m_bounty;
    if (bounty > 0.0f && universe != nullptr) {
        if (Player* receiver = universe->getPlayer(removed.m_killer))
            receiver->increaseResourceUnits(QV2_Fixed<10>(static_cast<int32_t>(static_cast<float>(cost) * bounty)),
                                            PRT_Refund);
    }
}

uint32_t StatTypeIdOf(const EntStatic* type) { return type != nullptr ? type->identifier : 0; }

// The id under which OnEvent keeps the queued count of a build item.
uint32_t StatBuildThing(const BuildData& item) { return item.m_thingId; }

// OnEvent sends the kinds it has no case for here, where they count nothing.
void StatLoggingInternal::onEditionEvent(const GameEventSys::Event&) {}
