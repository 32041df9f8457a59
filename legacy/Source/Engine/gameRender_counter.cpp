// The render frame counter as picking reads it: the legacy game frame counts its drawn frames.
#include "Source/Engine/gameRender.h"

// The legacy game frame counts its frames here.
// stand-in: qv_gamerender_prevel
uint32_t gameRenderGetCounter() { return 0; }
