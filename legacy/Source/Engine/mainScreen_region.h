// The main game region's input as this edition's main screen takes it: the region's mouse events
// go to the interface's facade, its bound keys to the game events they name. Game thread only.
#pragma once

#include <cstdint>

struct region;

// The main region's process function: hold, press, release and double-click events of the left,
// right and middle buttons become the facade's calls of the same names (the middle button has no
// release); a bound key's event becomes the game event `a` with the value `b`. Always 0.
uint32_t mainRegProcess(region* r, int32_t userData, uint32_t event, int32_t a, uint32_t b);

namespace MainScreen {

// A game event raised in the main region: an event with an interface command runs that command
// with the two values; any other runs its hot key, unless the interface has all commands off.
void MainRegionUserEvent(int32_t event, int32_t first, int32_t second);

// The interface command a game event runs, or -1 for an event without one.
int32_t CommandOfEvent(int32_t event);

}  // namespace MainScreen
