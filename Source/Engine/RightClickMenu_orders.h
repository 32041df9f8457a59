// The order menu's order items, which both editions share: each sends the interface command of
// its name for the selection and the object under the mouse when the menu opened; the tactics
// items send the tactics word. Game thread only.
#pragma once

#include <cstdint>

namespace UI {
namespace RightClickOrders {

// One interface command to the main interface, when it exists.
void MenuCommand(unsigned id, int first, int second, int third);
// The local player's index (0 before a game is set up).
uint32_t MenuLocalPlayer();
// The id of the object under the mouse when the order menu last opened (0: none).
int MenuTarget();

}  // namespace RightClickOrders
}  // namespace UI
