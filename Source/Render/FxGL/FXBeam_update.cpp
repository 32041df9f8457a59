// The beam's clock step (the update's time by the object's rate) and the radius it is culled by:
// half the diagonal of its length and width, centred half way along it.
#include "Source/Render/FxGL/FXBeam.h"

#include <cmath>

namespace FXBeam {

float Obj::Step(float dt) const { return dt * rate; }

void Obj::UpdateRadius(const State& s)
{
    float L = length;
    if (s.length > 1.0f)
        L *= s.length;
    float W = scale * 0.5f;
    if (s.width > 1.0f)
        W *= s.width;
    if (s.lightWidth > 1.0f)
        W *= s.lightWidth;
    SetCullingRadius(0.5f * std::sqrt(W * W + L * L));
    cullingCentre = Origin(s.offset) + transform.GetRow(2) * (L * 0.5f);
}

}  // namespace FXBeam
