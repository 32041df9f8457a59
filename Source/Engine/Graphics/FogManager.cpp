#include "Source/Engine/Graphics/FogManager.h"

#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"

namespace {

FogManager* gFog = nullptr;

// "fogColor", "fogWindow" and "fogMode", four floats each, as one set sorted by identifier.
vector4 fogColorWS;
vector4 fogWindowWS;
vector4 fogModeWS;
std::vector<namedData*>* FogDataSet()
{
    static std::vector<namedData*>* set = [] {
        auto* values = new std::vector<namedData*>;
        for (auto [name, field] : {std::pair<const char*, vector4*>{"fogColor", &fogColorWS}, {"fogWindow", &fogWindowWS}, {"fogMode", &fogModeWS}}) {
            auto* value = new namedData;
            value->identifier = GFX_identGenStr(name, false);
            value->size = 16;
            value->type = DT_Float;
            value->data = field;
            values->push_back(value);
        }
        GFX_namedDataSetSort(values);
        return values;
    }();
    return set;
}

}  // namespace

bool FogInterpolator::updateValue(float dt)
{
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
    m_interpolators.emplace_back(value, duration, (target - *value) / duration);
}

void FogManager::updateFog(float dt)
{
    ++m_updates;
    for (size_t i = 0; i < m_interpolators.size();) {
        if (m_interpolators[i].updateValue(dt))
            ++i;
        else
            m_interpolators.erase(m_interpolators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

vector4 FogManager::fogColorValue() const
{
    const float w = m_active && m_type > 0 ? m_colour.w : 0.0f;
    return vector4(m_colour.x, m_colour.y, m_colour.z, w);
}

vector4 FogManager::fogWindowValue() const { return vector4(m_start, 0.0f, m_end, m_density); }

vector4 FogManager::fogModeValue() const { return vector4(static_cast<float>(m_type), 0.0f, 0.0f, 0.0f); }

void FogManager::applyFog()
{
    ++m_applies;
    std::vector<namedData*>* set = FogDataSet();
    fogColorWS = fogColorValue();
    fogWindowWS = fogWindowValue();
    fogModeWS = fogModeValue();
    GFX_globalSetData(set, false);
}
