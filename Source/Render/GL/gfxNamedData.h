// The workspace's global shader values (filled by the shader manifests' "global" lines), found
// by the case-sensitive identifier of their name.
#pragma once

#include "Source/Render/GL/gfxTypes.h"

// Sets one global value: false when no global value has the identifier or when the first that
// has it differs in type or size; true without change when the bytes are equal already.
// Otherwise the bytes are copied and the value's and the set's revisions bumped.
bool GFX_globalSetDataSingle(unsigned identifier, dataType type, const void* data, int bytes);

#include <vector>

// Reads global values into the set: each value of the set whose identifier, type and size match
// a global value receives its bytes; the others keep theirs (null allowed).
void GFX_globalGetData(std::vector<namedData*>* set);
// The handle of a named texture (the identifier of its name).
uint32_t GFX_textureGetNamed(uint32_t identifier);
// Sorts a set of named values by identifier for look-up (equal identifiers keep their order).
void GFX_namedDataSetSort(std::vector<namedData*>* set);
// Deletes a set made by its owner: each value's bytes, the value, the set (null allowed).
void GFX_namedDataSetDestroy(std::vector<namedData*>* set);
