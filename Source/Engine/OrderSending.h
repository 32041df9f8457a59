// Order sending functions: each builds an order and hands it to the running game (the session's
// order hook, GameObj::SendOrder). So far the network's own: chat, player kick and queued drop; the
// orders issue adds the others.
#pragma once

#include <cstdint>

struct GameMsg_Chat;

// Asks every peer to drop the player (session id) at the given frame: an order of type 57 from the
// local player.
void sendQueuePlayerDropOrder(uint64_t playerID, uint32_t frame);

// A chat order (type 45) from the record's sender, with its addressee, kind and text.
void sendChatOrder(const GameMsg_Chat& chat);
// Asks every peer to remove the player (session id) at once: an order of type 56 from the local
// player.
void sendPlayerKickOrder(uint64_t playerID);
