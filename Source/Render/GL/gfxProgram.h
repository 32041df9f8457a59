// GLSL programs. Stand-in: the manifests' "load program" lines reach this function, which records
// the call and loads nothing; the programs' issue completes it in place.
#pragma once

#include "Source/Render/GL/gfxHeap.h"

// The program of that name, loaded (again with `reload`); the invalid handle without one.
dynHandle GFX_progLoad(const char* name, bool reload);
