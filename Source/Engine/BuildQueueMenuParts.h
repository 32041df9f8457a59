// What the build queue panel's handlers (BuildQueueMenu_handlers.cpp, compiled by both editions)
// and each edition's rows share. Game thread only.
#pragma once

#include <cstdint>

class Player;
class ResearchData;
class Ship;

namespace UI {

class InterfaceElement;

namespace build_queue_menu {

// The local player's index (0 before the game settings exist).
uint32_t LocalPlayer();
// The universe's current player, none without a universe.
Player* QueueMenuPlayer();
// A live ship named by an element's custom data.
Ship* QueueMenuShipOf(const InterfaceElement* element);
// The research the research row shows and its buttons act on (each edition's BuildQueueMenu.cpp).
const ResearchData* FirstActiveResearch(const Player* player);

}  // namespace build_queue_menu
}  // namespace UI
