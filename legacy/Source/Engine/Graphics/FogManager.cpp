// The legacy fog manager's least form: its state and the fog an object sees at a distance.
#include "Source/Engine/Graphics/FogManager.h"

namespace {

FogManager*& Instance()
{
    static FogManager* instance = nullptr;
    return instance;
}

}  // namespace

FogManager* FogManager::i()
{
    // Made on first use, and again after a release, when it starts from the default state; a
    // pointer kept from before the release is dead.
    if (Instance() == nullptr)
        Instance() = new FogManager;
    return Instance();
}

bool FogManager::release()
{
    if (Instance() == nullptr)
        return false;
    delete Instance();
    Instance() = nullptr;
    return true;
}

bool FogManager::setFogActive(bool active)
{
    // Only switching on can be refused, so false means either a refusal or that fog was off
    // before.
    if (active && !m_canActivate)
        return false;
    const bool was = m_active;
    m_active = active;
    return was;
}

bool FogManager::setFogCanActivate(bool can)
{
    const bool was = m_canActivate;
    m_canActivate = can;
    return was;
}

vector4& FogManager::evalFog(vector4& out, float distance) const
{
    if (!m_active) {
        out = vector4(1.0f, 1.0f, 1.0f, 0.0f);
        return out;
    }
    if (m_type != Linear)
        return out;
    const float span = m_end - m_start;
    // With start 100, end 300 and distance 250, a is 50 / 200 = 0.25 and the strength 0.75, or the
    // density if that is lower. A zero span takes its own branch to avoid dividing by zero.
    float a = span != 0.0f ? (m_end - distance) / span : (distance < m_end ? 1.0f : 0.0f);
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    const float strength = 1.0f - a < m_density ? 1.0f - a : m_density;
    out = vector4(m_colour.x, m_colour.y, m_colour.z, strength);
    return out;
}
