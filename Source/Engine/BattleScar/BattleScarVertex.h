// Where the scar code reads and writes a decal vertex: its position, its normal and its first
// texture coordinates.
#pragma once

#include "Source/Render/GL/gfxVertex.h"

namespace BattleScarVertex {

inline float* position(FatVertex& v) { return v.pos; }
inline const float* position(const FatVertex& v) { return v.pos; }
inline float* normal(FatVertex& v) { return v.norm; }
inline const float* normal(const FatVertex& v) { return v.norm; }
inline float* uv0(FatVertex& v) { return v.uv[0]; }
inline const float* uv0(const FatVertex& v) { return v.uv[0]; }

}  // namespace BattleScarVertex
