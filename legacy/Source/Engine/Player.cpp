// The legacy player's step: what a player does each tick (its production, research and
// computer-player bookkeeping) comes with the legacy players.
#include "Source/Engine/Player.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_players_prevel
void Player::update(float) { StandIn::record("Player::update", static_cast<uint32_t>(m_playerIndex)); }
