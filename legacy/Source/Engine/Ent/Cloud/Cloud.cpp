/*
 * Builds decorative clouds and keeps the bounding sphere in step with position and radius. Spawn
 * refuses an unknown type, then places, turns, sizes and colours the new cloud before handing it
 * to the universe, so it is complete when filed.
 */
#include "Source/Engine/Ent/Cloud/Cloud.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Universe.h"

namespace {

constexpr float kCloudDegreesToRadians = 0.017453292f;

// Without a tweak table the wobble falls back to a frequency of 3 and an amplitude of 20.
float CloudWobble(bool frequency)
{
    const ITweak* tweak = ITweak::i();
    if (tweak == nullptr)
        return frequency ? 3.0f : 20.0f;
    return frequency ? tweak->DustCloud.wobbleFrequency : tweak->DustCloud.wobbleAmplitude;
}

}  // namespace

// Never saved, as the pebbles: the presentation chunk a loaded game runs makes its clouds anew.
Cloud::Cloud(const char* staticName)
    : EntOwnTransform<Ent>(EntType::Cloud, staticName, false), CloudLook(CloudWobble(true), CloudWobble(false))
{
    m_bAlwaysInRenderList = true;
    setRadius(1000.0f);
}

void Cloud::setPosition(const vector3& position)
{
    EntOwnTransform<Ent>::setPosition(position);
    boundingSphere.Center = position;
}

void Cloud::setRadius(float radius)
{
    m_radius = radius;
    boundingSphere.Radius = radius;
    UpdateBoundingVolumes();
    UpdateCollisionProxies();
}

Cloud* Cloud::Spawn(const char* staticName, const vector3& position, const vector4& colour, float rotationDegrees,
                    float radius)
{
    if (staticName == nullptr || staticGet(EntType::Cloud, staticName, false) == nullptr)
        return nullptr;
    auto* cloud = new Cloud(staticName);
    cloud->setPosition(position);
    // The sign flips and degrees become radians: 90 gives about -1.571.
    cloud->m_billboardRender.m_rotation = -rotationDegrees * kCloudDegreesToRadians;
    cloud->setRadius(radius);
    cloud->m_colour = colour;
    cloud->randomizeVisual();
    // With no universe the cloud is still returned, merely unfiled.
    if (universe != nullptr)
        universe->addAwakeEnt(cloud);
    return cloud;
}
