/*
 * Registers the effect's properties and ties one flare of the manager to the life of each object:
 * the constructor creates it, the destructor deletes it, and the calls between pass on visibility,
 * position, fade and scale. The manager is fetched anew at each use and a null one is passed over.
 * An infinite flare is placed by the first SetTransform, any other by each Update.
 */
#include "Source/Render/FxGL/FXLensFlare.h"

#include <algorithm>

#include "Source/Render/Objects/LensFlare.h"

namespace FXLensFlare {

Type::Type(const char* name) : FXPlacingType(name)
{
    m_props.Add(new FXPropTimeFloat("Radius", "", &radius, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropString("LensFlare", "Name of LensFlare file", &lensFlare));
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.1f, 500.0f));
    m_props.Add(new FXPropBool("Infinite", "Does the lensflare appear on the background", &infinite));
}

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flare = flares->ObjectCreate(type_->lensFlare.c_str(), transform.GetRow(3), type_->infinite);
}

Obj::~Obj()
{
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->ObjectDelete(flare);
}

void Obj::SetTransform(const matrix4& m)
{
    Object::SetTransform(m);
    if (!flare_type().infinite || directionSet)
        return;
    const vector3 at = transform.GetRow(3);
    const float length = at.length();
    // An effect exactly at the origin has no direction, so +Z is used rather than dividing by
    // zero. A position of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
    const vector3 direction = length > 0.0f ? at / length : vector3(0.0f, 0.0f, 1.0f);
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->ObjectSetPosition(flare, direction);
    directionSet = true;
}

void Obj::SetVisible(bool visible)
{
    Object::SetVisible(visible);
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->ObjectSetVisible(flare, visible);
}

bool Obj::Update(float dt)
{
    const Type& T = flare_type();
    // No looping, and a stop is not looked at: the effect always lasts its Duration.
    age += dt;
    // Tested before the manager is looked up, so the effect ends on time without one too. With a
    // Duration of 5, an age of 1.25 samples the arrays at t = 0.25.
    if (age >= T.duration)
        return true;
    const float t = std::min(1.0f, age / T.duration);
    colour = EvalTimeArrayColour(T.colour, t);
    radius = EvalTimeArray(T.radius, t);
    LensFlareManager* flares = LensFlareManager::Instance();
    if (flares == nullptr)
        return false;
    if (!T.infinite)
        flares->ObjectSetPosition(flare, transform.GetRow(3));
    flares->ObjectSetFade(flare, colour.w);
    flares->ObjectSetScale(flare, radius * scale);
    return false;
}

}  // namespace FXLensFlare
