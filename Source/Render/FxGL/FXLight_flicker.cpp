// This edition's light effects flicker: a frequency and a range of intensity, a clock that runs
// with every update, and the light's intensity in its colour's alpha.
#include "Source/Render/FxGL/FXLight.h"

namespace FXLight {

void Type::AddFlickerProperties()
{
    m_props.Add(new FXPropFloat("Hz", "", &hz, 0.0001f, 30000.0f));
    m_props.Add(new FXPropFloat("Range", "", &range, 0.0f, 1.0f));
}

void Obj::AdvanceFlicker(float dt) { flickerClock += dt; }

vector4 Obj::LightColour() const
{
    const Type& T = light_type();
    return vector4(colour.x, colour.y, colour.z, IntensityFactor(flickerClock, T.hz, T.range));
}

void Obj::SetReach(float reach) { SetCullingRadius(reach); }

}  // namespace FXLight
