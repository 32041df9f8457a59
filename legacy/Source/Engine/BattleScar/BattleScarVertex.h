// Where the scar code reads and writes a decal vertex: its position, its normal and its first
// texture coordinates.
#pragma once

#include "Source/Render/Objects/FatVertex.h"

namespace BattleScarVertex {

inline float* position(FatVertex& v) { return v.values + kFatPosition; }
inline const float* position(const FatVertex& v) { return v.values + kFatPosition; }
inline float* normal(FatVertex& v) { return v.values + kFatNormal; }
inline const float* normal(const FatVertex& v) { return v.values + kFatNormal; }
inline float* uv0(FatVertex& v) { return v.values + kFatUV; }
inline const float* uv0(const FatVertex& v) { return v.values + kFatUV; }

}  // namespace BattleScarVertex
