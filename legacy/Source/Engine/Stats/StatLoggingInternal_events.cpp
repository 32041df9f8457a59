/*
 * Turns game events into changes of the counters kept per player and per type. OnEvent drops an
 * event without a valid player, works out the owner's index once and switches on the event's kind;
 * removed and captured ships go on to their own handlers. A squadron that joins a player without
 * being transferred also passes through OnSquadProduced, which books its production. Prices come
 * from the type's static data: the full build cost for a squadron, a share of it for a single
 * ship. The event is cast by its kind alone, so kind and class must agree.
 */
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

// What this edition's store counts from its game events (by this edition's event numbers) and
// from a player's new squadrons: a squadron counts its ships into the type's production but its
// cost once; a lost ship costs its type's price over the ships of one squadron; only weapon fire of
// another recorded player is a kill.
using namespace StatCounting;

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
    // The cut name, the underscore and the longest suffix used here, "Killed", need 39 bytes with
    // the terminator, so the buffer holds them.
    std::snprintf(name, sizeof(name), "%.31s_%s", StatTypeName(type), suffix);
    // The hook takes only a name, so growing by 5 means five calls; a count of 0 makes none.
    for (int32_t i = 0; i < count; ++i)
        hook(name);
}

const ShipStatic* ShipTypeStatic(uint32_t typeId)
{
    const EntStatic* found = Qv2Identify::GetStatic(typeId);
    // The type tag is checked before the downcast, as an id may belong to something other than a
    // ship; callers get null then.
    return found != nullptr && found->type == EntType::Ship ? static_cast<const ShipStatic*>(found) : nullptr;
}

// This edition's type records carry no identifier: the registry's, from the name.
uint32_t TypeIdOf(const EntStatic* type) { return type != nullptr ? Qv2Identify::GetEntStaticId(type->name) : 0; }

// Whether no ship of the squadron lives on (none left counts as all dead).
bool AllShipsDead(const Squadron* squadron)
{
    if (squadron == nullptr)
        return true;
    // Null entries are passed over, and one living ship is enough to keep the squadron from
    // counting as lost.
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
    // The remainder is dropped: a price of 500 over 3 ships gives 166 each, so losing all three
    // adds up to 498 and not to the squadron's 500.
    return type->buildCost / static_cast<int32_t>(type->SquadronSize);
}

// The price of the lead ship's type, however many ships are left in the squadron; without a
// squadron, lead ship or static data it is 0.
int32_t StatSquadronValue(const Squadron* squadron)
{
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    return type != nullptr ? type->buildCost : 0;
}

// Books one new squadron. Five ships of a type priced 500 raise the type's created by 5 and its
// createdInRUs by 500, while the player's shipsBuilt rises by 1, as that field counts squadrons.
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
    // One able ship marks the whole squadron, so it is counted at most once as a builder and once
    // as a harvester; it can be both, and its cost then goes into both sums.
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

void StatLoggingInternal::OnEvent(const GameEventSys::Event& event)
{
    // This guards the index below and the handlers, which read the player's bounty and name
    // without another null check.
    if (!ValidPlayer(event.m_player))
        return;
    const uint32_t owner = IndexOf(event.m_player);
    switch (event.m_kind) {
    case GameEventKind::BuildUnitStart:
    case GameEventKind::BuildUnitCancel: {
        const auto& job = static_cast<const GameEventBuildJob<GameEventKind::BuildUnitStart>&>(event);
        if (job.m_item == nullptr || job.m_item->m_TypeToBuild != BuildData::BuildShip)
            return;
        // The queue grows on a start and shrinks on a cancel here or on a completion below: two
        // starts, one cancel and one completion end at 0. This holds only if the item's thingId
        // equals the finished squadron's ship type id.
        GetStatShip(owner, job.m_item->thingId()).queued += event.m_kind == GameEventKind::BuildUnitStart ? 1 : -1;
        return;
    }
    case GameEventKind::BuildUnitComplete: {
        const auto& done = static_cast<const GameEvent_BuildUnitComplete&>(event);
        if (done.m_squadron == nullptr)
            return;
        ShipStat& type = GetStatShip(owner, done.m_squadron->getShipTypeId());
        // Only the queue and the first build time change here; production is booked when the
        // squadron is added to the player, so counting it here too would double it.
        type.queued -= 1;
        // 0 means not built yet, so once a time is set later completions leave it alone.
        if (type.firstBuilt == 0)
            type.firstBuilt = GameSeconds();
        return;
    }
    case GameEventKind::BuildSubSystemComplete: {
        const auto& done = static_cast<const GameEvent_BuildSubSystemComplete&>(event);
        const EntStatic* kind = done.m_subSystem != nullptr ? done.m_subSystem->getStatic() : nullptr;
        if (kind == nullptr)
            return;
        // The cost is read only when the tag proves the cast right; another kind is still counted
        // as built, at a cost of 0.
        const int32_t cost =
            kind->type == EntType::SubSystem ? static_cast<const SubSystemStatic*>(kind)->costToBuild : 0;
        ShipStat& type = GetStatShip(owner, TypeIdOf(kind));
        type.created += 1;
        type.createdInRUs += cost;
        if (type.firstBuilt == 0)
            type.firstBuilt = GameSeconds();
        PlayerStat& stat = GetStatPlayer(owner);
        stat.subsystemsBuilt += 1;
        stat.subsystemsBuiltInRUs += cost;
        return;
    }
    case GameEventKind::Research: {
        const auto& research = static_cast<const GameEvent_Research&>(event);
        // No other status adds a technology, so the remaining research events leave the record as
        // it is.
        if ((research.m_status == 2 || research.m_status == 5) && research.m_item != nullptr)
            AddTech(event.m_player, *research.m_item);
        return;
    }
    case GameEventKind::PlayerKilled: {
        PlayerStat& stat = GetStatPlayer(owner);
        // Only a player still marked as playing is changed, so a repeated event can't move the
        // time of death or overwrite another end state.
        if (stat.endState == Playing) {
            stat.endState = Eliminated;
            stat.timeKilled = GameSeconds();
        }
        return;
    }
    case GameEventKind::ShipRemoved:
        onShipRemoved(event);
        return;
    case GameEventKind::AddSquadronToPlayer: {
        const auto& added = static_cast<const GameEvent_AddSquadronToPlayer&>(event);
        if (added.m_squadron == nullptr)
            return;
        ShipStat& type = GetStatShip(owner, added.m_squadron->getShipTypeId());
        type.active += 1;
        // The peak must be taken after the increase: going from 2 to 3 active sets a maximum of 3,
        // which stays when one is removed.
        type.maximum = std::max(type.maximum, type.active);
        // A transferred squadron counts as active for its new player but was not built by them.
        if (!added.m_transferred)
            OnSquadProduced(owner, added.m_squadron);
        return;
    }
    case GameEventKind::RemoveSquadronFromPlayer: {
        const auto& removed = static_cast<const GameEvent_RemoveSquadronFromPlayer&>(event);
        if (removed.m_squadron != nullptr)
            GetStatShip(owner, removed.m_squadron->getShipTypeId()).active -= 1;
        return;
    }
    case GameEventKind::ShipCaptured:
        onShipCaptured(event);
        return;
    case GameEventKind::PlayerAlliance: {
        const auto& alliance = static_cast<const GameEvent_PlayerAlliance&>(event);
        // The amount is scaled by kFixedOne, so tributeDonated is held in those units; zero and
        // negative amounts add nothing.
        if (alliance.m_change == 3 && alliance.m_amount > 0)
            GetStatPlayer(owner).tributeDonated += alliance.m_amount * kFixedOne;
        return;
    }
    case GameEventKind::Combat:
        if (!m_game.firstCombatSeen) {
            m_game.firstCombatSeen = true;
            m_game.firstCombatTime = GameSeconds();
        }
        return;
    case GameEventKind::AddShipToSquadron: {
        const auto& added = static_cast<const GameEvent_AddShipToSquadron&>(event);
        const Ent* ship = added.m_ship;
        if (ship != nullptr && ship->getStatic() != nullptr)
            GetStatShip(owner, TypeIdOf(ship->getStatic()));
        return;
    }
    case GameEventKind::NDPlayerNameChanged:
        // A player without a record is skipped. Names are cut to 32 characters, and shorter ones
        // stay whole.
        if (PlayerStat* stat = findPlayer(owner))
            stat->name = event.m_player->m_name.substr(0, 32);
        return;
    default:
        return;
    }
}

// Books a lost ship for its owner and, for a kill, for the killer. The squadron counters move only
// when no ship of the squadron lives on, the ship counters at each loss.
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
    const uint32_t owner = IndexOf(event.m_player);
    const uint32_t killer = static_cast<uint32_t>(removed.m_killer);
    // The signed value is tested because a negative killer turns into a huge index when cast. Both
    // players need a record, so a kill is never booked against an unrecorded side.
    const bool kill = removed.m_status == kKilledByFire && removed.m_killer >= 0 && killer != owner &&
                      HasPlayer(killer) && HasPlayer(owner);
    const uint32_t typeId = TypeIdOf(ship->getStatic());
    // Of three ships shot one after another, only the last loss gets in here. A ship without a
    // squadron gets in too, with a value of 0.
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
    // The bounty is the losing player's and is paid to the killer as a share of the ship's cost:
    // 125 at 0.25 gives 31.25, cut to 31.
    const float bounty = event.m_player->m_bounty;
    if (bounty > 0.0f && universe != nullptr) {
        if (Player* receiver = universe->getPlayer(removed.m_killer))
            receiver->increaseResourceUnits(QV2_Fixed<10>(static_cast<int32_t>(static_cast<float>(cost) * bounty)), 0);
    }
}

// The event's player is credited with the capture and the ship's current owner is charged, so the
// event must come before the ship changes hands. Both sides book the full squadron price.
void StatLoggingInternal::onShipCaptured(const GameEventSys::Event& event)
{
    const auto& captured = static_cast<const GameEvent_ShipCaptured&>(event);
    const Ent* target = captured.m_target;
    if (target == nullptr || captured.m_capturer == nullptr || target->getEntType() != EntType::Ship)
        return;
    const auto* ship = static_cast<const Ship*>(target);
    const int32_t value = StatSquadronValue(ship->getSquadron());
    PlayerStat& capturer = GetStatPlayer(IndexOf(event.m_player));
    capturer.enemyShipsCaptured += 1;
    capturer.enemyShipsCapturedInRUs += value;
    const Player* previous = ship->getPlayerOwner();
    // The capturer's credit is already booked and stays when the previous owner is not a valid
    // player.
    if (!ValidPlayer(previous))
        return;
    const uint32_t owner = IndexOf(previous);
    PlayerStat& lost = GetStatPlayer(owner);
    lost.ownShipsCaptured += 1;
    lost.ownShipsCapturedInRUs += value;
    const uint32_t typeId = TypeIdOf(ship->getStatic());
    ShipStat& type = GetStatShip(owner, typeId);
    type.captured += 1;
    type.capturedInRUs += value;
}

