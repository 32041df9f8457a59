/*
 * Ends a player and ticks a living one: KillPlayer kills the ships, cancels the research and then
 * publishes the event, and from then on update leaves the research alone.
 */
#include "Source/Engine/Player.h"

#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

void Player::KillPlayer()
{
    // The trace is narrow: a character beyond ASCII shows as '?'.
    std::string name;
    for (const wchar_t c : m_name)
        name.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '?');
    dbTracefAux("Killing player %d (%s) at time %f", m_playerIndex, name.c_str(),
                universe != nullptr ? static_cast<double>(universe->getTotalTime()) : 0.0);
    // Cleared before the ships die, so whatever their deaths set off already finds the player
    // dead.
    m_playerAlive = false;
    // Dying ships may leave the lists: walk copies.
    for (const Selection* list : {&m_ownedShips, &m_sleepingShips}) {
        const std::vector<Ent*> ships(list->begin(), list->end());
        for (Ent* ent : ships) {
            // Checked at each ship's turn, as an earlier death in the walk may have taken this one
            // along.
            if (ent != nullptr && ent->getEntType() == EntType::Ship && !ent->isDead())
                ent->makeDead(Ent::RD_KilledWithCarrier, 0xFFFFFFFFu);
        }
    }
    m_ResearchManager.CancelAllResearch();
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_PlayerKilled(this));
}

void Player::update(float dt)
{
    if (m_playerAlive)
        m_ResearchManager.update(dt);
}
