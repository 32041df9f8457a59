// The framing field of view in this edition: the renderer keeps no parameters the views set, so
// the value the parameter has while no view set it.
#include "Source/Engine/FocalPoint_fov.h"

// stand-in: qv_gamerender_prevel
float FocalPointMinFov() { return 1.22f; }
