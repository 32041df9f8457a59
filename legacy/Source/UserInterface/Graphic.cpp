/*
 * Loads a picture from a file or a Lua table and draws it as a single textured quad cut to a clip
 * rectangle. Loading fetches the texture first, because pixel texture coordinates are converted to
 * fractions with its size. The point and tiling draws both go through the rectangle draw, which
 * fits, aligns, cuts and hands the quad to RenderUIPrim. The pixel coordinate switch is shared by
 * the whole class and read only while a table loads, so it must be set before loading and does not
 * affect graphics already loaded.
 */
#include "Source/UserInterface/Graphic.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

const char* const TexturePoolName = "UI";
bool Graphic::m_usePixelUVCoords = false;

namespace {

// Edges that merely meet count as touching: a rectangle ending at x 10 touches one starting at x
// 10.
bool GraphicTouches(const Rect_i& a, const Rect_i& b)
{
    return a.y + a.height >= b.y && b.y + b.height >= a.y && a.x + a.width >= b.x && b.x + b.width >= a.x;
}

// Up to four numbers of a table key; how many were read.
int ReadFloats(LuaConfig& config, const char* key, float* out, int count)
{
    if (!IsTable(config, key))
        return 0;
    config.PushTable(key);
    int read = 0;
    // Entries are read under the keys "1", "2" and so on, up to the first that fails. A table of
    // two numbers asked for four returns 2, and the caller's test for 4 turns it down.
    for (; read < count; ++read)
        if (!ReadFloat(config, std::to_string(read + 1).c_str(), out[read]))
            break;
    config.PopTable();
    return read;
}

}  // namespace

Graphic::Graphic(Texture* texture, const char* name) : m_name(name != nullptr ? name : "")
{
    if (texture != nullptr)
        m_texture.SetTexture(texture);
}

Graphic::Graphic(LuaConfig& config) { Load(config); }

Graphic::Graphic(const char* file) { Load(file); }

// A field added to the class must be listed here too, or copies will get its default value.
Graphic::Graphic(const Graphic& o)
    : m_position(o.m_position), m_size(o.m_size), m_uL(o.m_uL), m_vT(o.m_vT), m_uR(o.m_uR), m_vB(o.m_vB),
      m_name(o.m_name), m_name2(o.m_name2), m_texture(o.m_texture), m_color(o.m_color),
      m_stretchOnDraw(o.m_stretchOnDraw), m_blackAndWhite(o.m_blackAndWhite)
{
}

bool Graphic::TryLoad(const char* file)
{
    // Interface pictures are drawn at their size: no mip levels (the registry's setting returns).
    TextureRegistry* registry = TextureRegistry::instance();
    const bool mips = registry->mipMapGen();
    registry->enableMipMapGen(false);
    // A null file counts as a failed load, so it also empties the graphic.
    const bool loaded = file != nullptr && m_texture.Load(file, TexturePoolName);
    registry->enableMipMapGen(mips);
    if (loaded)
        return true;
    // What the proxy shows in place of a missing texture is not drawn here: the graphic is empty.
    m_texture.clear();
    return false;
}

void Graphic::Load(const char* file)
{
    if (!TryLoad(file))
        dbFatalfAux("Unable to retrieve UI (animated) texture (%s)", file != nullptr ? file : "(null)");
    m_name.clear();
}

void Graphic::Load(LuaConfig& config)
{
    ReadString(config, "name", m_name, 254);
    std::string file;
    // A table without "texture" keeps the present texture and reports nothing.
    if (ReadString(config, "texture", file, 1023) && !TryLoad(file.c_str()))
        dbFatalfAux("Unable to retrieve UI (animated) texture (%s)", file.c_str());
    float pair[2];
    bool sizeGiven = false;
    if (ReadFloats(config, "size", pair, 2) == 2) {
        m_size = Size{static_cast<int>(pair[0]), static_cast<int>(pair[1])};
        sizeGiven = true;
    }
    if (ReadFloats(config, "position", pair, 2) == 2)
        m_position = Vector_2i{static_cast<int>(pair[0]), static_cast<int>(pair[1])};
    ReadBool(config, "stretchOnDraw", m_stretchOnDraw);

    // Pixel coordinates need the texture's size: without a texture the defaults stay.
    const Texture* texture = m_texture.GetTexture();
    const bool pixels = m_usePixelUVCoords;
    const bool pixelsUsable = texture != nullptr && texture->getWidth() > 0 && texture->getHeight() > 0;
    const float W = pixelsUsable ? static_cast<float>(texture->getWidth()) : 1.0f;
    const float H = pixelsUsable ? static_cast<float>(texture->getHeight()) : 1.0f;
    // Pixel coordinates are multiplied by the proxy's scale before being divided by the size of
    // the texture actually loaded.
    const float s = m_texture.GetScale();
    float uv[4];
    if (ReadFloats(config, "textureUV", uv, 4) == 4 && (!pixels || pixelsUsable)) {
        if (pixels) {
            // Pixels count down from the top while v runs upwards, hence the subtraction from 1.
            // In a 256 x 256 texture at scale 1, {64, 32, 128, 96} gives left 0.25, top 0.875,
            // right 0.5 and bottom 0.625.
            m_uL = std::floor(uv[0] * s) / W;
            m_vT = 1.0f - std::floor(uv[1] * s) / H;
            m_uR = m_uL + std::floor((uv[2] - uv[0]) * s) / W;
            m_vB = m_vT - std::floor((uv[3] - uv[1]) * s) / H;
        } else {
            // Fractions come as left, bottom, right, top, so {0, 0, 1, 1} is the whole picture,
            // the same as the defaults.
            m_uL = uv[0], m_vT = uv[3], m_uR = uv[2], m_vB = uv[1];
        }
    }
    // Moves only the top left corner; the right and bottom edges stay until "textureUV_WH" sets
    // them.
    if (ReadFloats(config, "textureUV_TL", pair, 2) == 2 && (!pixels || pixelsUsable)) {
        if (pixels) {
            m_uL = std::floor(pair[0] * s) / W;
            m_vT = 1.0f - std::floor(pair[1] * s) / H;
        } else {
            m_uL = pair[0], m_vT = pair[1];
        }
    }
    // Measured from the left and top edges, so it has to follow "textureUV_TL".
    if (ReadFloats(config, "textureUV_WH", pair, 2) == 2 && (!pixels || pixelsUsable)) {
        if (pixels) {
            m_uR = m_uL + std::floor(pair[0] * s) / W;
            m_vB = m_vT - std::floor(pair[1] * s) / H;
            // Without a "size" the graphic takes its size from the pixel numbers as written,
            // before scaling.
            if (!sizeGiven)
                m_size = Size{static_cast<int>(pair[0]), static_cast<int>(pair[1])};
        } else {
            m_uR = m_uL + pair[0];
            m_vB = m_vT + pair[1];
        }
    }
    if (config.DoesExist("color"))
        LoadColor(config, "color", m_color);
    // Starts at false and is stored in any case, so loading a table replaces an earlier flag.
    bool blackAndWhite = false;
    ReadBool(config, "blackAndWhite", blackAndWhite);
    m_blackAndWhite = blackAndWhite;
}

// The position goes in here and again in the call: origin x 10 with position x 5 draws at x 20.
void Graphic::Draw(const Vector_2i& origin, const Rect_i& clip)
{
    Draw(Rect_i{origin.x + m_position.x, origin.y + m_position.y, m_size.width, m_size.height}, clip, 0, 0);
}

void Graphic::Draw(const Rect_i& target, const Rect_i& clip, unsigned int hAlign, unsigned int vAlign)
{
    Texture* texture = m_texture.GetTexture();
    if (texture == nullptr)
        return;
    // A zero width or height means that of the target.
    float w = static_cast<float>(m_size.width != 0 ? m_size.width : target.width);
    float h = static_cast<float>(m_size.height != 0 ? m_size.height : target.height);
    if (w == 0.0f || h == 0.0f)
        return;
    if (m_stretchOnDraw) {
        // Fits the larger rectangle of the same aspect ratio that the target can hold. A 100 x 50
        // graphic has ratio 2: in an 80 x 80 target it becomes 80 x 40, in a 200 x 50 target 100 x
        // 50.
        const float r = w / h;
        if (static_cast<float>(target.width) < static_cast<float>(target.height) * r) {
            w = static_cast<float>(target.width);
            h = static_cast<float>(target.width) / r;
        } else {
            w = static_cast<float>(target.height) * r;
            h = static_cast<float>(target.height);
        }
    }
    float x = static_cast<float>(target.x), y = static_cast<float>(target.y);
    // Any code other than 1 and 2 leaves the graphic at the left or top. A height of 40 centred in
    // 80 moves down by 20.
    if (hAlign == 1)
        x += (static_cast<float>(target.width) - w) / 2.0f;
    else if (hAlign == 2)
        x += static_cast<float>(target.width) - w;
    if (vAlign == 1)
        y += (static_cast<float>(target.height) - h) / 2.0f;
    else if (vAlign == 2)
        y += static_cast<float>(target.height) - h;
    x += static_cast<float>(m_position.x);
    y += static_cast<float>(m_position.y);
    // The whole-number rectangle serves only this early test; the quad itself keeps the fractions.
    const Rect_i placed{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h)};
    if (!GraphicTouches(placed, clip))
        return;

    const float clipRight = static_cast<float>(clip.x + clip.width);
    const float clipBottom = static_cast<float>(clip.y + clip.height);
    const float left = std::max(x, static_cast<float>(clip.x));
    const float top = std::max(y, static_cast<float>(clip.y));
    const float right = std::min(x + w, clipRight);
    const float bottom = std::min(y + h, clipBottom);
    // Each texture edge moves by the share of the picture cut off, so the clip crops and does not
    // squeeze. With x 0 and width 100, a clip starting at 25 moves the left edge from 0 to 0.25.
    const float uLeft = m_uL + (left - x) / w * (m_uR - m_uL);
    // With v running upwards, a cut at the top lowers the top coordinate: losing a quarter takes
    // it from 1 to 0.75.
    const float vTop = m_vT - (top - y) / h * (m_vT - m_vB);
    const float uRight = m_uR - (x + w - right) / w * (m_uR - m_uL);
    const float vBottom = m_vB + (y + h - bottom) / h * (m_vT - m_vB);

    UITexturedQuad quad;
    quad.colour = m_color;
    quad.texture = texture;
    // Both tables run clockwise from the top left and must keep the same order.
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const float uvs[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i][0] = corners[i][0], quad.corners[i][1] = corners[i][1];
        quad.uv[i][0] = uvs[i][0], quad.uv[i][1] = uvs[i][1];
    }
    quad.depth = 1.0f;
    quad.blackAndWhite = m_blackAndWhite ? 1 : 0;
    RenderUIPrim::RenderQuad(quad, m_texture.GetScale() != 1.0f);
}

void Graphic::DrawRepeat(const Vector_2i& origin, const Rect_i& area, const Rect_i& clip)
{
    // The size is the divisor below, so an empty size draws no tiles.
    if (m_size.width == 0 || m_size.height == 0)
        return;
    // The loops include the last index, and the 0.01 keeps an exact fit from adding a tile. Width
    // 200 with tiles of 100 gives 1.99, cut to 1, so two columns; width 250 gives three. The last
    // tile may reach past the area, as only the clip cuts it.
    const int columns = static_cast<int>(static_cast<float>(area.width) / static_cast<float>(m_size.width) - 0.01f);
    const int rows = static_cast<int>(static_cast<float>(area.height) / static_cast<float>(m_size.height) - 0.01f);
    for (int c = 0; c <= columns; ++c)
        for (int r = 0; r <= rows; ++r)
            Draw(Rect_i{origin.x + c * m_size.width + m_position.x, origin.y + r * m_size.height + m_position.y,
                        m_size.width, m_size.height},
                 clip, 0, 0);
}

void Graphic::OnUpdate(unsigned int milliseconds)
{
    // Only animated textures need time, which the proxy takes in seconds.
    if (m_texture.GetTextureAnim() != nullptr)
        m_texture.Update(static_cast<float>(milliseconds) / 1000.0f);
}

// Returns the old setting so that a caller can put it back after its own loading.
bool Graphic::SetUsePixelUVCoords(bool on)
{
    const bool previous = m_usePixelUVCoords;
    m_usePixelUVCoords = on;
    return previous;
}

// The order is left, top, right, bottom, the same as in SetUV but not that of a "textureUV" table
// of fractions.
void Graphic::GetUV(float out[4]) const
{
    out[0] = m_uL, out[1] = m_vT, out[2] = m_uR, out[3] = m_vB;
}

void Graphic::SetUV(const float uv[4])
{
    m_uL = uv[0], m_vT = uv[1], m_uR = uv[2], m_vB = uv[3];
}

}  // namespace UI
