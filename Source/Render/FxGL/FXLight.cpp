/*
 * Runs a point light along with an effect. The constructor creates the light if its priority
 * allows, Update ages the object, samples the time arrays and passes the result to UpdateLight,
 * and the destructor removes the light. An object without a light goes through the same updates,
 * with UpdateLight returning early, so its lifetime and reach do not depend on having one.
 */
#include "Source/Render/FxGL/FXLight.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/Objects/LightManager.h"

namespace FXLight {

Type::Type(const char* name) : FXPlacingType(name) { SetProperties(); }

void Type::SetProperties()
{
    m_props.Add(new FXPropTimeFloat("Radius", "", &radius, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropBool("Loop", "", &loop));
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.1f, 500.0f));
    m_props.Add(new FXPropInt("Priority", "0 is high priority, 1 is low priority", &priority, 0, 1));
    AddFlickerProperties();
}

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    LightManager* lights = LightManager::i();
    const FXManager* manager = FXManager::Instance();
    // With a maximum of 0, a type of priority 0 gets a light and one of priority 1 runs without.
    if (lights == nullptr || manager == nullptr || type_->priority > manager->GetMaxLightPriority())
        return;
    light = lights->createPointLight("FXLight");
    Light* made = LightHandle(light).getLightPtrForModification();
    if (made == nullptr)
        return;
    // The light starts black with no range, so it adds nothing to the scene until the first Update
    // gives it a colour, position and radius.
    made->diffuse = vector4(0.0f, 0.0f, 0.0f, 1.0f);
    made->specular = vector4(0.0f, 0.0f, 0.0f, 1.0f);
    made->attenuated = true;
    made->range = 0.0f;
    made->atten[0] = 0.0f;
    made->atten[1] = 0.0f;
    made->atten[2] = 1.0f;
}

Obj::~Obj()
{
    if (light != LightManager::InvalidHandle && LightManager::i() != nullptr)
        LightManager::i()->removeLight(light);
}

float Obj::IntensityFactor(float clock, float hz, float range)
{
    // Written as a negated comparison so that a NaN range also gives the steady factor 1.
    if (!(1.0f - range > 0.0f))
        return 1.0f;
    // Double precision keeps the fraction of the cycle usable when clock times hz grows large.
    // With a range of 0.25, a fraction of 0 gives 1.75, 0.25 gives 1.0 and 0.5 gives 0.25.
    const double x = static_cast<double>(clock) * static_cast<double>(hz);
    const double f = x - std::floor(x);
    return range + 2.0f * (1.0f - range) * static_cast<float>(std::fabs(1.0 - 2.0 * f));
}

bool Obj::Update(float dt)
{
    const Type& T = light_type();
    // A stop ends a looping effect at once; one that does not loop plays out its Duration
    // regardless.
    if (IsStopRequested() && T.loop)
        return true;
    age += dt;
    AdvanceFlicker(dt);
    if (T.loop && age >= T.duration) {
        if (IsStopRequested())
            return true;
        // A long step may span several loops, so whole durations are taken off until the age fits:
        // 12 with a Duration of 5 becomes 2.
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
    UpdateLight(position, LightColour(), radius);
    SetReach(radius * scale);
    return false;
}

void Obj::UpdateLight(const vector3& position, const vector4& lightColour, float lightRadius)
{
    if (light == LightManager::InvalidHandle)
        return;
    Light* target = LightHandle(light).getLightPtrForModification();
    if (target == nullptr)
        return;
    target->position = position;
    target->diffuse = lightColour;
    target->setAttenConst(lightRadius);
}

}  // namespace FXLight
