#include "Source/Render/FxGL/FXLight.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/Objects/LightManager.h"

namespace FXLight {

Type::Type(const char* name) : FXPlacingType(name) { SetProperties(); }

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    LightManager* lights = LightManager::i();
    const FXManager* manager = FXManager::Instance();
    if (lights == nullptr || manager == nullptr || type_->priority > manager->GetMaxLightPriority())
        return;
    light = lights->createPointLight("FXLight");
    Light* made = LightHandle(light).getLightPtrForModification();
    if (made == nullptr)
        return;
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
    if (!(1.0f - range > 0.0f))
        return 1.0f;
    const double x = static_cast<double>(clock) * static_cast<double>(hz);
    const double f = x - std::floor(x);
    return range + 2.0f * (1.0f - range) * static_cast<float>(std::fabs(1.0 - 2.0 * f));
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
