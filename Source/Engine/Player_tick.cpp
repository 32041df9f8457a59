/*
 * Ends a player and does a player's work for each tick. KillPlayer marks the player dead, kills
 * its ships, cancels its research and announces the death; from then on update no longer advances
 * that player's research. For the local player, update also tells the sound hooks whether an owned
 * ship is fighting.
 */
#include "Source/Engine/Player.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Without an event system the event is dropped, so KillPlayer can run while none exists.
void PublishTickEvent(const GameEventSys::Event& event)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

// ---- Elimination and tick ---------------------------------------------------------------------

void Player::KillPlayer()
{
    dbTracefAux("Killing player %d (%ls) at time %f", m_playerIndex, m_name.c_str(),
                universe != nullptr ? static_cast<double>(universe->getTotalTime()) : 0.0);
    m_playerAlive = false;
    // Dying ships leave the lists through the usual death path: walk copies.
    for (const Selection* list : {&m_ownedShips, &m_sleepingShips}) {
        const std::vector<Ent*> ships(list->begin(), list->end());
        for (Ent* ent : ships) {
            Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
            // A ship already dead, or met again through the second list, is not killed twice.
            if (ship != nullptr && !ship->isDead())
                ship->makeDead(Ent::RD_ScriptGroupKill, 0xFFFFFFFFu, nullptr);
        }
    }
    m_ResearchManager.CancelAllResearch();
    // Published last, so listeners find the player marked dead and its research cancelled.
    PublishTickEvent(GameEvent_PlayerKilled(this));
}

// stand-in: none
void Player::update(float dt)
{
    StandIn::record("Player::update", static_cast<uint32_t>(m_playerIndex));
    if (m_playerAlive)
        m_ResearchManager.update(dt);
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || settings->GetLocalPlayerIndex() != m_playerIndex)
        return;
    bool inBattle = false;
    // One fighting ship settles the question; the sleeping list is not searched.
    for (Ent* ent : m_ownedShips) {
        const Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
        if (ship != nullptr && (ship->isAttacking() || ship->isBeingAttacked())) {
            inBattle = true;
            break;
        }
    }
    if (settings->getRulesFormat() != GameSettings::RF_CAMPAIGN)
        SimHooks::sound().battleMusic(inBattle);
}
