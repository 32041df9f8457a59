#include "Source/Engine/UIGraphic.h"

#include <strings.h>

#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxVertex.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Texture.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr uint32_t kWarnGraphic = 0x55494752;  // 'UIGR'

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

UIGraphicRecorder::Draw& Record(const UIGraphic* graphic, float detail, float time, float value, const vector4& colour)
{
    UIGraphicRecorder::Draw d{};
    d.graphic = graphic;
    d.detail = detail;
    d.time = time;
    d.value = value;
    d.colour = colour;
    UIGraphicRecorder::draws().push_back(d);
    return UIGraphicRecorder::draws().back();
}

}  // namespace

UIGraphic::UIGraphic(LuaConfig& config, const char* kind) : m_kind(kind)
{
    if (config.GetType("LODs") == LuaConfig::LT_Table) {
        config.PushTable("LODs");
        config.GetString("2", m_lodName);
        config.PopTable();
    }
}

UIGraphic::~UIGraphic() = default;

UIGraphic2D::UIGraphic2D(LuaConfig& config, const char* kind, const vector4& defaultColour)
    : UIGraphic(config, kind), colour(defaultColour)
{
}

void UIGraphic2D::getScale(vector2& out) const { out = vector2(0.0f, 0.0f); }

void UIGraphic2D::render(const PrimRectangle* rect, float detail, float time)
{
    UIGraphicRecorder::Draw& d = Record(this, detail, time, value, colour);
    d.rect = rect != nullptr ? *rect : PrimRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    d.text = text != nullptr ? text : L"";
}

UIGraphicMesh2D::UIGraphicMesh2D(LuaConfig& config) : UIGraphic2D(config, "mesh2D", vector4(0.0f, 0.0f, 0.0f, 0.0f)) {}

UIGraphicText2D::UIGraphicText2D(LuaConfig& config) : UIGraphic2D(config, "text2D", vector4(1.0f, 1.0f, 1.0f, 1.0f)) {}

UIGraphicTexture2D::UIGraphicTexture2D(LuaConfig& config)
    : UIGraphic2D(config, "texture2D", vector4(1.0f, 1.0f, 1.0f, 1.0f))
{
}

UIGraphic3D::UIGraphic3D(LuaConfig& config, const char* kind) : UIGraphic(config, kind) {}

void UIGraphic3D::render(const matrix4& transform, float detail, float time)
{
    UIGraphicRecorder::Draw& d = Record(this, detail, time, value, colour);
    d.is3D = true;
    d.transform = transform;
}

UIGraphicMesh::UIGraphicMesh(LuaConfig& config, bool) : UIGraphic3D(config, "mesh")
{
    // The meshes are always made drawable when read: their vertex arrays are what draws.
    if (config.GetType("LODs") == LuaConfig::LT_Table) {
        config.PushTable("LODs");
        for (int i = 1;; i += 2) {
            const std::string at = std::to_string(i), next = std::to_string(i + 1);
            float threshold = 0.0f;
            if (config.GetType(at.c_str()) != LuaConfig::LT_Number || !config.GetFloat(at.c_str(), threshold))
                break;
            Level level;
            level.threshold = threshold * threshold;
            if (config.GetType(next.c_str()) == LuaConfig::LT_String)
                config.GetString(next.c_str(), level.path);
            if (strcasecmp(level.path.c_str(), "nothing") == 0)
                level.path.clear();
            m_levels.push_back(level);
        }
        config.PopTable();
        // Ascending thresholds (a stable insertion keeps equal ones in file order).
        for (size_t i = 1; i < m_levels.size(); ++i)
            for (size_t j = i; j > 0 && m_levels[j].threshold < m_levels[j - 1].threshold; --j)
                std::swap(m_levels[j], m_levels[j - 1]);
    }
    if (config.GetType("colour") == LuaConfig::LT_Table) {
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const uint32_t read = config.GetFloatArray("colour", c, 4);
        for (uint32_t i = 0; i < read && i < 4; ++i)
            (&colour.x)[i] = c[i];
    }
    m_coloured = colour.x != 0.0f || colour.y != 0.0f || colour.z != 0.0f || colour.w != 0.0f;
    if (config.GetType("lineWeight") == LuaConfig::LT_Number)
        config.GetFloat("lineWeight", lineWeight);
    if (config.GetType("surface") == LuaConfig::LT_String)
        config.GetString("surface", m_surfaceName);
    if (config.GetType("texture") == LuaConfig::LT_String)
        config.GetString("texture", m_textureName);
}

UIGraphicMesh::~UIGraphicMesh()
{
    for (Level& level : m_levels)
        if (level.mesh != nullptr)
            level.mesh->release();
}

void UIGraphicMesh::setLOD(float detail)
{
    const int count = static_cast<int>(m_levels.size());
    if (count == 0)
        return;
    if (m_current >= count)
        m_current = count - 1;
    while (m_current > 0 && m_levels[static_cast<size_t>(m_current)].threshold > detail)
        --m_current;
    while (m_current + 1 < count && detail > m_levels[static_cast<size_t>(m_current) + 1].threshold)
        ++m_current;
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

Texture* UIGraphicMesh::texture(float time)
{
    if (!isTextured() || m_textureFailed)
        return nullptr;
    if (!m_textureRead) {
        m_textureRead = true;
        // The proxy shows a stand-in for a name that does not load; an item drawn with that
        // would be a lie, so the graphic draws nothing instead.
        if (!m_texture.Load(m_textureName.c_str(), "def")) {
            m_texture.clear();
            m_textureFailed = true;
            dbWarningfAux(kWarnGraphic, "Interface mesh texture '%s' cannot be read; its graphic draws nothing.",
                          m_textureName.c_str());
            return nullptr;
        }
    }
    m_texture.SetTime(time);
    return m_texture.GetTexture();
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
        dbWarningfAux(kWarnGraphic, "Interface mesh '%s' cannot be read; its level draws nothing.", path.c_str());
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

std::vector<UIGraphicRecorder::Draw>& UIGraphicRecorder::draws()
{
    static std::vector<Draw> list;
    return list;
}
