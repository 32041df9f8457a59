/*
 * Keeps the single fog manager, created on first use, and moves its values over time.
 * addInterpolator turns a target into a rate and stores it with a pointer to the driven member;
 * updateFog then steps the stored moves and drops those that report their end. The pointers refer
 * to members of the manager itself, so the moves must not outlive it.
 */
#include "Source/Engine/Graphics/FogManager.h"

namespace {

FogManager* gFog = nullptr;

}  // namespace

bool FogInterpolator::updateValue(float dt)
{
    // With a duration of 1 and a rate of 10, three steps of 0.4 add 4, 4 and, at elapsed 1.2, 10 ×
    // (1 − 1.2 + 0.4) = 2: the sum is exactly the 10 that was asked for.
    m_elapsed += dt;
    if (m_elapsed <= m_duration) {
        *m_value += m_rate * dt;
        return true;
    }
    // Only the part of the step that was still inside the duration, so the value lands on its
    // target.
    *m_value += m_rate * (m_duration - m_elapsed + dt);
    return false;
}

FogManager* FogManager::i()
{
    if (gFog == nullptr)
        gFog = new FogManager();
    return gFog;
}

bool FogManager::startup()
{
    i();
    return true;
}

void FogManager::shutdown() { release(); }

bool FogManager::release()
{
    if (gFog == nullptr)
        return false;
    delete gFog;
    gFog = nullptr;
    return true;
}

bool fogManagerStartup() { return FogManager::startup(); }

bool fogManagerShutdown() { return FogManager::release(); }

bool FogManager::setFogCanActivate(bool can)
{
    const bool before = m_canActivate;
    m_canActivate = can;
    return before;
}

bool FogManager::setFogActive(bool active)
{
    // A refused switch-on returns false, the same result as a change from off to on. Switching off
    // is not subject to the permission.
    if (active && !m_canActivate)
        return false;
    const bool before = m_active;
    m_active = active;
    return before;
}

float* FogManager::valueOf(FogInterpParam param)
{
    switch (param) {
    case FogEnd: return &m_end;
    case FogDensity: return &m_density;
    case FogRed: return &m_colour.x;
    case FogGreen: return &m_colour.y;
    case FogBlue: return &m_colour.z;
    case FogAlpha: return &m_colour.w;
    default: return &m_start;
    }
}

void FogManager::addInterpolator(FogInterpParam param, float duration, float target)
{
    float* value = valueOf(param);
    // A duration of zero or less has no rate: the value takes its target at once.
    if (!(duration > 0.0f)) {
        *value = target;
        return;
    }
    // The rate is fixed from the value as it stands now, so a second move on the same value adds
    // its change to that of the first instead of replacing it.
    m_interpolators.emplace_back(value, duration, (target - *value) / duration);
}

void FogManager::updateFog(float dt)
{
    ++m_updates;
    // The index advances only past a move that stays: erasing shifts the next one into slot i, and
    // it would miss this step otherwise.
    for (size_t i = 0; i < m_interpolators.size();) {
        if (m_interpolators[i].updateValue(dt))
            ++i;
        else
            m_interpolators.erase(m_interpolators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
