/*
 * Turns a resource's fullness and mining glow into what the view shows: a dot colour, a choice
 * between mesh and dot, and a pair of shader values. The dot and the shader both start from
 * displayFraction, so they agree on how full the object looks. The last pair is kept in the
 * object, so an unchanged pair costs no shader refresh.
 */
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTypes.h"

vector4 Resource::dotColour() const
{
    // An own colour whose four components are all zero counts as unset.
    const vector4& own = m_uniquePixelColour;
    const bool hasOwn = own.x != 0.0f || own.y != 0.0f || own.z != 0.0f || own.w != 0.0f;
    const vector4 full = hasOwn ? own : SensorsManager::DotInfo::miscPixelColour;
    const ResourceStatic* type = getResourceStatic();
    if (type == nullptr)
        return full;
    // With a depleted red of 0.2, a full red of 1.0 and f at 0.25, the red is 0.2 * 0.75 + 1.0 *
    // 0.25 = 0.4.
    const float f = displayFraction();
    const float* empty = type->pixelColourDepleted;
    return vector4(empty[0] * (1.0f - f) + full.x * f, empty[1] * (1.0f - f) + full.y * f,
                   empty[2] * (1.0f - f) + full.z * f, empty[3] * (1.0f - f) + full.w * f);
}

bool Resource::renderThisFrame()
{
    const int32_t decision = checkMeshInView(nullptr);
    if (decision == Draw_Mesh)
        return true;
    if (decision == Draw_Dot && m_static != nullptr)
        renderDotIn(dotColour(), m_static->pixelSize);
    return false;
}

void Resource::adjustShader()
{
    const float values[2] = {1.0f - displayFraction(), m_harvestGlow};
    if (values[0] == m_lastShaderValues[0] && values[1] == m_lastShaderValues[1])
        return;
    m_lastShaderValues[0] = values[0];
    m_lastShaderValues[1] = values[1];
    const std::vector<namedData*>* set = getShaderDataSet();
    if (set == nullptr || m_shaderProps.empty())
        return;
    static const uint32_t fadeInfo = GFX_identGenStr("ENT_fadeInfo", true);
    for (const namedData* entry : *set) {
        if (entry->identifier != fadeInfo || entry->data == nullptr)
            continue;
        const float* first = m_shaderProps.data();
        const float* at = static_cast<const float*>(entry->data);
        // The index comes from the entry's pointer into m_shaderProps, which must leave room for
        // two floats: data at the fifth float writes 4 and 5.
        if (at < first || at + 2 > first + m_shaderProps.size())
            return;
        const auto index = static_cast<uint32_t>(at - first);
        setShaderProp(index, values[0]);
        setShaderProp(index + 1, values[1]);
        refreshShaders();
        return;
    }
}
