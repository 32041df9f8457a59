// Surface instances: one user's copy of a surface's parameter values (a mesh's sub-surface, a
// font, a filter pass), named by a handle of the workspace's instance heap. Values set on the
// bound instance after a layer was applied reach the layer's program at once. An unknown handle
// does nothing. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTypes.h"

struct surfRes;

struct surfInst : dynPayload {
    surfRes* surface = nullptr;
    std::vector<namedData*> values;
    // Value sets applied to it, for statistics.
    uint32_t setsApplied = 0;
};

// A new instance with a copy of the surface's parameters; its handle's spare bits carry the
// surface's index. The invalid handle for an unknown surface.
dynHandle GFX_surfInstanceCreate(dynHandle surface);
// A copy of an instance (the surface's flags into `flags`, 0 for an unknown instance).
dynHandle GFX_surfInstanceClone(dynHandle instance, uint32_t* flags);
dynHandle GFX_surfInstanceGetRes(dynHandle instance);
// The instance moves to another surface: the new surface's parameters, onto which `values`, then
// the instance's own values are applied (its own values win).
dynHandle GFX_surfInstanceChangeRes(dynHandle instance, dynHandle surface, const std::vector<namedData*>* values);
// Applies the values (sorted by identifier) to the instance's; on the bound instance after a
// layer was applied they reach the layer's program at once.
void GFX_surfInstanceSetData(dynHandle instance, const std::vector<namedData*>* values);
void HELP_surfInstanceSetData(surfInst* instance, const std::vector<namedData*>* values);
// Binds the instance and its surface; whether a surface is bound.
bool GFX_surfInstanceBind(dynHandle instance);
// Applies the first layer from `start` whose key is `key` (render states, program, constants and
// the instance's values); the index after it, or -1 when none is left.
int GFX_surfInstanceNextLayer(int start, uint32_t key);
// Removes and deletes the instance (unbound first when bound); the handle becomes invalid.
void GFX_surfInstanceDestroy(dynHandle* instance);
// The n-th texture parameter of the instance's surface, or null.
const namedData* GFX_surfInstanceIndexTexture(dynHandle instance, int n);
surfInst* GFX_surfInstanceGet(dynHandle instance);
// The value of an instance with that identifier (case-sensitive name), or null.
const namedData* GFX_surfInstanceFindValue(dynHandle instance, uint32_t identifier);
