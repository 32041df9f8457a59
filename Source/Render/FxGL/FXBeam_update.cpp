// The beam's life: its clock (by its rate, looping or ending at its duration) and the radius it is
// culled by.
#include "Source/Render/FxGL/FXBeam.h"

#include <cmath>

namespace FXBeam {

bool Obj::Update(float dt)
{
    const Type& T = beam();
    if (IsStopRequested() && T.loop)
        return true;
    elapsed += dt * rate;
    if (T.loop)
        while (elapsed >= T.duration)
            elapsed -= T.duration;
    if (elapsed >= T.duration)
        return true;
    updated = true;
    UpdateRadius(Evaluate());
    return false;
}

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
