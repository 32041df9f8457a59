// Platform services of the game's port layer.
#pragma once

namespace Corvask {

// The tallest window that fits display 0: its current height less the application's menu bar
// (none here) and a window's title bar as the window system reports it (0 when it reports none,
// as without a window manager).
int MaximumWindowHeight();

}  // namespace Corvask

extern "C" {
// The video memory of the main display in bytes, 0 when no accelerated renderer is found.
unsigned int Corvask_GetMainDisplayVRAM();
// Corvask::MaximumWindowHeight for C callers.
int Corvask_MaximumWindowHeight();
}
