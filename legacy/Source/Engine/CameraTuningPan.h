// This edition's pan key commands: each sets one pan state outright (down or up), without a key
// combination behind it; the state stays until the command says otherwise or the application
// loses the focus (CameraTuning::ResetPanStates).
#pragma once

#include <cstdint>

// Pan state `state` (0 to 5) down or up; other states are ignored. Nothing without the tuning.
void cameraSetPanState(int32_t state, bool down);
