// The gate's radius in this edition: its objects are culled and collide by the same radius.
#include <cmath>

#include "Source/Render/FxGL/FXHyperspace.h"

namespace FXHyperspace {

void Obj::UpdateRadius()
{
    const float w = gateWidth * scale;
    const float h = gateHeight * heightMultiplier;
    const float z = offset.z * length;
    const float radius = std::sqrt(w * w + h * h + z * z);
    SetCullingRadius(radius);
    SetCollisionRadius(radius);
}

}  // namespace FXHyperspace
