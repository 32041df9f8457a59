// A legacy ship's navigation lights: the joints they follow, their point lights and the update that
// moves those and runs the clock. The blink itself and the power are NavLights_status.cpp.
#include "Source/Engine/NavLights.h"

#include <algorithm>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/Objects/LightManager.h"

NavLights::NavLights(EntWithMesh* owner) : NavLights(owner, owner != nullptr ? owner->getNavLightStatic() : nullptr) {}

NavLights::NavLights(EntWithMesh* owner, const std::shared_ptr<const NavLightStatic>& type)
    : m_owner(owner), m_static(type)
{
    // Each ship starts its lights at its own point of the cycle so that ships do not blink in
    // step; the draw comes from a display-only stream.
    if (randomStreams != nullptr)
        m_clock = randomUnit(randomStreams->m_diceyRender.hashRandom());
    if (m_static == nullptr)
        return;
    const HierarchyDynamic* hierarchy = owner != nullptr ? owner->getHierarchy() : nullptr;
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getStatic() : nullptr;
    bool anyPointLight = false;
    for (const NavLightStatic::NavLight& light : m_static->m_lights) {
        m_joints.push_back(tree != nullptr ? tree->getJoint(light.name.c_str()) : nullptr);
        LightHandle handle;
        if (light.lightRadius > 0.0f && s_pointLights)
            handle = CreateNavPointLight("NavLight", light, light.lightRadius);
        anyPointLight = anyPointLight || handle.getLightPtr() != nullptr;
        m_pointLights.push_back(handle);
    }
    m_workerFree = !anyPointLight;
    if (anyPointLight)
        NavLightManager::i()->addEntWithMesh(owner);
}

NavLights::~NavLights()
{
    RemoveNavPointLights(m_pointLights);
    // The manager's list must not keep a ship whose lights are gone.
    if (!m_workerFree)
        if (NavLightManager* manager = NavLightManager::instance())
            manager->removeEntWithMesh(m_owner);
}

bool NavLights::jointPosition(size_t light, vector3& out) const
{
    if (light >= m_joints.size() || m_joints[light] == nullptr || m_static == nullptr)
        return false;
    const HierarchyDynamic* hierarchy = m_owner != nullptr ? m_owner->getHierarchy() : nullptr;
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getStatic() : nullptr;
    return tree != nullptr && tree->getJointPosition(m_static->m_lights[light].name.c_str(), out);
}

void NavLights::getTransform(matrix4& out) const
{
    const matrix3 orientation = m_owner->getCoordSys();
    out = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        out.PutVector3InRow(row, orientation.GetRow(row));
    out.PutVector3InRow(3, m_owner->getPosition());
    out.Scale(1.0f + m_owner->getCurrentDscl());
}

void NavLights::update(float dt, bool noPointLights)
{
    if (noPointLights != m_workerFree)
        return;
    if (m_static == nullptr || m_static->m_lights.empty())
        return;
    matrix4 m;
    getTransform(m);
    const NavLightManager* manager = NavLightManager::instance();
    m_clock += dt * (manager != nullptr ? manager->getSpeedMultiplier() : 1.0f);
    // With the switch off the point lights keep where and how bright they last were.
    if (!s_pointLights)
        return;
    const size_t count = std::min(m_static->m_lights.size(), m_pointLights.size());
    for (size_t i = 0; i < count; ++i) {
        const NavLightStatic::NavLight& light = m_static->m_lights[i];
        Light* point = m_pointLights[i].getLightPtrForModification();
        vector3 position;
        if (!(light.lightRadius > 0.0f) || point == nullptr || !jointPosition(i, position))
            continue;
        point->position = position * m;
        point->setAttenConst(light.lightRadius * getLightStatus(light.style, light.phase, light.frequency));
    }
}
