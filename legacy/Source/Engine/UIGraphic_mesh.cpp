// The interface's 3D mesh graphic in this edition: made from its description with its meshes read,
// drawn through the renderer's table with the transform the caller set, in its colour.
#include <string>

#include "Source/Engine/UIGraphic_parts.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

UIGraphicMesh::UIGraphicMesh(LuaConfig& config, bool optimise) : UIGraphic3D(config, "mesh")
{
    m_optimise = optimise;
    uigraphic::ReadColour(config, colour);
    if (config.GetType("lineWeight") == LuaConfig::LT_Number)
        config.GetFloat("lineWeight", lineWeight);
    // "renderFlags" means nothing to a 3D mesh.
    m_coloured = colour.x != 0.0f || colour.y != 0.0f || colour.z != 0.0f || colour.w != 0.0f;
    uigraphic::ReadLevels(config, m_levels);
    if (optimise)
        for (Level& level : m_levels)
            if (level.mesh != nullptr)
                level.mesh->optimize();
    if (config.GetType("texture") == LuaConfig::LT_String)
        config.GetString("texture", m_textureName);
}

SimpleMesh* UIGraphicMesh::levelMesh(Level& level) { return level.mesh; }

void UIGraphicMesh::render(const matrix4& transform, float detail, float time)
{
    UIGraphic3D::render(transform, detail, time);
    rndTable* table = Core::m_gl;
    if (table == nullptr)
        return;
    vector4 saved;
    if (m_coloured) {
        saved = table->getVertexColour();
        table->setVertexColour(colour);
    }
    setLOD(detail);
    SimpleMesh* mesh = m_levels.empty() ? nullptr : levelMesh(m_levels[static_cast<size_t>(m_current)]);
    if (mesh != nullptr)
        mesh->render(1.0f);
    if (m_coloured)
        table->setVertexColour(saved);
}
