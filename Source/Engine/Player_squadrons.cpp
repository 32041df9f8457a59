/*
 * Puts squadrons and their lead ships into a player's lists, takes them out and hands them to
 * another player, publishing an event for the change. A squadron and its lead ship are listed
 * separately, and one whose ship has a build queue is listed a third time. Removal is published
 * before the lists change and addition after, so a listener called at once finds the squadron
 * still, or already, with the player named.
 */
#include "Source/Engine/Player.h"

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

void PublishPlayerSquadronEvent(const GameEventSys::Event& event)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(event);
}

void PurgeFriendlies(const Selection& ships)
{
    for (Ent* ent : ships) {
        // Null entries and entities that are not ships are passed over.
        if (Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr)
            ship->purgeFriendliesFromAttackingList();
    }
}

}  // namespace

// ---- Squadrons and ships ----------------------------------------------------------------------

// stand-in: none
void Player::addSquadron(Squadron* squadron)
{
    StandIn::record("Player::addSquadron", static_cast<uint32_t>(m_playerIndex));
    if (squadron == nullptr)
        return;
    m_sleepingSquadrons.push_back(squadron);
    // A squadron without a lead ship is still listed and announced, but gets no ship or
    // build-queue entry.
    if (Ship* ship = squadron->getLeadShip()) {
        m_sleepingShips.push_back(ship);
        ship->purgeFriendliesFromAttackingList();
        if (ship->getBuildQueue() != nullptr)
            m_buildQueueSquadrons.push_back(squadron);
    }
    PublishPlayerSquadronEvent(GameEvent_AddSquadronToPlayer(this, squadron, false));
}

void Player::removeSquadron(Squadron* squadron)
{
    PublishPlayerSquadronEvent(GameEvent_RemoveSquadronFromPlayer(this, squadron));
    m_ownedSquadrons.remove(squadron);
    m_buildQueueSquadrons.remove(squadron);
    if (squadron != nullptr && squadron->getLeadShip() != nullptr)
        m_ownedShips.remove(squadron->getLeadShip());
}

// stand-in: none
void Player::conditionalRemoveSquadron(Squadron* squadron)
{
    StandIn::record("Player::conditionalRemoveSquadron", static_cast<uint32_t>(m_playerIndex));
    // For a squadron that is not awake nothing changes and no event goes out.
    if (m_ownedSquadrons.has(squadron))
        removeSquadron(squadron);
}

void Player::transferOneOfOurSquadronsTo(Squadron* squadron, Player* newOwner)
{
    if (squadron == nullptr || newOwner == nullptr || squadron->getPlayerOwner() == newOwner)
        return;
    PublishPlayerSquadronEvent(GameEvent_RemoveSquadronFromPlayer(this, squadron));
    // A squadron that is not asleep is taken to be awake.
    if (m_sleepingSquadrons.has(squadron)) {
        m_sleepingSquadrons.remove(squadron);
        newOwner->m_sleepingSquadrons.push_back(squadron);
    } else {
        m_ownedSquadrons.remove(squadron);
        newOwner->m_ownedSquadrons.push_back(squadron);
    }
    if (Ship* ship = squadron->getLeadShip()) {
        // The ship's list is looked up on its own rather than taken from the squadron's, because
        // the two are moved by separate methods and one may sleep while the other is awake.
        if (m_ownedShips.has(ship)) {
            m_ownedShips.remove(ship);
            newOwner->m_ownedShips.push_back(ship);
        } else {
            m_sleepingShips.remove(ship);
            newOwner->m_sleepingShips.push_back(ship);
        }
        if (ship->getBuildQueue() != nullptr) {
            m_buildQueueSquadrons.remove(squadron);
            newOwner->m_buildQueueSquadrons.push_back(squadron);
        }
    }
    if (universe != nullptr)
        universe->getENTGroupManager().removeSwitchOwnerSquadron(squadron);
    // The owner is switched before the command reset and the purge, so both work with the new
    // owner.
    squadron->setPlayerOwner(newOwner);
    squadron->resetCommand();
    // The transferred ship is already in the new owner's lists, so this covers it too.
    newOwner->purgeFriendliesFromAttackingMeLists();
    PublishPlayerSquadronEvent(GameEvent_AddSquadronToPlayer(newOwner, squadron, true));
}

void Player::purgeFriendliesFromAttackingMeLists()
{
    // Sleeping ships are purged as well, so that none wakes with an outdated list.
    PurgeFriendlies(m_ownedShips);
    PurgeFriendlies(m_sleepingShips);
}
