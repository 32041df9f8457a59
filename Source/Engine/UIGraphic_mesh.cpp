// The interface's 3D mesh graphic: its construction from the description, its shared surfaces and
// its draw through the debug drawing.
#include <string>

#include "Source/Engine/UIGraphic_parts.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxVertex.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The surfaces the interface's 3D meshes share, by index: coloured triangles, coloured lines,
// textured and coloured, textured only.
const char* const kSharedSurfaces[] = {"ovr_rgb", "ovr_rgblines", "ovr_texrgb", "ovr_tex"};
dynHandle gSharedSurfaces[4] = {kInvalidHandle, kInvalidHandle, kInvalidHandle, kInvalidHandle};

dynHandle SurfaceInstance(dynHandle& instance, const char* name)
{
    if (GFX_surfInstanceGet(instance) == nullptr)
        instance = GFX_surfInstanceCreate(GFX_surfLoad(name, false));
    return instance;
}

}  // namespace

UIGraphicMesh::UIGraphicMesh(LuaConfig& config, bool) : UIGraphic3D(config, "mesh")
{
    // The meshes are always made drawable when read: their vertex arrays are what draws.
    uigraphic::ReadLevels(config, m_levels);
    uigraphic::ReadColour(config, colour);
    m_coloured = colour.x != 0.0f || colour.y != 0.0f || colour.z != 0.0f || colour.w != 0.0f;
    if (config.GetType("lineWeight") == LuaConfig::LT_Number)
        config.GetFloat("lineWeight", lineWeight);
    if (config.GetType("surface") == LuaConfig::LT_String)
        config.GetString("surface", m_surfaceName);
    if (config.GetType("texture") == LuaConfig::LT_String)
        config.GetString("texture", m_textureName);
}

int UIGraphicMesh::surfaceIndex(bool coloured, bool textured, const SimpleMesh& mesh)
{
    if (textured)
        return coloured ? 2 : 3;
    if (!coloured)
        return -1;
    return mesh.getNumIndices() == 0 ? 1 : 0;
}

const char* UIGraphicMesh::sharedSurfaceName(int index)
{
    return index >= 0 && index < 4 ? kSharedSurfaces[index] : "";
}

SimpleMesh* UIGraphicMesh::levelMesh(Level& level)
{
    if (level.read || level.path.empty())
        return level.mesh;
    level.read = true;
    std::string path = "data:" + level.path;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    level.mesh = SimpleMesh::loadSimpleMesh(path.c_str());
    if (level.mesh == nullptr) {
        dbWarningfAux(uigraphic::kWarnGraphic, "Interface mesh '%s' cannot be read; its level draws nothing.", path.c_str());
        return nullptr;
    }
    // A textured line mesh needs its texture coordinates, which a plain line array leaves out.
    if (isTextured())
        level.mesh->vertexFormat |= FAT_Uv0;
    level.mesh->optimize();
    return level.mesh;
}

void UIGraphicMesh::render(const matrix4& transform, float detail, float time)
{
    UIGraphic3D::render(transform, detail, time);
    if (!gG3WS.initialised || DebugRender::Registered() == nullptr || m_levels.empty())
        return;
    setLOD(detail);
    SimpleMesh* mesh = levelMesh(m_levels[static_cast<size_t>(m_current)]);
    if (mesh == nullptr)
        return;
    const int index = surfaceIndex(*mesh);
    if (index < 0)
        return;
    Texture* frame = nullptr;
    if (isTextured() && (frame = texture(time)) == nullptr)
        return;
    DebugRender::Mesh3D record;
    record.mesh = mesh;
    record.texture = frame;
    record.transform = transform;
    record.surface = !m_surfaceName.empty() ? SurfaceInstance(m_surface, m_surfaceName.c_str())
                                            : SurfaceInstance(gSharedSurfaces[index], kSharedSurfaces[index]);
    record.tint = colour;
    DebugRender::Draw(record);
}
