/*
 * Ties a model's light list to one object: the constructor finds the joint stack of each light and
 * makes its point light, and update then moves and dims these as the clock runs. Stacks and point
 * lights are kept in the order of the type's lights, so one index serves all three lists. Whether
 * a point light was made decides which caller's updates count, the effect worker's or the render
 * update's. The blink pattern sets a point light's range, while the style's waves, colour channel
 * and thrust link set its brightness.
 */
#include "Source/Engine/NavLights.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Mathlib/matrix4.h"

namespace {

// Null at any missing link: no owner, a static of another class, or no mesh model.
const NavLightStatic* StaticOf(const EntWithMesh* owner)
{
    const auto* type = owner != nullptr ? dynamic_cast<const EntWithMeshStatic*>(owner->getStatic()) : nullptr;
    if (type == nullptr || type->meshModel == nullptr)
        return nullptr;
    return type->meshModel->navLights;
}

}  // namespace

NavLights::NavLights(EntWithMesh* owner) : m_owner(owner)
{
    // Each object starts its lights at its own point of the cycle, so that ships do not blink in
    // step; the draw comes from a display-only stream.
    if (randomStreams != nullptr)
        m_clock = randomUnit(randomStreams->m_diceyRender.hashRandom());
    const NavLightStatic* type = StaticOf(owner);
    if (type == nullptr)
        return;
    const HierarchyDynamic* hierarchy = owner->getHierarchy();
    const HierarchyStatic* source = hierarchy != nullptr ? hierarchy->getSource() : nullptr;
    bool anyPointLight = false;
    for (const NavLightStatic::NavLight& light : type->m_lights) {
        const JointAnimStack* stack = nullptr;
        if (source != nullptr)
            if (const HierarchyJoint* joint = source->getJoint(light.name.c_str()))
                stack = hierarchy->findStackByStatic(joint);
        // Pushed even when null, as is an empty handle below, so that index i keeps meaning light
        // i.
        m_stacks.push_back(stack);
        LightHandle handle;
        if (light.lightRadius > 0.0f)
            handle = CreateNavPointLight(owner->getEntName().c_str(), light, light.lightRadius);
        if (Light* point = handle.getLightPtrForModification()) {
            if (light.style != nullptr && light.style->noSelfLight)
                point->owner = owner;
            anyPointLight = true;
        }
        m_pointLights.push_back(handle);
    }
    // Only lights really made count: if none could be created, the object stays with the render
    // update and is not added to the manager.
    m_workerFree = !anyPointLight;
    if (anyPointLight)
        NavLightManager::i()->addEntWithMesh(owner);
}

NavLights::~NavLights() { RemoveNavPointLights(m_pointLights); }

const NavLightStatic* NavLights::getStatic() const { return StaticOf(m_owner); }


void NavLights::getTransform(matrix4& out) const { m_owner->getRootTxfm(out); }

void NavLights::update(float dt, bool fromRenderUpdate)
{
    // One driver per object: a call from the other one returns before the clock moves, otherwise
    // time would be counted twice.
    if (fromRenderUpdate != m_workerFree)
        return;
    ++m_updateCount;
    const NavLightStatic* type = getStatic();
    if (type == nullptr || type->m_lights.empty())
        return;
    matrix4 m;
    getTransform(m);
    const NavLightManager* manager = NavLightManager::instance();
    m_clock += dt * (manager != nullptr ? manager->getSpeedMultiplier() : 1.0f);
    const std::vector<float>& channels = m_owner->getShaderProps();
    // An index past the owner's list reads as 0, which turns the light off below; a style without
    // a channel uses 1 instead.
    auto channel = [&channels](int index) {
        return index >= 0 && static_cast<size_t>(index) < channels.size() ? channels[index] : 0.0f;
    };
    const size_t count = std::min({type->m_lights.size(), m_stacks.size(), m_pointLights.size()});
    for (size_t i = 0; i < count; ++i) {
        const NavLightStatic::NavLight& light = type->m_lights[i];
        if (!(light.lightRadius > 0.0f) || m_stacks[i] == nullptr)
            continue;
        Light* point = m_pointLights[i].getLightPtrForModification();
        vector3 position;
        if (point == nullptr || !m_owner->getInterpolatedJointPosition(m_stacks[i], position, false))
            continue;
        point->position = position * m;
        const NavLightStyle* style = light.style;
        if (style == nullptr) {
            point->diffuse.w = 0.0f;
            continue;
        }
        const float status = getLightStatus(style, light.phase, light.frequency);
        if (status <= 0.0f) {
            // A dark light keeps its handle and only loses its intensity, so a later update can
            // light it again.
            point->diffuse.w = 0.0f;
            continue;
        }
        const float colourValue = style->colorChannel >= 0 ? channel(style->colorChannel) : 1.0f;
        const float scaleValue = style->scaleChannel >= 0 ? channel(style->scaleChannel) : 1.0f;
        if (colourValue <= 0.0f || scaleValue <= 0.0f) {
            point->diffuse.w = 0.0f;
            continue;
        }
        // Status 0.5 on a radius of 100 with scale 1 gives a range of 50, so the light's reach
        // grows and shrinks with the blink.
        point->setAttenConst(status * light.lightRadius * scaleValue);
        float jitter = getLightJitter(style);
        if (style->linkThrust) {
            const EngineTrailSystem* trails = m_owner->getEngineTrails();
            jitter *= trails != nullptr && trails->getTrailState() != 0 ? trails->getGlow() : 0.0f;
        }
        point->diffuse.w = colourValue * jitter;
    }
}

float NavLights::getLightJitter(const NavLightStyle* style) const
{
    if (m_power == 0.0f || style == nullptr)
        return 0.0f;
    float j = 1.0f;
    if (style->illumSawHz != 0.0f) {
        const double b = static_cast<double>(style->illumSawOfs) + static_cast<double>(style->illumSawHz) * m_clock;
        // Triangle wave: the cycle's fraction 0 gives 1, 0.5 gives 0 and 0.75 gives 0.5; with a
        // minimum of 0.2 and a maximum of 1 that last one becomes 0.6.
        const float t = static_cast<float>(std::fabs((b - std::floor(b)) * -2.0 + 1.0));
        j = (style->illumSawMax - style->illumSawMin) * t + style->illumSawMin;
    }
    // The sine is moved from -1..1 into the style's minimum to maximum and multiplies the
    // triangle's value when both waves are set.
    if (style->illumSinHz != 0.0f)
        j *= (style->illumSinMax - style->illumSinMin) *
                 (std::sin(style->illumSinOfs + style->illumSinHz * m_clock) + 1.0f) * 0.5f +
             style->illumSinMin;
    return j;
}
