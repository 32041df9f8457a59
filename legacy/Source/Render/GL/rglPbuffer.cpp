// Pbuffers as render textures: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglTable.h"

// stand-in: qv_rgl
PBuffer* rglCreatePbuffer(unsigned int, unsigned int, PBufferTexture, unsigned int, unsigned int) { return nullptr; }

// stand-in: qv_rgl
void rglDestroyPbuffer(PBuffer*) { }

// stand-in: qv_rgl
bool rglApplyContext(PBuffer**) { return {}; }

// stand-in: qv_rgl
bool rglUnapplyContext(PBuffer*) { return {}; }

// stand-in: qv_rgl
bool rglBindAsTexture(PBuffer&, PBufferTexture, bool) { return {}; }

// stand-in: qv_rgl
bool rglUnbindAsTexture(PBuffer&, PBufferTexture) { return {}; }
