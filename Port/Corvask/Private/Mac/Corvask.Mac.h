// Platform services of the game's port layer.
#pragma once

extern "C" {
// The video memory of the main display in bytes, 0 when no accelerated renderer is found.
unsigned int Corvask_GetMainDisplayVRAM();
}
