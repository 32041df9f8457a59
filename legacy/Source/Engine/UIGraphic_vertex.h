// Where the interface graphics find a mesh vertex's x and z in this edition's vertex record.
#pragma once

#include "Source/Render/Objects/FatVertex.h"

namespace uigraphic {

inline float VertexX(const FatVertex& v) { return v.values[kFatPosition]; }
inline float VertexZ(const FatVertex& v) { return v.values[kFatPosition + 2]; }

}  // namespace uigraphic
