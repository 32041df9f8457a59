/*
 * Builds interface graphics from Lua tables and turns each render call into a draw request. The
 * base renders add an entry to the list shared through UIGraphicRecorder; text and textures do
 * that first and then also pass a record to DebugRender. Graphics with detail levels keep a
 * current level that setLOD moves by thresholds. Meshes, fonts and textures are read on first use
 * and marked as read before the outcome is known, so a mesh or texture that fails is reported once
 * and draws nothing from then on.
 */
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/UIGraphic_device.h"
#include "Source/Engine/UIGraphic_parts.h"
#include "Source/Engine/UIGraphic_vertex.h"

#include <strings.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Texture.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The returned reference points into the shared list and holds until the next entry is added, so
// callers fill in the rest at once. The blend operations are those requested at the time of the
// call.
UIGraphicRecorder::Draw& Record(const UIGraphic* graphic, float detail, float time, float value, const vector4& colour)
{
    UIGraphicRecorder::Draw d{};
    d.graphic = graphic;
    d.detail = detail;
    d.time = time;
    d.value = value;
    d.colour = colour;
    uigraphic::RequestedBlendOps(d.blendOps);
    UIGraphicRecorder::draws().push_back(d);
    return UIGraphicRecorder::draws().back();
}

// Moves `current` only as far as `detail` asks: down while its level's threshold lies above it, then
// up while the next level's threshold lies below it.
template <class Level>
void StepLevel(const std::vector<Level>& levels, int& current, float detail)
{
    const int count = static_cast<int>(levels.size());
    if (count == 0)
        return;
    // Brings an index past the end back to the last level before it is used.
    if (current >= count)
        current = count - 1;
    // Expects thresholds in rising order. With 0, 10 and 20, a detail of 15 leads to level 1 from
    // either side. At exactly 10 neither loop moves between levels 0 and 1, so the current one is
    // kept.
    while (current > 0 && levels[static_cast<size_t>(current)].threshold > detail)
        --current;
    while (current + 1 < count && detail > levels[static_cast<size_t>(current) + 1].threshold)
        ++current;
}

struct FlagName {
    const char* name;
    uint32_t flag;
};
const FlagName kFlagNames[] = {
    {"scaleX", UIGraphic2D::ScaleX},
    {"scaleY", UIGraphic2D::ScaleY},
    {"stretchX", UIGraphic2D::StretchX},
    {"stretchY", UIGraphic2D::StretchY},
    {"fromLeft", UIGraphic2D::FromLeft},
    {"fromRight", UIGraphic2D::FromRight},
    {"fromTop", UIGraphic2D::FromTop},
    {"fromBottom", UIGraphic2D::FromBottom},
    {"justifyRight", UIGraphic2D::JustifyRight},
    {"justifyTop", UIGraphic2D::JustifyTop},
    {"justifyHorizCentre", UIGraphic2D::JustifyHorizCentre},
    {"justifyVertCentre", UIGraphic2D::JustifyVertCentre},
    {"clipTop", UIGraphic2D::ClipTop},
    {"clipBottom", UIGraphic2D::ClipBottom},
    {"clipLeft", UIGraphic2D::ClipLeft},
    {"clipRight", UIGraphic2D::ClipRight},
    // The defaults, accepted by name.
    {"justifyLeft", 0},
    {"justifyBottom", 0},
};

// One frame name for all graphics; text and textures pass it on with each record they draw.
std::string gDebugRenderFrame;

}  // namespace

namespace uigraphic {

bool ReadColour(LuaConfig& config, vector4& colour)
{
    if (config.GetType("colour") != LuaConfig::LT_Table)
        return false;
    // Starts from the colour already set, so a short table changes just its leading components:
    // two numbers, 1 and 0.5, over white give (1, 0.5, 1, 1).
    float c[4] = {colour.x, colour.y, colour.z, colour.w};
    const uint32_t read = config.GetFloatArray("colour", c, 4);
    for (uint32_t i = 0; i < read && i < 4; ++i)
        (&colour.x)[i] = c[i];
    return true;
}

}  // namespace uigraphic

UIGraphic::UIGraphic(LuaConfig& config, const char* kind) : m_kind(kind)
{
    if (config.GetType("LODs") == LuaConfig::LT_Table) {
        // List entries are looked up by their Lua index written as text. The pop must match the
        // push, so that later reads see the graphic's own table again.
        config.PushTable("LODs");
        config.GetString("2", m_lodName);
        config.PopTable();
    }
}

UIGraphic::~UIGraphic() = default;

UIGraphic2D::UIGraphic2D(LuaConfig& config, const char* kind, const vector4& defaultColour)
    : UIGraphic(config, kind), colour(defaultColour)
{
    uigraphic::ReadLevels(config, m_levels);
    uigraphic::ReadColour(config, colour);
    if (config.GetType("lineWeight") == LuaConfig::LT_Number)
        config.GetFloat("lineWeight", lineWeight);
    if (config.GetType("renderFlags") == LuaConfig::LT_Table) {
        config.PushTable("renderFlags");
        // Lua lists count from 1. The first entry that is missing or not a string ends the list,
        // and names after it are not read.
        for (int i = 1;; ++i) {
            const std::string at = std::to_string(i);
            std::string name;
            if (config.GetType(at.c_str()) != LuaConfig::LT_String || !config.GetString(at.c_str(), name))
                break;
            // Case does not matter, and a name not in the table adds no bit and gives no message.
            for (const FlagName& f : kFlagNames)
                if (strcasecmp(name.c_str(), f.name) == 0)
                    m_flags |= f.flag;
        }
        config.PopTable();
        // One component other than 0 is enough, so opaque black counts as a colour. All zeros, the
        // default of a 2D mesh, means no tint.
        if (colour.x != 0.0f || colour.y != 0.0f || colour.z != 0.0f || colour.w != 0.0f)
            m_flags |= Coloured;
    }
}

UIGraphic2D::~UIGraphic2D()
{
    // Levels may have no mesh, either because none was read yet or because the read failed.
    for (Level& level : m_levels)
        if (level.mesh != nullptr)
            level.mesh->release();
}

// Zero stands for no size of its own; the texture graphic overrides this with its pixel size.
void UIGraphic2D::getScale(vector2& out) const { out = vector2(0.0f, 0.0f); }

void UIGraphic2D::setLOD(float detail) { StepLevel(m_levels, m_current, detail); }

void UIGraphic2D::setDebugRenderFrame(const char* name) { gDebugRenderFrame = name != nullptr ? name : ""; }

// The pointer is into the shared string, so it is good only until the next setDebugRenderFrame.
const char* UIGraphic2D::debugRenderFrame() { return gDebugRenderFrame.c_str(); }

// Records the request without drawing. Text and texture graphics call this before their own
// checks, so the list gets an entry even when they then give up.
void UIGraphic2D::render(const PrimRectangle* rect, float detail, float time)
{
    UIGraphicRecorder::Draw& d = Record(this, detail, time, value, colour);
    d.rect = rect != nullptr ? *rect : PrimRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    d.text = text != nullptr ? text : L"";
}

UIGraphicMesh2D::UIGraphicMesh2D(LuaConfig& config) : UIGraphic2D(config, "mesh2D", vector4(0.0f, 0.0f, 0.0f, 0.0f))
{
    if (config.GetType("texture") == LuaConfig::LT_String) {
        m_flags |= Textured;
        std::string name;
        config.GetString("texture", name);
        uigraphic::LayTexture(m_levels, name);
    }
}

// Returns the level's mesh, reading and measuring it on the first call. Later calls return what is
// stored, which is null after a failed read.
SimpleMesh* UIGraphicMesh2D::levelMesh(Level& level)
{
    if (level.read || level.name.empty())
        return level.mesh;
    level.read = true;
    // A level whose mesh came with its list is measured here, on its first draw, like one read now.
    if (level.mesh == nullptr) {
        std::string path = "data:" + level.name;
        // The path is built with backslashes: a level named ui/bar is asked for as data:ui\bar.
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        level.mesh = SimpleMesh::loadSimpleMesh(path.c_str());
        if (level.mesh == nullptr) {
            dbWarningfAux(uigraphic::kWarnGraphic, "Interface 2D mesh '%s' cannot be read; its level draws nothing.",
                          path.c_str());
            return nullptr;
        }
    }
    // The extent is worked out just for the flags that make place use it; for other graphics the
    // level's sizes are left as they were.
    if (m_flags & (StretchX | StretchY | JustifyRight | JustifyTop)) {
        const FatVertex* v = level.mesh->getFatVertices();
        const int count = level.mesh->getNumFatVertices();
        if (count > 0) {
            // The bounds start from the first vertex, not from 0, so a mesh lying wholly off the
            // origin is measured rightly. The mesh's z serves as the screen's y.
            float minX = uigraphic::VertexX(v[0]), maxX = minX, minZ = uigraphic::VertexZ(v[0]), maxZ = minZ;
            for (int i = 1; i < count; ++i) {
                minX = std::min(minX, uigraphic::VertexX(v[i])), maxX = std::max(maxX, uigraphic::VertexX(v[i]));
                minZ = std::min(minZ, uigraphic::VertexZ(v[i])), maxZ = std::max(maxZ, uigraphic::VertexZ(v[i]));
            }
            level.width = maxX - minX;
            level.height = maxZ - minZ;
            // The reference is the line where stretching opens the mesh. For x from 0 to 200 it
            // lies at 2 with FromLeft, at 198 with FromRight and at 100 with neither. The
            // hundredth keeps it just inside the edge, so the edge vertices themselves fall on the
            // near side.
            level.referenceX = (m_flags & FromLeft)    ? minX + 0.01f * level.width
                               : (m_flags & FromRight) ? maxX - 0.01f * level.width
                                                       : (minX + maxX) * 0.5f;
            level.referenceY = (m_flags & FromTop)      ? minZ + 0.01f * level.height
                               : (m_flags & FromBottom) ? maxZ - 0.01f * level.height
                                                        : (minZ + maxZ) * 0.5f;
        }
    }
    return level.mesh;
}

// Writes an x and y pair for each vertex, so xy must have room for twice count floats. Level must
// have been measured by levelMesh when a stretch or justify flag is set. Each axis is scaled or
// stretched, then shifted to the rectangle, then clipped.
void UIGraphicMesh2D::place(const FatVertex* vertices, int count, const Level& level, const PrimRectangle& rect,
                            uint32_t flags, float value, float* xy)
{
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const float sx = (flags & ScaleX) ? w : 1.0f;
    const float sy = (flags & ScaleY) ? h : 1.0f;
    // Stretching moves the far side and leaves the vertices' own sizes alone. A mesh 40 wide in a
    // rectangle of 100 gets 60, so its right edge at 40 lands on 100. In a rectangle of 30 the
    // extra is held at 0 and the mesh keeps its 40.
    const float ex = (flags & StretchX) ? std::max(0.0f, w - level.width) : 0.0f;
    const float ey = (flags & StretchY) ? std::max(0.0f, h - level.height) : 0.0f;
    // The shift to the right is the spare width, which a stretched mesh has already taken up in
    // ex.
    const float x0 = (flags & JustifyRight) && !(flags & StretchX) ? x + w - level.width : x;
    const float y0 = (flags & JustifyTop) ? y + h - level.height : y;
    // There is one clip line, from the first of these flags that is set, with value as the share
    // that stays. For y 100, height 50 and value 0.4, ClipTop puts it at 120 and ClipBottom at
    // 130.
    float clip = 0.0f;
    if (flags & ClipTop)
        clip = y + h * value;
    else if (flags & ClipBottom)
        clip = y + h - h * value;
    else if (flags & ClipLeft)
        clip = x + w - w * value;
    else if (flags & ClipRight)
        clip = x + w * value;
    for (int i = 0; i < count; ++i) {
        const float vx = uigraphic::VertexX(vertices[i]), vz = uigraphic::VertexZ(vertices[i]);
        float px = ((flags & StretchX) ? (vx > level.referenceX ? vx + ex : vx) : vx * sx) + x0;
        float py = ((flags & StretchY) ? (vz > level.referenceY ? vz + ey : vz) : vz * sy) + y0;
        // Clipping pulls vertices back to the line and drops none, so the count and order stay as
        // the mesh has them.
        if (flags & ClipLeft)
            px = std::max(px, clip);
        if (flags & ClipRight)
            px = std::min(px, clip);
        if (flags & ClipTop)
            py = std::min(py, clip);
        if (flags & ClipBottom)
            py = std::max(py, clip);
        xy[2 * i] = px;
        xy[2 * i + 1] = py;
    }
}

UIGraphicText2D::UIGraphicText2D(LuaConfig& config) : UIGraphic2D(config, "text2D", vector4(1.0f, 1.0f, 1.0f, 1.0f))
{
    // A number: true when not 0.
    if (config.GetType("dropshadow") == LuaConfig::LT_Number)
        config.GetBool("dropshadow", dropshadow);
}

void UIGraphicText2D::render(const PrimRectangle* rect, float detail, float time)
{
    UIGraphic2D::render(rect, detail, time);
    // Empty text or a missing rectangle draws nothing, and the level list must hold an entry
    // before it is indexed below.
    if (rect == nullptr || text == nullptr || text[0] == L'\0' || m_levels.empty())
        return;
    setLOD(detail);
    Level& level = m_levels[static_cast<size_t>(m_current)];
    if (level.name.empty())
        return;
    // The font's pages are textures: read on the first draw with a device. A name the font map
    // does not know draws in the default font (the font system says so).
    if (!level.read && uigraphic::DeviceReady()) {
        level.read = true;
        FontSystem::instance()->loadBitmapFont(level.name);
    }
    DebugRender::WText2D record;
    record.x = rect->x;
    record.y = rect->y;
    // As much as the record holds (each edition's record has its own length).
    constexpr size_t kLast = std::size(record.text) - 1;
    // wcsncpy adds no terminator when the text fills the space, so the last character is set by
    // hand; longer text is cut off there.
    std::wcsncpy(record.text, text, kLast);
    record.text[kLast] = L'\0';
    record.colour = colour;
    // Right wins when both justify flags are set, and neither means left.
    record.justification = (m_flags & JustifyRight) ? FontSystem::Right
                           : (m_flags & JustifyHorizCentre) ? FontSystem::Centre
                                                            : FontSystem::Left;
    record.font = level.name.c_str();
    record.dropShadow = dropshadow;
    if (dropshadow) {
        // The shadow lies one pixel to the right and one down, y growing upwards here. The offsets
        // are filled in only when the shadow is on.
        record.shadowDx = gameRendererGetPixelWidth();
        record.shadowDy = -gameRendererGetPixelHeight();
    }
    DebugRender::Draw(record, debugRenderFrame());
}

UIGraphicTexture2D::UIGraphicTexture2D(LuaConfig& config)
    : UIGraphic2D(config, "texture2D", vector4(1.0f, 1.0f, 1.0f, 1.0f))
{
    // A texture is tinted only by a colour of its own; white is its default, not a tint.
    m_flags &= ~static_cast<uint32_t>(Coloured);
    if (config.GetType("colour") == LuaConfig::LT_Table)
        m_flags |= Coloured;
    // Both lists run parallel to the levels and share their index, so they take the same length
    // here, before any lookup.
    m_textures.assign(m_levels.size(), nullptr);
    m_textureRead.assign(m_levels.size(), false);
}

UIGraphicTexture2D::~UIGraphicTexture2D()
{
    // The graphic owns its proxies; levels that were not read or failed hold null, which delete
    // accepts.
    for (TextureProxy* proxy : m_textures)
        delete proxy;
}

// Gives the proxy for a level, or null for an index out of range, an empty name or a failed read.
// Without a device nothing is marked as read, so a later call can still load it.
TextureProxy* UIGraphicTexture2D::levelTexture(size_t index)
{
    if (index >= m_levels.size() || m_levels[index].name.empty())
        return nullptr;
    if (!m_textureRead[index] && uigraphic::DeviceReady()) {
        m_textureRead[index] = true;
        auto* proxy = new TextureProxy;
        // The proxy shows a stand-in for a name that does not load; the level draws nothing instead.
        if (proxy->Load(m_levels[index].name.c_str(), "def")) {
            m_textures[index] = proxy;
        } else {
            delete proxy;
            dbWarningfAux(uigraphic::kWarnGraphic, "Interface texture '%s' cannot be read; its level draws nothing.",
                          m_levels[index].name.c_str());
        }
    }
    return m_textures[index];
}

// The size comes from the first level, whichever level is being drawn, so it does not change with
// the detail. It stays zero until that level has been read.
void UIGraphicTexture2D::getScale(vector2& out) const
{
    out = vector2(0.0f, 0.0f);
    const Texture* texture = !m_textures.empty() && m_textures[0] != nullptr ? m_textures[0]->GetTexture() : nullptr;
    if (texture != nullptr)
        out = vector2(static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
}

void UIGraphicTexture2D::render(const PrimRectangle* rect, float detail, float time)
{
    UIGraphic2D::render(rect, detail, time);
    if (rect == nullptr || DebugRender::Registered() == nullptr || m_levels.empty())
        return;
    setLOD(detail);
    // The first level is read first: the placement asks its size before any draw.
    levelTexture(0);
    TextureProxy* proxy = levelTexture(static_cast<size_t>(m_current));
    if (proxy == nullptr)
        return;
    proxy->SetTime(time);
    Texture* texture = proxy->GetTexture();
    if (texture == nullptr)
        return;
    DebugRender::Texture2D record;
    record.x0 = rect->x, record.x1 = rect->x + rect->width;
    record.y0 = rect->y, record.y1 = rect->y + rect->height;
    // Swapping the corners covers the same area with the image reversed: x 10 and width 30 give
    // corners 40 and 10 in place of 10 and 40.
    if (m_flags & JustifyRight)
        std::swap(record.x0, record.x1);
    if (m_flags & JustifyTop)
        std::swap(record.y0, record.y1);
    record.texture = texture;
    record.colour = (m_flags & Coloured) ? colour : vector4(1.0f, 1.0f, 1.0f, 1.0f);
    DebugRender::Draw(record, debugRenderFrame());
}

UIGraphic3D::UIGraphic3D(LuaConfig& config, const char* kind) : UIGraphic(config, kind) {}

// Adds the request to the list and marks it as 3D, so that readers know to use the transform and
// not a rectangle.
void UIGraphic3D::render(const matrix4& transform, float detail, float time)
{
    UIGraphicRecorder::Draw& d = Record(this, detail, time, value, colour);
    d.is3D = true;
    d.transform = transform;
}

UIGraphicMesh::~UIGraphicMesh()
{
    for (Level& level : m_levels)
        if (level.mesh != nullptr)
            level.mesh->release();
}

void UIGraphicMesh::setLOD(float detail) { StepLevel(m_levels, m_current, detail); }

// Null means no texture, whether the graphic has none or its read failed. The read happens on the
// first call and its result is remembered, so a bad name is neither loaded nor reported again.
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
            dbWarningfAux(uigraphic::kWarnGraphic, "Interface mesh texture '%s' cannot be read; its graphic draws nothing.",
                          m_textureName.c_str());
            return nullptr;
        }
    }
    m_texture.SetTime(time);
    return m_texture.GetTexture();
}

// The list is made on the first call, so it is ready however early a graphic records. All graphics
// share it, and adding an entry may move the ones before.
std::vector<UIGraphicRecorder::Draw>& UIGraphicRecorder::draws()
{
    static std::vector<Draw> list;
    return list;
}
