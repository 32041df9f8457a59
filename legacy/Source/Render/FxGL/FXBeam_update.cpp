// This edition's beam clock and radius: the age runs at the update's own step (the rate is not
// read), a stopped looping beam ends at its next update, and the radius reaches from the beam's
// origin to the far corner of its length and half width.
#include "Source/Render/FxGL/FXBeam.h"

#include <cmath>

#include "Source/Render/FxGL/MathHelp.h"

namespace FXBeam {

bool Obj::Update(float dt)
{
    const Type& T = beam();
    if (IsStopRequested() && T.loop)
        return true;
    elapsed += dt;
    if (T.loop) {
        while (elapsed >= T.duration)
            elapsed -= T.duration;
    } else if (elapsed >= T.duration) {
        return true;
    }
    updated = true;
    UpdateRadius(Evaluate());
    return false;
}

void Obj::UpdateRadius(const State& s)
{
    float a = length;
    if (s.length > 1.0f)
        a *= s.length;
    float d = scale * 0.5f;
    if (s.width > 1.0f)
        d *= s.width;
    const float r = std::sqrt(a * a + d * d);
    SetCullingRadius(r);
    SetCollisionRadius(r);
    cullingCentre = MathHelp::GetTranslation(transform);
}

}  // namespace FXBeam
