// The render frame counter as picking reads it: the legacy game frame counts its drawn frames.
#include "Source/Engine/gameRender.h"

// stand-in: qv_gamerender_prevel (the legacy game frame)
uint32_t gameRenderGetCounter() { return 0; }
