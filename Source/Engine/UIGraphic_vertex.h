// Where the interface graphics find a mesh vertex's x and z: each edition's vertex record lays its
// position out in its own fields.
#pragma once

#include "Source/Render/GL/gfxVertex.h"

namespace uigraphic {

inline float VertexX(const FatVertex& v) { return v.pos[0]; }
inline float VertexZ(const FatVertex& v) { return v.pos[2]; }

}  // namespace uigraphic
