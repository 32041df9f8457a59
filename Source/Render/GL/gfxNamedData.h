// Named shader values: sets of namedData sorted by identifier, and the workspace's global set
// (filled by the shader manifests' "global" lines and by the game), found by the case-sensitive
// identifier of each value's name.
//
// Sets that are applied to or queried from one another must be sorted by identifier (ascending,
// unsigned); the merge below relies on it. Game thread only. The sets are device-free (the
// simulation's static data keeps them); the global values and the uniform upload below belong to
// the rendering core, which defines them (gfxGlobalData.cpp, gfxUniform.cpp).
#pragma once

#include <vector>

#include "Source/Render/GL/gfxTypes.h"

// Sorts a set by identifier (equal identifiers keep their order; null allowed).
void GFX_namedDataSetSort(std::vector<namedData*>* set);
// Copies every value of `source` into new values appended to `destination`: identifier, size,
// type, data, index word and revision. With `deep` a value of positive size gets its own copy of
// the bytes (and one without bytes points to none), else it shares the source's. Nothing happens when either set is missing, the source
// is empty or the destination is not.
void GFX_namedDataSetClone(std::vector<namedData*>* destination, const std::vector<namedData*>* source, bool deep);
// Merges `source` into `destination`: each source value whose identifier and type a destination
// value shares copies min(sizes) bytes into it and bumps its revision (without `force` only when
// the bytes differ); a value of the same identifier and another type is passed over. False when
// either set is missing or empty.
bool GFX_namedDataSetApply(std::vector<namedData*>* destination, const std::vector<namedData*>* source, bool force);
// The opposite merge: each value of `destination` whose identifier, type and size equal those of
// a value of `source` receives that value's bytes and revision.
void GFX_namedDataSetQuery(const std::vector<namedData*>* source, std::vector<namedData*>* destination);
// Deletes a set made by its owner: each value's bytes, the value, the set (null allowed).
void GFX_namedDataSetDestroy(std::vector<namedData*>* set);
// Deletes the values of a set (their bytes too when `ownsData`; a shallow clone shares them) and
// empties it.
void GFX_namedDataSetFree(std::vector<namedData*>* set, bool ownsData);

// Applies the set onto the global values; the global revision moves when the apply took place.
bool GFX_globalSetData(const std::vector<namedData*>* set, bool force);
// Reads global values into the set (a query of the global set).
void GFX_globalGetData(std::vector<namedData*>* set);
// The frame's "timeTable" (four floats: total time, frame time, distorted total, distorted frame
// time) into `table`, which keeps its values when there is none.
void GFX_globalGetTimeTable(float table[4]);
// Sets one global value: false when no global value has the identifier or when the first that
// has it differs in type or size; true without change when the bytes are equal already.
// Otherwise the bytes are copied and the value's and the set's revisions bumped.
bool GFX_globalSetDataSingle(unsigned identifier, dataType type, const void* data, int bytes);

// Uploads one value to a uniform location of the current GL program: integers and floats by
// their element count (size / 4): one, a pair, a three-vector, or size / 16 four-vectors for any
// other count. Texture references are not uploaded here.
void HELP_SetUniformData(int location, const namedData* value);
