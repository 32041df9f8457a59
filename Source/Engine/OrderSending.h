// Order sending functions: each builds an order and hands it to the game (GameObj::SendOrder). So
// far the network's own queued drop; the orders issue adds the others.
#pragma once

#include <cstdint>

// Asks every peer to drop the player (session id) at the given frame: an order of type 57 from the
// local player.
void sendQueuePlayerDropOrder(uint64_t playerID, uint32_t frame);
