// The order that drops a player from a multiplayer game, sent through the game network.
#pragma once

#include <cstdint>

// stand-in: qv_orders_prevel
void sendDropPlayer(uint32_t playerId);
