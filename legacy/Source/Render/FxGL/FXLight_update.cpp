// This edition's light effect: six properties (no flicker), and the update that moves its light
// with the effect and keeps the effect's collision and culling radius at the light's reach.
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
}

bool Obj::Update(float dt)
{
    const Type& T = light_type();
    if (IsStopRequested() && T.loop)
        return true;
    age += dt;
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
    UpdateLight(position, colour, radius);
    SetCollisionRadius(radius * scale);
    SetCullingRadius(radius * scale);
    return false;
}

}  // namespace FXLight
