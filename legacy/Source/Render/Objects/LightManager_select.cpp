// The legacy selection of the scene lights that reach a point, their order, and their set-up on the
// fixed-function renderer's eight hardware lights.
#include "Source/Render/Objects/LightManager.h"

#include <algorithm>
#include <vector>

#include "Source/Render/GL/rglTable.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

// The active list's positions of the fixed lights: the ambient, then the two key lights; point
// lights follow from position 3.
constexpr uint32_t kAmbientAt = 0;
constexpr uint32_t kKey1At = 1;
constexpr uint32_t kKey2At = 2;
constexpr uint32_t kFirstPointAt = 3;

}  // namespace

// The active list is reserved once, with the manager, for 100 handles, and reused by every query.
LightManager::LightManager() { m_active.reserve(100); }

bool lightOrderFunc(const LightHandle& a, const LightHandle& b)
{
    const Light* la = a.getLightPtr();
    const Light* lb = b.getLightPtr();
    // The list holds only live lights; a handle gone stale in between sorts last and changes
    // nothing else.
    if (la == nullptr || lb == nullptr)
        return la != nullptr;
    const int pa = Light::orderPriority(la->type);
    const int pb = Light::orderPriority(lb->type);
    if (pa != pb)
        return pa > pb;
    if (lb->type == Light::Point) {
        if (la->attenuated)
            return false;
        if (lb->attenuated)
            return true;
    }
    return la->diffuse.YValue() > lb->diffuse.YValue();
}

void Light::execute(rndTable* table, int index) const
{
    if (table == nullptr)
        return;
    if (type == Ambient) {
        table->setSceneAmbient(ambient);
        return;
    }
    // Only the ambient light may stand for the scene ambient: a negative index would switch on
    // every hardware light.
    if (index < 0)
        return;
    table->setLight(index, true);
    table->setLightPosition(index, vector4(position.x, position.y, position.z, type == Point ? 1.0f : 0.0f));
    table->setLightProperty(index, diffuseProperty, diffuse);
    table->setLightProperty(index, ambientProperty, ambient);
    table->setLightProperty(index, specularProperty, specular);
    table->setLightPropertyf(index, constantAttenuation, attenuated ? atten[0] : 1.0f);
    table->setLightPropertyf(index, linearAttenuation, attenuated ? atten[1] : 0.0f);
    table->setLightPropertyf(index, quadraticAttenuation, attenuated ? atten[2] : 0.0f);
}

const std::vector<LightHandle>& LightManager::findActiveLights(const vector3& point, float) const
{
    m_active.clear();
    for (Light* light : m_lights) {
        bool reaches = light->type == Light::Ambient || !light->attenuated;
        if (!reaches && light->range != 0.0f) {
            const vector3 d = point - light->position;
            reaches = dot(d, d) <= light->range * light->range;
        }
        if (reaches) {
            LightHandle handle;
            handle = light;
            m_active.push_back(handle);
        }
    }
    VRK::StdLib::Sort::sort(m_active.begin(), m_active.end(), lightOrderFunc);
    return m_active;
}

uint32_t LightManager::executeLights(rndTable& table, uint32_t flags, uint32_t maxLights, uint32_t maxPointLights,
                                     const vector3& point) const
{
    table.setSceneAmbient(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    table.setLight(-1, false);
    for (LightHandle& handle : m_setLights)
        handle = LightHandle();
    m_lightCount = 0;
    if (flags == 0 || maxLights == 0 || (flags == PointLights && maxPointLights == 0))
        return 0;
    const std::vector<LightHandle>& active = findActiveLights(point, 0.0f);
    // The key lights and the ambient are the list's first three; a shorter list has none of them
    // (and no point light either), so nothing is set rather than a light read past its end.
    if (active.size() < kFirstPointAt)
        return 0;
    const int m = static_cast<int>(std::min<size_t>(maxLights, active.size()));
    const int d = std::min(m, static_cast<int>(kHardwareLights));
    int used = 0;
    auto set = [&](uint32_t position, int index) {
        const LightHandle& handle = active[position];
        if (const Light* light = handle.getLightPtr())
            light->execute(&table, index);
        m_setLights[m_lightCount++] = handle;
    };
    if ((flags & Key1) != 0 && m > 0) {
        set(kKey1At, 0);
        used = 1;
    }
    if ((flags & Key2) != 0 && used < d) {
        set(kKey2At, used);
        ++used;
    }
    const int pointRoom = std::min(d - static_cast<int>(kFirstPointAt), static_cast<int>(std::min(maxPointLights, 8u)));
    if ((flags & PointLights) != 0 && used < d && pointRoom > 0) {
        const int k = std::min(d - used, pointRoom);
        for (int n = 0; n < k; ++n)
            set(kFirstPointAt + static_cast<uint32_t>(n), used + n);
        used += k;
    }
    if ((flags & AmbientLight) != 0 && used < d)
        set(kAmbientAt, -1);
    return m_lightCount;
}

uint32_t LightManager::getLights(uint32_t flags, LightHandle* out, uint32_t count, const vector3& point)
{
    if (out == nullptr || count == 0)
        return 0;
    for (uint32_t n = 0; n < count; ++n)
        out[n] = LightHandle();
    if (flags == 0)
        return 0;
    const std::vector<LightHandle>& active = findActiveLights(point, 0.0f);
    if (active.size() < kFirstPointAt)
        return 0;
    const uint32_t a = std::min({count, static_cast<uint32_t>(active.size()), kHardwareLights});
    uint32_t j = 0;
    if ((flags & Key1) != 0 && a > 0)
        out[j++] = active[kKey1At];
    if ((flags & Key2) != 0 && j < a)
        out[j++] = active[kKey2At];
    if ((flags & AmbientLight) != 0 && j < a)
        out[j++] = active[kAmbientAt];
    if ((flags & PointLights) != 0)
        for (uint32_t position = kFirstPointAt; j < a && position < active.size(); ++position)
            out[j++] = active[position];
    return j;
}
