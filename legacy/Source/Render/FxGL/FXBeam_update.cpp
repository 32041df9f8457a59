// This edition's beam clock step and radius: the age runs at the update's own step (the rate is
// not read), and the radius reaches from the beam's origin to the far corner of its length and
// half width, for culling and collision alike.
#include "Source/Render/FxGL/FXBeam.h"

#include <cmath>

#include "Source/Render/FxGL/MathHelp.h"

namespace FXBeam {

float Obj::Step(float dt) const { return dt; }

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
