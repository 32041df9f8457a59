// The interface's 3D mesh graphic in this edition: made from its description with its meshes read
// and its texture laid on every level's mesh, drawn through the renderer's table with the transform
// the caller set, in its colour, textured on unit 0 by the level mesh's texture at the draw's time.
#include <string>

#include "Source/Engine/UIGraphic_parts.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Two-dimensional texturing of unit 0.
constexpr unsigned int kTexturingCap = 8;

}  // namespace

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
    // The name makes the graphic textured whether or not every mesh's texture loads: a mesh without
    // one draws with texturing on and nothing bound by it.
    if (config.GetType("texture") == LuaConfig::LT_String && config.GetString("texture", m_textureName))
        for (Level& level : m_levels)
            if (level.mesh != nullptr)
                level.mesh->loadTexture(m_textureName.c_str());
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
    bool wasTexturing = false;
    if (isTextured()) {
        wasTexturing = table->setCap(kTexturingCap, true);
        if (const Texture* texture = mesh != nullptr ? mesh->getTexture(time) : nullptr)
            texture->bind();
    }
    if (mesh != nullptr)
        mesh->render(1.0f);
    if (m_coloured)
        table->setVertexColour(saved);
    if (isTextured())
        table->setCap(kTexturingCap, wasTexturing);
}
