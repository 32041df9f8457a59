// This edition's light effect: its properties with the flicker's frequency and range, and the
// update that moves its light with a flickering intensity.
#include <algorithm>

#include "Source/Render/FxGL/FXLight.h"

namespace FXLight {

void Type::SetProperties()
{
    m_props.Add(new FXPropTimeFloat("Radius", "", &radius, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropBool("Loop", "", &loop));
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.1f, 500.0f));
    m_props.Add(new FXPropInt("Priority", "0 is high priority, 1 is low priority", &priority, 0, 1));
    m_props.Add(new FXPropFloat("Hz", "", &hz, 0.0001f, 30000.0f));
    m_props.Add(new FXPropFloat("Range", "", &range, 0.0f, 1.0f));
}

bool Obj::Update(float dt)
{
    const Type& T = light_type();
    if (IsStopRequested() && T.loop)
        return true;
    age += dt;
    flickerClock += dt;
    if (T.loop && age >= T.duration) {
        if (IsStopRequested())
            return true;
        while (age >= T.duration)
            age -= T.duration;
    }
    if (age >= T.duration)
        return true;
    const float t = std::min(1.0f, age / T.duration);
    colour = EvalTimeArrayColour(T.colour, t);
    offset = EvalTimeArray(T.offset, t);
    radius = EvalTimeArray(T.radius, t) * scale;
    // Rotation and translation only: the length does not stretch the offset.
    const vector3 position = transform.GetRow(3) + offset.x * transform.GetRow(0) + offset.y * transform.GetRow(1) +
                             offset.z * transform.GetRow(2);
    UpdateLight(position, vector4(colour.x, colour.y, colour.z, IntensityFactor(flickerClock, T.hz, T.range)), radius);
    SetCullingRadius(radius * scale);
    return false;
}

}  // namespace FXLight
