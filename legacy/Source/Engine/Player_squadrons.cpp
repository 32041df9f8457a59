/*
 * Keeps a player's squadron and ship lists in step while squadrons are added, removed or handed to
 * another player. A squadron sits in the owned or the sleeping list, its ships in the matching
 * ship lists, and one whose first ship has a build queue is listed a further time for that. New
 * squadrons start asleep, and addSquadron must come before addSquadronShip, which picks the ship's
 * list by looking its squadron up. Adding and handing over publish game events; removal by itself
 * does not.
 */
#include "Source/Engine/Player.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/PlayerEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

namespace {

void PublishSquadronEvent(const GameEventSys::Event& event)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(event);
}

void PurgeFriendlies(const Selection& ships)
{
    for (Ent* ent : ships) {
        if (ent != nullptr && ent->getEntType() == EntType::Ship)
            static_cast<Ship*>(ent)->purgeFriendliesFromAttackingList();
    }
}

}  // namespace

void Player::addSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    squadron->setAsleep(true);
    m_sleepingSquadrons.push_back(squadron);
    squadron->setPlayerOwner(this);
    const Ship* lead = squadron->getFirstShip();
    if (lead != nullptr && lead->getBuildQueue() != nullptr)
        m_buildQueueSquadrons.push_back(squadron);
    PublishSquadronEvent(GameEvent_AddSquadronToPlayer(this, squadron, false));
}

void Player::addSquadronShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    // A ship without a squadron, or whose squadron is not in this player's sleeping list, goes to
    // the owned ships.
    const Squadron* squadron = Squadron::ofShip(ship);
    if (squadron != nullptr && m_sleepingSquadrons.has(squadron))
        m_sleepingShips.push_back(ship);
    else
        m_ownedShips.push_back(ship);
    m_ResearchManager.ApplyAllUpgradesToShip(ship);
    PublishSquadronEvent(GameEvent_AddShipToSquadron(this, ship));
}

void Player::removeSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    m_ownedSquadrons.remove(squadron);
    m_sleepingSquadrons.remove(squadron);
    m_buildQueueSquadrons.remove(squadron);
    // Both ship lists are tried for each ship, so the squadron may be awake or asleep.
    for (Ship* ship : squadron->getShips()) {
        m_ownedShips.remove(ship);
        m_sleepingShips.remove(ship);
    }
}

void Player::forgetShip(const Ent* ship)
{
    m_ownedShips.remove(ship);
    m_sleepingShips.remove(ship);
}

void Player::transferOneOfOurSquadronsTo(Squadron* squadron, Player* receiver)
{
    if (squadron == nullptr || receiver == nullptr)
        return;
    // Published before any list changes, so listeners still find the squadron with its old owner;
    // the add event comes last, when the receiver holds everything.
    PublishSquadronEvent(GameEvent_RemoveSquadronFromPlayer(this, squadron));
    if (squadron->isAsleep()) {
        m_sleepingSquadrons.remove(squadron);
        receiver->m_sleepingSquadrons.push_back(squadron);
    } else {
        m_ownedSquadrons.remove(squadron);
        receiver->m_ownedSquadrons.push_back(squadron);
    }
    const std::vector<Ship*> ships = squadron->getShips();
    for (Ship* ship : ships) {
        // The result of remove tells which list held the ship; one not found among the owned ships
        // goes to the receiver's sleeping ships.
        if (m_ownedShips.remove(ship)) {
            receiver->m_ownedShips.push_back(ship);
        } else {
            m_sleepingShips.remove(ship);
            receiver->m_sleepingShips.push_back(ship);
        }
    }
    if (!ships.empty() && ships.front()->getBuildQueue() != nullptr) {
        m_buildQueueSquadrons.remove(squadron);
        receiver->m_buildQueueSquadrons.push_back(squadron);
    }
    // The object groups that follow owner switches come with the legacy object groups.
    squadron->setPlayerOwner(receiver);
    squadron->resetCommand();
    // Runs after the lists and the owner have changed, so that the ships just received are purged
    // too.
    receiver->purgeFriendliesFromAttackingMeLists();
    PublishSquadronEvent(GameEvent_AddSquadronToPlayer(receiver, squadron, true));
}

void Player::purgeFriendliesFromAttackingMeLists()
{
    PurgeFriendlies(m_ownedShips);
    PurgeFriendlies(m_sleepingShips);
}
