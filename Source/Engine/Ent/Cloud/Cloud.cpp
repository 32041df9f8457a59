/*
 * Spawns decorative clouds, keeps their bounds and decides whether they are drawn. Spawn fills in
 * a new cloud's place, roll, size, colour and random look before filing it with the universe, if
 * there is one.
 */
#include "Source/Engine/Ent/Cloud/Cloud.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Universe.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

Cloud::Cloud(const char* typeName) : EntOwnTransform<Ent>(EntType::Cloud, typeName, true) {}

Cloud* Cloud::Spawn(const char* typeName, const vector3& position, const vector4& colour, float rollDegrees,
                    float radius)
{
    if (typeName == nullptr || staticGet(EntType::Cloud, typeName, false) == nullptr)
        return nullptr;
    auto* cloud = new Cloud(typeName);
    cloud->setPosition(position);
    // The roll is negated and turned into radians, so 90 degrees is stored as about -1.571.
    cloud->m_billboardRender.m_rotation = -rollDegrees * kPi / 180.0f;
    cloud->setRadius(radius);
    cloud->m_colour = colour;
    cloud->randomizeVisual();
    if (universe != nullptr)
        universe->addAwakeEnt(cloud);
    return cloud;
}

void Cloud::setPosition(const vector3& position)
{
    EntOwnTransform<Ent>::setPosition(position);
    boundingSphere.Center = position;
}

void Cloud::setRadius(float radius)
{
    m_radius = radius;
    const EntStatic* type = getStatic();
    // Adding the centre's distance covers an off-centre mesh: centre 0.5 from the origin and
    // radius 1 give 1.5, so a cloud of radius 1000 gets a bounding radius of 1500.
    const float extent = type != nullptr && type->model != nullptr
                             ? type->model->boundingSphere.Center.length() + type->model->boundingSphere.Radius
                             : 1.0f;
    boundingSphere.Radius = radius * extent;
    UpdateCollisionProxies();
}

bool Cloud::shouldDraw(bool culled, bool sensorsView, float distanceToCamera) const
{
    if (culled)
        return false;
    const EntStatic* type = getStatic();
    // The sensors view lifts the range limit, but not the culling above.
    if (!sensorsView && type != nullptr && distanceToCamera > type->meshRenderLimit)
        return false;
    return true;
}
