// Glare: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglTable.h"

// stand-in: qv_rgl
bool rglInitializeGlare(unsigned int, unsigned int) { return {}; }

// stand-in: qv_rgl
void rglFinalizeGlare() { }

// stand-in: qv_rgl
void rglRenderGlare(float) { }
