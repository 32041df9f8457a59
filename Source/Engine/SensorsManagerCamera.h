// The two small helpers the sensors view's files share: the game's camera command (null outside a
// game) and a fraction limited to 0 .. 1.
#pragma once

#include "Source/Engine/CameraCommand.h"

namespace sensorsview {

inline CameraCommand* Controller() { return g_pCameraCommand; }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace sensorsview
