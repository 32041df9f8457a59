// How the legacy edition hands the fog to the drawing: one record to the renderer table, and the
// fog an object that blends it itself sees at its distance.
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Render/GL/rglTable.h"

namespace {

// The renderer's capability number of fog.
constexpr uint32_t kFogCap = 23;

}  // namespace

void FogManager::setFogType(uint32_t type) { m_type = type; }

void FogManager::applyFog(rndTable* table) const
{
    if (table == nullptr)
        return;
    if (m_active && m_type != None) {
        table->setCap(kFogCap, true);
        table->setFog(FogParam{m_type, m_start, m_end, m_density, m_colour});
        return;
    }
    table->setCap(kFogCap, false);
    table->setFog(FogParam{Exponential, 0.0f, 1.0f, 0.0f, vector4(0.0f, 0.0f, 0.0f, 0.0f)});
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
    // A range of no length: all fog past its end, none before.
    float a = span != 0.0f ? (m_end - distance) / span : (distance < m_end ? 1.0f : 0.0f);
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    const float strength = 1.0f - a < m_density ? 1.0f - a : m_density;
    out = vector4(m_colour.x, m_colour.y, m_colour.z, strength);
    return out;
}
