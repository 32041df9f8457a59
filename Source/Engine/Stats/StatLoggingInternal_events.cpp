/*
 * Receives the events from the bus and books each under the player it names. OnEvent drops events
 * without a valid player, then picks the concrete event type from the kind, so each cast depends
 * on its case label. Simple counts are made in place, while production, losses, captures and
 * research go to their own methods. The queued and active counts are running balances that depend
 * on seeing both the raising and the lowering event; the other counters only add up.
 */
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Stats/StatCounting.h"

#include <algorithm>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"

// What the store counts from the game events, and what a squadron is worth to it. What an edition
// counts its own way (production, losses, its own events) is in StatLoggingInternal_counts.cpp.
int32_t StatSquadronValue(const Squadron* squadron)
{
    // This is the cost of the whole build item, not divided by the batch as in StatShipCost. It
    // depends on the lead ship, so a squadron that has none is worth 0.
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    return type != nullptr ? type->buildCost : 0;
}

void StatLoggingInternal::OnEvent(const GameEventSys::Event& event)
{
    // The helpers below use event.m_player without testing it again, so this check has to stay
    // ahead of the switch. It applies to combat events too.
    if (!StatCounting::ValidPlayer(event.m_player))
        return;
    const uint32_t owner = StatCounting::IndexOf(event.m_player);
    switch (event.m_kind) {
    case GameEventKind::BuildUnitStart:
    case GameEventKind::BuildUnitCancel: {
        const auto& job = static_cast<const GameEventBuildJob<GameEventKind::BuildUnitStart>&>(event);
        if (job.m_item == nullptr || job.m_item->m_TypeToBuild != BuildData::BuildShip)
            return;
        // Two starts and one cancel leave 1. Completion lowers the count under the squadron's ship
        // type id, so both ids must agree for the balance to return to 0.
        // StatLogging::SquadronsQueued reads a negative balance as 0.
        GetStatShip(owner, StatBuildThing(*job.m_item)).queued += event.m_kind == GameEventKind::BuildUnitStart ? 1 : -1;
        return;
    }
    case GameEventKind::BuildUnitComplete: {
        const auto& done = static_cast<const GameEvent_BuildUnitComplete&>(event);
        if (done.m_squadron == nullptr)
            return;
        ShipStat& type = GetStatShip(owner, done.m_squadron->getShipTypeId());
        type.queued -= 1;
        // Zero stands for "not built yet"; once a nonzero time is stored, later completions leave
        // it alone. The created count is not touched here, as OnSquadProduced raises it when the
        // squadron joins the player.
        if (type.firstBuilt == 0)
            type.firstBuilt = StatCounting::GameSeconds();
        return;
    }
    case GameEventKind::BuildSubSystemComplete: {
        const auto& done = static_cast<const GameEvent_BuildSubSystemComplete&>(event);
        const EntStatic* kind = done.m_subSystem != nullptr ? done.m_subSystem->getStatic() : nullptr;
        if (kind == nullptr)
            return;
        // Subsystems share the list of type records with ships, under their own ids. A thing of
        // another entity type is still counted, but at cost 0.
        const int32_t cost =
            kind->type == EntType::SubSystem ? static_cast<const SubSystemStatic*>(kind)->costToBuild : 0;
        ShipStat& type = GetStatShip(owner, StatTypeIdOf(kind));
        type.created += 1;
        type.createdInRUs += cost;
        if (type.firstBuilt == 0)
            type.firstBuilt = StatCounting::GameSeconds();
        PlayerStat& stat = GetStatPlayer(owner);
        stat.subsystemsBuilt += 1;
        stat.subsystemsBuiltInRUs += cost;
        return;
    }
    case GameEventKind::Research: {
        const auto& research = static_cast<const GameEvent_Research&>(event);
        if ((research.m_status == 2 || research.m_status == 5) && research.m_item != nullptr)
            AddTech(event.m_player, *research.m_item);
        return;
    }
    case GameEventKind::PlayerKilled: {
        PlayerStat& stat = GetStatPlayer(owner);
        // Only a player still playing can become eliminated, so a repeated event does not move
        // timeKilled and an earlier end state is kept.
        if (stat.endState == Playing) {
            stat.endState = Eliminated;
            stat.timeKilled = StatCounting::GameSeconds();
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
        // Must follow the increment to include the new squadron. If active goes 3, 2, 3, the
        // maximum stays 3.
        type.maximum = std::max(type.maximum, type.active);
        // A transferred squadron adds to the receiver's active count but was not produced by that
        // player, so it is left out of the built totals.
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
        // The amount arrives in whole units and is stored in fixed point like the gathered and
        // spent totals: 200 becomes 204800, which the telemetry shifts back to 200.
        if (alliance.m_change == 3 && alliance.m_amount > 0)
            GetStatPlayer(owner).tributeDonated += alliance.m_amount * StatCounting::kFixedOne;
        return;
    }
    case GameEventKind::Combat:
        // A separate flag marks the first combat because a time of 0 is a valid value when
        // fighting starts within the first second.
        if (!m_game.firstCombatSeen) {
            m_game.firstCombatSeen = true;
            m_game.firstCombatTime = StatCounting::GameSeconds();
        }
        return;
    case GameEventKind::NDPlayerNameChanged:
        // Uses findPlayer so that a player without a record is skipped and no name is written into
        // the spare record.
        if (PlayerStat* stat = findPlayer(owner))
            stat->name = event.m_player->m_name.substr(0, 32);
        return;
    default:
        onEditionEvent(event);
        return;
    }
}

void StatLoggingInternal::onShipCaptured(const GameEventSys::Event& event)
{
    const auto& captured = static_cast<const GameEvent_ShipCaptured&>(event);
    const Ent* target = captured.m_target;
    if (target == nullptr || captured.m_capturer == nullptr || target->getEntType() != EntType::Ship)
        return;
    const auto* ship = static_cast<const Ship*>(target);
    const int32_t value = StatSquadronValue(ship->getSquadron());
    // The credit goes to the event's player; m_capturer is only tested for presence.
    PlayerStat& capturer = GetStatPlayer(StatCounting::IndexOf(event.m_player));
    capturer.enemyShipsCaptured += 1;
    capturer.enemyShipsCapturedInRUs += value;
    // Relies on the ship still belonging to its old owner when the event arrives. Without a valid
    // old owner the capturer keeps the credit and no loss is booked.
    const Player* previous = ship->getPlayerOwner();
    if (!StatCounting::ValidPlayer(previous))
        return;
    const uint32_t owner = StatCounting::IndexOf(previous);
    PlayerStat& lost = GetStatPlayer(owner);
    lost.ownShipsCaptured += 1;
    lost.ownShipsCapturedInRUs += value;
    const uint32_t typeId = StatTypeIdOf(ship->getStatic());
    // The type record is the old owner's, so its captured count means ships taken from that
    // player, not by them.
    ShipStat& type = GetStatShip(owner, typeId);
    type.captured += 1;
    type.capturedInRUs += value;
}

