// What the interface graphics ask of the device: whether one is up (textures and fonts are read
// only then), the blend factors requested of it, which each draw records, and a textured 2D mesh's
// texture at the draw's time (this edition's meshes hold none).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Source/Render/GL/gen3WS.h"

class SimpleMesh;

namespace uigraphic {

inline bool DeviceReady() { return gG3WS.initialised; }

inline void RequestedBlendOps(uint32_t (&out)[4])
{
    std::copy(std::begin(gG3WS.requested.blendOps), std::end(gG3WS.requested.blendOps), out);
}

inline void FetchTexture(const SimpleMesh&, float) {}

}  // namespace uigraphic
