// What the interface graphics ask of this edition's renderer: whether its table is set (textures
// and fonts are read only then); it keeps no requested blend factors, so draws record none. A
// textured 2D mesh fetches its mesh's texture at the draw's time (an animated one's frame).
#pragma once

#include <cstdint>

#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"

namespace uigraphic {

inline bool DeviceReady() { return Core::m_gl != nullptr; }

inline void RequestedBlendOps(uint32_t (&out)[4])
{
    for (uint32_t& op : out)
        op = 0;
}

inline void FetchTexture(const SimpleMesh& mesh, float time) { mesh.getTexture(time); }

}  // namespace uigraphic
