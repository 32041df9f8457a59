#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Stats/StatCounting.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/PlayerEvents.h"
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

// What this edition counts its own way: a squadron counts its ships into the type's production but
// its cost once; a lost ship costs its type's price over the ships of one squadron; only weapon fire
// of another recorded player is a kill; a ship joining a squadron makes its type's record.
namespace {

// The death reason of weapon fire, which passes the firing player.
constexpr int32_t kKilledByFire = 1;

// The local player's platform statistic "<type>_<suffix>" grows by `count` (the type's name cut to
// 31 characters); the hook does nothing off the platform or before its statistics arrived.
void CountForLocalPlayer(uint32_t player, uint32_t type, const char* suffix, int32_t count)
{
    const GameSettings* settings = GameSettings::Instance();
    const auto hook = SimHooks::session().countStatistic;
    if (hook == nullptr || settings == nullptr || settings->GetLocalPlayerIndex() != static_cast<int32_t>(player))
        return;
    char name[64];
    std::snprintf(name, sizeof(name), "%.31s_%s", StatTypeName(type), suffix);
    for (int32_t i = 0; i < count; ++i)
        hook(name);
}

const ShipStatic* ShipTypeStatic(uint32_t typeId)
{
    const EntStatic* found = Qv2Identify::GetStatic(typeId);
    return found != nullptr && found->type == EntType::Ship ? static_cast<const ShipStatic*>(found) : nullptr;
}

// Whether no ship of the squadron lives on (none left counts as all dead).
bool AllShipsDead(const Squadron* squadron)
{
    if (squadron == nullptr)
        return true;
    for (const Ship* ship : squadron->getShips())
        if (ship != nullptr && !ship->isDead())
            return false;
    return true;
}

}  // namespace

// A squadron size of 0 would divide by zero: such a type's ships cost nothing each.
int32_t StatShipCost(uint32_t typeId)
{
    const ShipStatic* type = ShipTypeStatic(typeId);
    if (type == nullptr || type->SquadronSize == 0)
        return 0;
    return type->buildCost / static_cast<int32_t>(type->SquadronSize);
}

void StatLoggingInternal::OnSquadProduced(uint32_t player, const Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    const std::vector<Ship*> ships = squadron->getShips();
    const int32_t count = static_cast<int32_t>(ships.size());
    ShipStat& type = GetStatShip(player, squadron->getShipTypeId());
    type.created += count;
    if (count > 0 && HasPlayer(player))
        CountForLocalPlayer(player, squadron->getShipTypeId(), "Built", count);
    const int32_t cost = StatSquadronValue(squadron);
    type.createdInRUs += cost;
    PlayerStat& stat = GetStatPlayer(player);
    stat.shipsBuilt += 1;
    stat.shipsBuiltInRUs += cost;
    bool builder = false;
    bool harvester = false;
    for (const Ship* ship : ships) {
        builder = builder || (ship != nullptr && ship->isCurrentlyAble(AB_Builder));
        harvester = harvester || (ship != nullptr && ship->isCurrentlyAble(AB_Harvest));
    }
    if (builder) {
        stat.buildShipsBuilt += 1;
        stat.buildShipsBuiltInRUs += cost;
    }
    if (harvester) {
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
    // Objects of a cinematic are scenery: their end is no loss.
    if ((removed.m_shipFlags & Ent::DF_NIS) != 0)
        return;
    const uint32_t owner = StatCounting::IndexOf(event.m_player);
    const uint32_t killer = static_cast<uint32_t>(removed.m_killer);
    const bool kill = removed.m_status == kKilledByFire && removed.m_killer >= 0 && killer != owner &&
                      HasPlayer(killer) && HasPlayer(owner);
    const uint32_t typeId = StatTypeIdOf(ship->getStatic());
    if (AllShipsDead(ship->getSquadron())) {
        const int32_t value = StatSquadronValue(ship->getSquadron());
        GetStatShip(owner, typeId).active -= 1;
        PlayerStat& lost = GetStatPlayer(owner);
        lost.squadLosses += 1;
        lost.squadLossesInRUs += value;
        if (kill) {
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
    if (!kill)
        return;
    PlayerStat& kills = GetStatPlayer(killer);
    kills.totalKills += 1;
    kills.killsInRUs += cost;
    CountForLocalPlayer(killer, typeId, "Killed", 1);
    const float bounty = event.m_player->m_bounty;
    if (bounty > 0.0f && universe != nullptr) {
        if (Player* receiver = universe->getPlayer(removed.m_killer))
            receiver->increaseResourceUnits(QV2_Fixed<10>(static_cast<int32_t>(static_cast<float>(cost) * bounty)), 0);
    }
}

// This edition's type records carry no identifier: the registry's, from the name.
uint32_t StatTypeIdOf(const EntStatic* type) { return type != nullptr ? Qv2Identify::GetEntStaticId(type->name) : 0; }

uint32_t StatBuildThing(const BuildData& item) { return item.thingId(); }

// A ship joining a squadron makes sure its type has a record.
void StatLoggingInternal::onEditionEvent(const GameEventSys::Event& event)
{
    if (event.m_kind != GameEventKind::AddShipToSquadron || !StatCounting::ValidPlayer(event.m_player))
        return;
    const Ship* ship = static_cast<const GameEvent_AddShipToSquadron&>(event).m_ship;
    if (ship != nullptr && ship->getStatic() != nullptr)
        GetStatShip(StatCounting::IndexOf(event.m_player), StatTypeIdOf(ship->getStatic()));
}
