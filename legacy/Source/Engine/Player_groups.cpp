// The legacy player's object group "Player_Ships%d" over its awake squadrons: entered when the
// player is made and after every load (the group is not saved), forgotten when the player goes,
// which leaves the universe's players too.
#include <cstdio>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"

Player::~Player()
{
    if (universe != nullptr) {
        universe->getENTGroupManager().forgetWrappedList(m_ownedSquadrons);
        universe->playerGone(this);
    }
}

void Player::enterShipsGroup()
{
    if (m_playerIndex == -1 || universe == nullptr)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "Player_Ships%d", m_playerIndex);
    universe->getENTGroupManager().addENTGroup(name, m_ownedSquadrons, static_cast<uint32_t>(m_playerIndex));
}
