// The gate's radius in this edition: culling only (its objects keep no collision radius).
#include <cmath>

#include "Source/Render/FxGL/FXHyperspace.h"

namespace FXHyperspace {

void Obj::UpdateRadius()
{
    const float w = gateWidth * scale;
    const float h = gateHeight * heightMultiplier;
    const float z = offset.z * length;
    SetCullingRadius(std::sqrt(w * w + h * h + z * z));
}

}  // namespace FXHyperspace
