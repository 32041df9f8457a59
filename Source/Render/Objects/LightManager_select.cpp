/*
 * Chooses the lights for one object and hands them out in the slot order the caller asks for.
 * findActiveLights filters the manager's lights by owner and reach into m_active and sorts them;
 * getLights runs that selection and copies handles out of it. Every selection rewrites m_active,
 * so a returned reference shows only the latest one.
 */
#include "Source/Render/Objects/LightManager.h"

#include <vector>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"

// The active list is reserved once, with the manager, and reused by every selection.
LightManager::LightManager() { m_active.reserve(500); }

namespace {

// Weighted colour times alpha: diffuse (1, 0.5, 0, 1) gives 0.299 + 0.2935 = 0.5925.
float Brightness(const Light& light)
{
    const vector4& d = light.diffuse;
    return (0.299f * d.x + 0.587f * d.y + 0.114f * d.z) * d.w;
}

// Both handles must resolve, as the pointers are used unchecked. Between point lights the
// unattenuated one comes first, and two attenuated ones count as equal whatever their brightness.
bool lightOrderFunc(const LightHandle& a, const LightHandle& b)
{
    const Light* la = a.getLightPtr();
    const Light* lb = b.getLightPtr();
    const int pa = Light::orderPriority(la->type);
    const int pb = Light::orderPriority(lb->type);
    if (pa != pb)
        return pa > pb;
    if (lb->type == Light::Point) {
        if (!la->attenuated && lb->attenuated)
            return true;
        if (la->attenuated && lb->attenuated)
            return false;
        if (la->attenuated && !lb->attenuated)
            return false;
    }
    return Brightness(*la) > Brightness(*lb);
}

}  // namespace

const std::vector<LightHandle>& LightManager::findActiveLights(const vector3& position, float radius, const void* owner)
{
    m_active.clear();
    for (Light* light : m_lights) {
        LightHandle handle;
        handle = light;
        if (light->type == Light::Ambient) {
            m_active.push_back(handle);
            continue;
        }
        if (light->owner != nullptr && light->owner == owner)
            continue;
        if (light->attenuated) {
            if (light->range == 0.0f || light->diffuse.w <= 0.0f)
                continue;
            const vector3 d = position - light->position;
            // Squares are compared to avoid a root: range 10 and radius 2 reach 12, so a light 11
            // away stays (121 against 144) and one 13 away is dropped (169).
            const float reach = light->range + radius;
            if (dot(d, d) > reach * reach)
                continue;
        }
        m_active.push_back(handle);
    }
    VRK::StdLib::Sort::sort(m_active.begin(), m_active.end(), lightOrderFunc);
    return m_active;
}

uint32_t LightManager::getLights(uint32_t flags, LightHandle* handles, uint32_t count, const vector3& position,
                                 float radius, const void* owner)
{
    if (handles == nullptr || count == 0)
        return 0;
    for (uint32_t k = 0; k < count; ++k)
        handles[k] = LightHandle();
    if (flags == 0)
        return 0;
    // Without Slot_Rest the caller's radius is ignored and a sphere of radius 1 is tested.
    const std::vector<LightHandle>& active = findActiveLights(position, (flags & Slot_Rest) != 0 ? radius : 1.0f, owner);
    const uint32_t n = static_cast<uint32_t>(active.size());
    uint32_t cap = n < count ? n : count;
    if (cap > 32)
        cap = 32;
    uint32_t written = 0;
    // A position beyond the active list leaves its slot empty but still counts as written.
    auto take = [&](uint32_t index) {
        handles[written] = index < n ? active[index] : LightHandle();
        ++written;
    };
    if ((flags & Slot_Second) != 0 && cap > 0)
        take(1);
    if ((flags & Slot_Third) != 0 && written < cap)
        take(2);
    if ((flags & Slot_First) != 0 && written < cap)
        take(0);
    // With all flags set, room for 8 and 5 active lights, list positions 1, 2, 0, 3, 4 are written
    // and the result is 5.
    if ((flags & Slot_Rest) != 0 && written < count && cap >= 4) {
        for (uint32_t index = 3; index < cap && written < count; ++index)
            take(index);
    }
    return written;
}
