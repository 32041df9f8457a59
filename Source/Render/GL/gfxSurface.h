// Surfaces. Stand-in: the manifests' "load surface" and "pmx_alias" lines reach these functions,
// which record the call and load nothing; the surfaces' issue completes them in place.
#pragma once

#include "Source/Render/GL/gfxHeap.h"

// The surface of that name, loaded (again with `reload`); the invalid handle without one.
dynHandle GFX_surfLoad(const char* name, bool reload);
