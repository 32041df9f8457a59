/*
 * Loads a picture from a description or a texture name and draws it as a plain quad or as a patch
 * of fixed and stretching bands. The description's keys are read in a set order, because later
 * ones build on the UVs, position and size that earlier ones left. The patch arithmetic turns a
 * drawn size into its content area and back, with the same scale rule that drawing uses. Each
 * graphic owns its surface instance and its property values, so copying duplicates them and
 * releasing frees them.
 */
#include "Source/UserInterface/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// One switch for all graphics, consulted while a description is read. Changing it affects later
// loads, not graphics already loaded.
bool Graphic::m_usePixelUVCoords = false;

namespace {

constexpr const char* kPool = "UI";

// Up to `max` numbers of the table `key` ({1, 2, ...}), stopping at the first that is missing or
// not a number; how many were read.
int ReadNumbers(LuaConfig& config, const char* key, float* out, int max)
{
    // Without the table `out` is left untouched. After a short table the numbers read so far stay
    // in `out`, so callers compare the count before using any.
    if (!IsTable(config, key))
        return 0;
    config.PushTable(key);
    int n = 0;
    for (; n < max; ++n) {
        const std::string index = std::to_string(n + 1);
        if (!ReadFloat(config, index.c_str(), out[n]))
            break;
    }
    config.PopTable();
    return n;
}

// The numbers are read as floats and cut toward zero, so 2.9 becomes 2. At most 8 are read,
// whatever `max` says.
int ReadInts(LuaConfig& config, const char* key, int* out, int max)
{
    float values[8] = {};
    const int n = ReadNumbers(config, key, values, std::min(max, 8));
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<int>(values[i]);
    return n;
}

// Where a texel position lies on an axis: the fixed and stretch texels before it.
void Locate(const UIPatchAxis& axis, int point, int& fixed, int& stretch)
{
    // The totals are the answer for a point past the last boundary, or for an axis without bands.
    fixed = axis.fixedTotal, stretch = axis.stretchTotal;
    const int count = std::min(axis.count, UIPatchAxis::kMaxBoundaries);
    // With bands 10 fixed, 20 stretch, 10 fixed, point 15 passes the first band, which ends at 10,
    // and falls in the second: 10 fixed and 5 stretch texels lie before it. A point on a boundary
    // is settled by the earlier band, with the same result.
    for (int i = 0; i + 1 < count; ++i) {
        const int start = axis.fixed[i] + axis.stretch[i];
        const int end = axis.fixed[i + 1] + axis.stretch[i + 1];
        if (point > end)
            continue;
        const bool fixedBand = axis.fixed[i + 1] > axis.fixed[i];
        fixed = axis.fixed[i] + (fixedBand ? point - start : 0);
        stretch = axis.stretch[i] + (fixedBand ? 0 : point - start);
        return;
    }
}

// Pixels per fixed and per stretch texel for a length over F fixed pixels and S stretch texels.
void PixelsPerTexel(float length, int scale, int fixedTexels, int stretchTexels, float& perFixed, float& perStretch)
{
    const float F = static_cast<float>(scale) * static_cast<float>(fixedTexels);
    const float S = static_cast<float>(stretchTexels);
    // With enough room, fixed texels get exactly `scale` pixels and the stretch texels share the
    // rest: length 130, scale 2, 20 fixed and 30 stretch give F 40, S 30 and (130 - 40) / 30 = 3
    // pixels per stretch texel.
    if (length >= F + S) {
        perFixed = static_cast<float>(scale);
        perStretch = S > 0.0f ? (length - F) / S : static_cast<float>(scale);
    } else {
        // Too short for that, everything shrinks alike: length 35 against F + S = 70 gives a ratio
        // of 0.5, so 1 pixel per fixed texel and 0.5 per stretch texel.
        const float ratio = F + S > 0.0f ? length / (F + S) : 0.0f;
        perFixed = static_cast<float>(scale) * ratio;
        perStretch = ratio;
    }
}

// Interface pictures take no part in texture detail changes: they load at detail scale -1, and
// the loader's usual scale 1 is back afterwards.
class UIDetailScale {
public:
    // The destructor sets 1 and not the value found before, so these guards must not be nested.
    UIDetailScale() { imageSetDetailScale(-1); }
    ~UIDetailScale() { imageSetDetailScale(1); }
    UIDetailScale(const UIDetailScale&) = delete;
    UIDetailScale& operator=(const UIDetailScale&) = delete;
};

// The identifier is made once, on the first call, but the texture is looked up each time, so no
// handle is kept here.
dynHandle DefaultWhite()
{
    static const uint32_t ident = GFX_identGenStr("default_white", false);
    return GFX_textureGetNamed(ident);
}

}  // namespace

// ---- Patch axes and pads ----

void HELP_LoadPatchAxis(UIPatchAxis& axis, const int* values, int count)
{
    // A positive value is a fixed band, a negative one a stretch band, and zero ends the list.
    // Values 8, -16, 8 give the running totals fixed 0, 8, 8, 16 and stretch 0, 0, 16, 16, four
    // boundaries, and the fractions 0, 0.25, 0.75, 1.
    axis = UIPatchAxis{};
    int bands = 0;
    // There is one boundary more than there are bands, hence the limit one below kMaxBoundaries;
    // further values are ignored.
    for (int i = 0; i < count && bands < UIPatchAxis::kMaxBoundaries - 1; ++i) {
        const int v = values[i];
        if (v == 0)
            break;
        if (v > 0)
            axis.fixedTotal += v;
        else
            axis.stretchTotal += -v;
        ++bands;
        axis.fixed[bands] = axis.fixedTotal;
        axis.stretch[bands] = axis.stretchTotal;
    }
    // An axis without bands has count 0, not 1, so a count of 2 or more means there is at least
    // one band.
    axis.count = bands > 0 ? bands + 1 : 0;
    const int total = axis.fixedTotal + axis.stretchTotal;
    for (int i = 0; i < axis.count; ++i)
        axis.fraction[i] = total > 0 ? static_cast<float>(axis.fixed[i] + axis.stretch[i]) / static_cast<float>(total) : 0.0f;
}

// Needs the axis loaded first, as it measures against the bands. The pad is reset at once, so each
// early return leaves it without padding.
void HELP_LoadPatchPadding(const UIPatchAxis& axis, UIPadAxis& pad, const int* values)
{
    pad = UIPadAxis{};
    if (axis.count < 2)
        return;
    const int T = axis.fixedTotal + axis.stretchTotal;
    // A negative start, and an end of zero or less, count from the far edge. On 8, -16, 8 with a
    // total of 32, the values 8, -8 become 8 to 24: 8 fixed texels before, 16 stretch texels
    // inside and 8 fixed after.
    int start = values[0], end = values[1];
    if (start < 0)
        start += T;
    if (end < 1)
        end += T;
    // The end is clamped against the start already clamped, so the inside part cannot be negative.
    start = std::clamp(start, 0, T);
    end = std::clamp(end, start, T);
    // A content area covering the whole axis is the same as no padding.
    if (start == 0 && end == T)
        return;
    int f0 = 0, s0 = 0, f1 = 0, s1 = 0;
    Locate(axis, start, f0, s0);
    Locate(axis, end, f1, s1);
    pad.fixedBefore = f0, pad.fixedInside = f1 - f0, pad.fixedAfter = axis.fixedTotal - f1;
    pad.stretchBefore = s0, pad.stretchInside = s1 - s0, pad.stretchAfter = axis.stretchTotal - s1;
}

// ---- Scope guards ----

NoMipMapInScope::NoMipMapInScope()
{
    if (TextureRegistry* registry = TextureRegistry::instance())
        registry->enableMipMapGen(false);
}

// Switches generation on whatever it was before, so the end of a nested guard also ends the effect
// of the outer one.
NoMipMapInScope::~NoMipMapInScope()
{
    if (TextureRegistry* registry = TextureRegistry::instance())
        registry->enableMipMapGen(true);
}

namedDataSetCleaner::~namedDataSetCleaner() { GFX_namedDataSetFree(&m_set, true); }

// ---- Construction ----

Graphic::Graphic(LuaConfig& config) { Load(config); }

Graphic::Graphic(const char* textureName) { Load(textureName); }

// Wraps a texture that already exists. The null check matters because a std::string cannot be
// built from a null pointer.
Graphic::Graphic(Texture* texture, const char* name) : m_name(name != nullptr ? name : "")
{
    m_texture.SetTexture(texture);
}

Graphic::Graphic(const Graphic& o)
    : m_visible(o.m_visible), m_position(o.m_position), m_size(o.m_size), m_scale(o.m_scale), m_name(o.m_name),
      m_texture(o.m_texture), m_fill(o.m_fill), m_colour(o.m_colour), m_stretchOnDraw(o.m_stretchOnDraw),
      m_patchX(o.m_patchX), m_patchY(o.m_patchY), m_padX(o.m_padX), m_padY(o.m_padY), m_patchScale(o.m_patchScale),
      m_patchResScale(o.m_patchResScale), m_patchMaxScale(o.m_patchMaxScale), m_patchAutoScale(o.m_patchAutoScale)
{
    std::copy(o.m_uv, o.m_uv + 4, m_uv);
    std::copy(o.m_fillRect, o.m_fillRect + 4, m_fillRect);
    std::copy(o.m_fillOffset, o.m_fillOffset + 2, m_fillOffset);
    std::copy(o.m_fillScale, o.m_fillScale + 2, m_fillScale);
    // A second instance of the same surface resource is created. Sharing the handle would make
    // both graphics destroy one instance. The properties are cloned for the same reason.
    if (o.m_surface.isValid())
        m_surface = GFX_surfInstanceCreate(GFX_surfInstanceGetRes(o.m_surface));
    if (!o.m_properties.empty())
        GFX_namedDataSetClone(&m_properties, &o.m_properties, true);
}

Graphic::~Graphic() { Release(); }

void Graphic::Release()
{
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    GFX_namedDataSetFree(&m_properties, true);
    m_texture.clear();
    m_fill.clear();
}

// Returns the earlier setting so that a caller can switch it for one load and put it back.
bool Graphic::SetUsePixelUVCoords(bool on)
{
    const bool previous = m_usePixelUVCoords;
    m_usePixelUVCoords = on;
    return previous;
}

// Both results are above zero on return, which the pixel UV divisions rely on. If even the failure
// texture is of no use, 8 by 8 remains.
void Graphic::DivisorSize(const Texture* texture, int& width, int& height)
{
    width = texture != nullptr ? texture->getWidth() : 0;
    height = texture != nullptr ? texture->getHeight() : 0;
    if (width > 0 && height > 0)
        return;
    // A texture that did not load has no size: the failure texture's stands in for it.
    width = height = 8;
    if (Texture* fail = TextureRegistry::instance()->createDefaultNamed("default_fail", kPool)) {
        if (fail->getWidth() > 0 && fail->getHeight() > 0)
            width = fail->getWidth(), height = fail->getHeight();
        fail->release();
    }
}

// Takes left, top, right and bottom in pixels with y downward. On a 64 by 64 texture at scale 1,
// 16, 16, 48, 32 gives 0.25, 0.75, 0.75, 0.5. The extent is rounded down separately from the
// position, so equal sizes give equal UV extents wherever they lie.
void Graphic::PixelUV(const float* p, int w, int h, float s, float* out)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    out[0] = std::floor(p[0] * s) / W;
    out[1] = 1.0f - std::floor(p[1] * s) / H;
    out[2] = out[0] + std::floor((p[2] - p[0]) * s) / W;
    out[3] = out[1] - std::floor((p[3] - p[1]) * s) / H;
}

void Graphic::Load(const char* textureName)
{
    NoMipMapInScope noMips;
    m_name.clear();
    bool loaded = false;
    {
        // The inner block ends the detail scale right after the load, before a failure is
        // reported.
        const UIDetailScale detail;
        loaded = m_texture.Load(textureName, kPool);
    }
    if (!loaded)
        dbFatalfAux("Unable to retrieve UI (animated) texture (%s)", textureName != nullptr ? textureName : "");
}

// A texture that does not load shows only in the return value, where Load raises a fatal message.
// The name is cleared either way.
bool Graphic::TryLoad(const char* textureName)
{
    NoMipMapInScope noMips;
    m_name.clear();
    return m_texture.Load(textureName, kPool);
}

// A key that is missing, or a table with too few numbers, leaves its member as it was. A texture
// that does not load is traced and the reading goes on.
void Graphic::Load(LuaConfig& config)
{
    NoMipMapInScope noMips;
    std::string text;
    if (ReadString(config, "name", text, 254))
        m_name = text;
    if (ReadString(config, "texture", text, 1024)) {
        bool loaded = false;
        {
            const UIDetailScale detail;
            loaded = m_texture.Load(text.c_str(), kPool);
        }
        if (!loaded)
            dbTracefAux("Unable to retrieve UI (animated) texture (%s)", text.c_str());
    }
    if (ReadString(config, "fill", text, 1024) && !m_fill.Load(text.c_str(), kPool))
        dbTracefAux("Unable to retrieve UI (fill) texture (%s)", text.c_str());

    // One buffer serves all the tables below. A short table leaves older numbers behind in it,
    // which is why each use demands the full count.
    float v[8] = {};
    bool sizeGiven = false;
    if (ReadNumbers(config, "size", v, 2) == 2)
        m_size = Vector_2i{static_cast<int>(v[0]), static_cast<int>(v[1])}, sizeGiven = true;
    if (ReadNumbers(config, "position", v, 2) == 2)
        m_position = Vector_2i{static_cast<int>(v[0]), static_cast<int>(v[1])};
    ReadBool(config, "stretchOnDraw", m_stretchOnDraw);

    // Each v is turned into 1 - v and the two change places: 0, 0.25, 0.5, 1 is stored as 0, 0,
    // 0.5, 0.75. Draw gives the first pair to the top left corner and the second to the bottom
    // right.
    if (ReadNumbers(config, "uvRect", v, 4) == 4)
        m_uv[0] = v[0], m_uv[1] = 1.0f - v[3], m_uv[2] = v[2], m_uv[3] = 1.0f - v[1];
    if (ReadNumbers(config, "uvFill", v, 4) == 4)
        m_fillRect[0] = v[0], m_fillRect[1] = 1.0f - v[3], m_fillRect[2] = v[2], m_fillRect[3] = 1.0f - v[1];
    if (ReadNumbers(config, "offsetFill", v, 2) == 2)
        m_fillOffset[0] = v[0], m_fillOffset[1] = -v[1];
    if (ReadNumbers(config, "scaleFill", v, 2) == 2)
        m_fillScale[0] = v[0], m_fillScale[1] = v[1];

    int W = 0, H = 0;
    // Comes after the texture is loaded, since its size and scale turn pixel coordinates into UVs.
    // A scale of zero or less counts as 1.
    DivisorSize(m_texture.GetTexture(), W, H);
    const float s = m_texture.GetScale() > 0.0f ? m_texture.GetScale() : 1.0f;
    // Without pixel coordinates only the two v values change places: 0, 0, 1, 1 is stored as 0, 1,
    // 1, 0.
    if (ReadNumbers(config, "textureUV", v, 4) == 4) {
        if (m_usePixelUVCoords)
            PixelUV(v, W, H, s, m_uv);
        else
            m_uv[0] = v[0], m_uv[1] = v[3], m_uv[2] = v[2], m_uv[3] = v[1];
    }
    if (ReadNumbers(config, "textureUV_TL", v, 2) == 2) {
        if (m_usePixelUVCoords)
            m_uv[0] = std::floor(v[0] * s) / W, m_uv[1] = 1.0f - std::floor(v[1] * s) / H;
        else
            m_uv[0] = v[0], m_uv[1] = v[1];
    }
    // Must follow "textureUV_TL", as the extent is added to the corner that one set. In pixels v
    // falls as the height grows: corner 16, 16 and extent 32, 16 on 64 by 64 give 0.25, 0.75,
    // 0.75, 0.5. The extent also becomes the size, unless "size" was given.
    if (ReadNumbers(config, "textureUV_WH", v, 2) == 2) {
        if (m_usePixelUVCoords) {
            m_uv[2] = m_uv[0] + std::floor(v[0] * s) / W;
            m_uv[3] = m_uv[1] - std::floor(v[1] * s) / H;
            if (!sizeGiven)
                m_size = Vector_2i{static_cast<int>(v[0]), static_cast<int>(v[1])};
        } else {
            m_uv[2] = m_uv[0] + v[0];
            m_uv[3] = m_uv[1] + v[1];
        }
    }
    Texture* loaded = m_texture.GetTexture();
    if (loaded != nullptr && loaded->getWidth() > 0 && loaded->getHeight() > 0 && ReadNumbers(config, "iconRect", v, 6) == 6) {
        const float tw = static_cast<float>(loaded->getWidth()), th = static_cast<float>(loaded->getHeight());
        m_uv[0] = v[0] / tw, m_uv[1] = 1.0f - v[1] / th, m_uv[2] = v[2] / tw, m_uv[3] = 1.0f - v[3] / th;
        m_position = Vector_2i{static_cast<int>(v[0] - v[4]), static_cast<int>(v[1] - v[5])};
        m_size = Vector_2i{static_cast<int>(v[2] - v[0]), static_cast<int>(v[3] - v[1])};
    }
    float iconScale = 1.0f;
    // Scales whatever position and size the keys above left, cutting fractions off.
    if (ReadFloat(config, "iconScale", iconScale)) {
        m_position = Vector_2i{static_cast<int>(static_cast<float>(m_position.x) * iconScale),
                               static_cast<int>(static_cast<float>(m_position.y) * iconScale)};
        m_size = Vector_2i{static_cast<int>(static_cast<float>(m_size.x) * iconScale),
                           static_cast<int>(static_cast<float>(m_size.y) * iconScale)};
    }
    // Added after the scaling, so the offset itself is not scaled.
    if (ReadNumbers(config, "offset", v, 2) == 2)
        m_position.x += static_cast<int>(v[0]), m_position.y += static_cast<int>(v[1]);
    if (config.DoesExist("color"))
        LoadColor(config, "color", m_colour);

    int bands[8] = {};
    bool patched = false;
    // Bands come before the padding, which is measured against them.
    if (int n = ReadInts(config, "patch_X", bands, 8); n > 0)
        HELP_LoadPatchAxis(m_patchX, bands, n), patched = true;
    if (int n = ReadInts(config, "patch_Y", bands, 8); n > 0)
        HELP_LoadPatchAxis(m_patchY, bands, n), patched = true;
    int pad[2] = {};
    if (ReadInts(config, "patch_PadX", pad, 2) == 2)
        HELP_LoadPatchPadding(m_patchX, m_padX, pad);
    if (ReadInts(config, "patch_PadY", pad, 2) == 2)
        HELP_LoadPatchPadding(m_patchY, m_padY, pad);
    ReadInt(config, "patch_Scale", m_patchScale);
    ReadInt(config, "patch_MaxScale", m_patchMaxScale);
    ReadInt(config, "patch_ResScale", m_patchResScale);
    ReadBool(config, "patch_AutoScale", m_patchAutoScale);
    if (patched) {
        // Bands drawn at an angle keep their edges crisp.
        if (Texture* t = m_texture.GetTexture())
            t->setAnisotropy(16);
        if (Texture* t = m_fill.GetTexture())
            t->setAnisotropy(16);
    }
    ReadBool(config, "visible", m_visible);

    if (IsTable(config, "Surface")) {
        config.PushTable("Surface");
        std::string surface;
        if (ReadString(config, "surface", surface, 254)) {
            // A graphic may already hold a surface, and overwriting its handle would leave that
            // instance undestroyed.
            if (m_surface.isValid())
                GFX_surfInstanceDestroy(&m_surface);
            m_surface = GFX_surfInstanceCreate(GFX_surfLoad(surface.c_str(), false));
        }
        static const char* const kKeys[8][2] = {{"float4", "vec4"}, {"float3", "vec3"}, {"float2", "vec2"},
                                                {"float1", "vec1"}, {"int4", nullptr},  {"int3", nullptr},
                                                {"int2", nullptr},  {"int1", nullptr}};
        // Entries are numbered from 1, and the first number missing ends the list.
        for (int n = 1;; ++n) {
            const std::string entry = std::to_string(n);
            if (!IsTable(config, entry.c_str()))
                break;
            config.PushTable(entry.c_str());
            std::string prop;
            if (ReadString(config, "prop", prop, 254)) {
                // Tried from four components down to one, floats before integers, so k 0 to 3
                // means 4, 3, 2, 1 floats and k 4 to 7 the same in integers. The first key with
                // enough numbers wins, and an entry gives at most one property.
                for (int k = 0; k < 8; ++k) {
                    const int components = 4 - (k % 4);
                    const char* key = kKeys[k][0];
                    float values[4] = {};
                    int got = ReadNumbers(config, key, values, components);
                    if (got < components && kKeys[k][1] != nullptr) {
                        key = kKeys[k][1];
                        got = ReadNumbers(config, key, values, components);
                    }
                    if (got < components)
                        continue;
                    auto* value = new namedData;
                    value->identifier = GFX_identGenStr(prop.c_str(), false);
                    value->type = k < 4 ? DT_Float : DT_Int;
                    value->size = components * 4;
                    value->index = 1;
                    // Each component takes 4 bytes. Integers also arrive as floats and are
                    // converted before their bytes are stored.
                    auto* bytes = new uint8_t[static_cast<size_t>(value->size)];
                    for (int c = 0; c < components; ++c) {
                        if (value->type == DT_Float)
                            std::memcpy(bytes + 4 * c, &values[c], 4);
                        else {
                            const int32_t i = static_cast<int32_t>(values[c]);
                            std::memcpy(bytes + 4 * c, &i, 4);
                        }
                    }
                    value->data = bytes;
                    m_properties.push_back(value);
                    break;
                }
            }
            // Runs for each entry that was pushed, including one without "prop" or usable numbers,
            // so the table stack stays balanced.
            config.PopTable();
        }
        GFX_namedDataSetSort(&m_properties);
        config.PopTable();
    }
}

// ---- Updates ----

void Graphic::OnUpdate(unsigned int milliseconds) { OnUpdate(static_cast<float>(milliseconds) / 1000.0f); }

void Graphic::OnUpdate(float seconds)
{
    // Time is passed on just to textures that have an animation.
    if (m_texture.GetTextureAnim() != nullptr)
        m_texture.Update(seconds);
    if (m_fill.GetTextureAnim() != nullptr)
        m_fill.Update(seconds);
}

void Graphic::ResetAnim()
{
    m_texture.TexAnimReset();
    m_fill.TexAnimReset();
}

void Graphic::GetUV(float out[4]) const { std::copy(m_uv, m_uv + 4, out); }

void Graphic::SetUV(const float uv[4]) { std::copy(uv, uv + 4, m_uv); }

void Graphic::SetCustomProps(const std::vector<namedData*>* values)
{
    GFX_namedDataSetApply(&m_properties, values, false);
}

// ---- Patch arithmetic ----

int Graphic::CalcPatchScale(int width, int height) const
{
    // The steps below can only raise this scale; the maximum comes last and overrules them all.
    int s = static_cast<int>(static_cast<float>(m_patchScale) * m_scale);
    if (m_patchResScale > 0) {
        int W = 0, H = 0;
        NewUIScreenManager::i()->GetWindowSize(W, H);
        // The window's shorter side sets a lower bound: 1080 with m_patchResScale 540 gives at
        // least 2.
        s = std::max(s, std::min(W, H) / m_patchResScale);
    }
    if (m_patchAutoScale) {
        const int tx = m_patchX.fixedTotal + m_patchX.stretchTotal, ty = m_patchY.fixedTotal + m_patchY.stretchTotal;
        if (tx > 0 && ty > 0)
            s = std::max(s, std::min(width / tx, height / ty));
    }
    return std::min(s, m_patchMaxScale);
}

// Both axes need bands and padding; padding on one axis alone counts as none.
bool Graphic::HasPatchPad() const
{
    return m_patchX.count >= 2 && m_patchY.count >= 2 && m_padX.Exists() && m_padY.Exists();
}

// The content area inside a patch drawn at `size`. With bands 8, -16, 8, content from 8 to 24,
// width 100 and scale 2, a fixed texel gets 2 pixels and a stretch texel (100 - 32) / 16 = 4.25.
// So 16 pixels go on either side and 68 remain.
Rect_i Graphic::CalcHoldFromPatch(const Vector_2i& size) const
{
    if (!HasPatchPad())
        return Rect_i{0, 0, size.x, size.y};
    const int c = CalcPatchScale(size.x, size.y);
    auto axis = [c](const UIPatchAxis& a, const UIPadAxis& pad, int length, int& start, int& extent) {
        float pf = 0.0f, ps = 0.0f;
        PixelsPerTexel(static_cast<float>(length), c, a.fixedTotal, a.stretchTotal, pf, ps);
        const int before = static_cast<int>(static_cast<float>(pad.fixedBefore) * pf + static_cast<float>(pad.stretchBefore) * ps);
        const int after = static_cast<int>(static_cast<float>(pad.fixedAfter) * pf + static_cast<float>(pad.stretchAfter) * ps);
        start = before;
        // Taken from the rounded edges, so the three parts add up to the length exactly.
        extent = length - before - after;
    };
    Rect_i r;
    axis(m_patchX, m_padX, size.x, r.x, r.width);
    axis(m_patchY, m_padY, size.y, r.y, r.height);
    return r;
}

// The reverse: the patch size whose content area is `size`. In the same example content 68 covers
// 16 stretch texels at 4.25 pixels each, and the two edges of 16 bring it back to 100.
Rect_i Graphic::CalcPatchFromHold(const Vector_2i& size) const
{
    if (!HasPatchPad())
        return Rect_i{0, 0, size.x, size.y};
    auto axis = [](int c, const UIPadAxis& pad, int content) {
        float pf = 0.0f, ps = 0.0f;
        PixelsPerTexel(static_cast<float>(content), c, pad.fixedInside, pad.stretchInside, pf, ps);
        return content + static_cast<int>(static_cast<float>(pad.fixedBefore) * pf + static_cast<float>(pad.stretchBefore) * ps) +
               static_cast<int>(static_cast<float>(pad.fixedAfter) * pf + static_cast<float>(pad.stretchAfter) * ps);
    };
    int c = CalcPatchScale(size.x, size.y);
    Rect_i r{0, 0, axis(c, m_padX, size.x), axis(c, m_padY, size.y)};
    // The scale depends on the outer size, which is not known at first, so it is taken from the
    // content size and checked against the result. One correction is made, with no further rounds.
    const int again = CalcPatchScale(r.width, r.height);
    if (again != c) {
        c = again;
        r = Rect_i{0, 0, axis(c, m_padX, size.x), axis(c, m_padY, size.y)};
    }
    return r;
}

// ---- Drawing ----

void Graphic::Draw(const Rect_i& rect, const Rect_i& clip, unsigned int hAlign, unsigned int vAlign) const
{
    Texture* texture = m_texture.GetTexture();
    if (!m_visible || rect.width == 0 || rect.height == 0 || texture == nullptr)
        return;
    float fx = 1.0f, fy = 1.0f;
    if (m_surface.isValid()) {
        Texture* fill = m_fill.GetTexture();
        // With a surface, unit 1 is bound whenever the handle is valid: without a fill texture the
        // white default takes its place. Wrapping is set to repeat because the fill UVs below can
        // go past 1.
        const dynHandle handle = fill != nullptr ? fill->getHandle() : DefaultWhite();
        if (fill != nullptr && fill->getWidth() > 0 && fill->getHeight() > 0)
            fx = 1.0f / static_cast<float>(fill->getWidth()), fy = 1.0f / static_cast<float>(fill->getHeight());
        if (handle.isValid()) {
            GFX_texHandleBind(handle, 1);
            GFX_texHandleSetWrap(handle, TWRAP_Repeat, TWRAP_Repeat, TWRAP_Repeat);
        }
    }
    // The drawn size is the rectangle's, so the alignments place it at the rectangle itself.
    const int w = rect.width, h = rect.height;
    int x = rect.x, y = rect.y;
    if (hAlign == 1)
        x += (rect.width - w) / 2;
    else if (hAlign == 2)
        x += rect.width - w;
    if (vAlign == 1)
        y += (rect.height - h) / 2;
    else if (vAlign == 2)
        y += rect.height - h;
    // Entirely outside the clip (touching edges overlap): nothing.
    if (x + w < clip.x || clip.x + clip.width < x || y + h < clip.y || clip.y + clip.height < y)
        return;
    // A picture wholly inside the clip is passed on with no clip rectangle at all.
    const bool inside = x >= clip.x && y >= clip.y && x + w <= clip.x + clip.width && y + h <= clip.y + clip.height;
    const Rect_i* passClip = inside ? nullptr : &clip;
    // How often the fill repeats across the picture: a width of 256 over a fill 64 wide gives 4 at
    // scale 1 and 2 at scale 2. A scale of 0 stretches the fill once over the whole width.
    const float ue = m_fillScale[0] != 0.0f ? fx * static_cast<float>(w) / m_fillScale[0] : 1.0f;
    const float ve = m_fillScale[1] != 0.0f ? fy * static_cast<float>(h) / m_fillScale[1] : 1.0f;
    const float ox = m_fillOffset[0], oy = m_fillOffset[1];
    const std::vector<namedData*>* props = m_properties.empty() ? nullptr : &m_properties;
    // Bands on both axes are needed; with bands on one alone the picture is drawn as a plain quad.
    if (m_patchX.count > 1 && m_patchY.count > 1) {
        UITexturedPatch patch;
        patch.colour = m_colour;
        patch.texture = texture;
        std::copy(m_uv, m_uv + 4, patch.uv);
        patch.fillUV[0] = ox, patch.fillUV[1] = oy, patch.fillUV[2] = ue + ox, patch.fillUV[3] = ve + oy;
        patch.rect[0] = static_cast<float>(x), patch.rect[1] = static_cast<float>(y);
        patch.rect[2] = static_cast<float>(x + w), patch.rect[3] = static_cast<float>(y + h);
        patch.depth = 1;
        patch.x = m_patchX, patch.y = m_patchY;
        // The scale comes from the drawn size, as in CalcHoldFromPatch, so the content area worked
        // out there matches the bands drawn here.
        RenderUIPrim::RenderPatch(patch, CalcPatchScale(w, h), passClip, m_surface, props);
        return;
    }
    UITexturedQuad quad;
    quad.colour = m_colour;
    quad.texture = texture;
    const float l = static_cast<float>(x), t = static_cast<float>(y);
    const float r = static_cast<float>(x + w), b = static_cast<float>(y + h);
    // Clockwise from the top left. The UV and fill tables below keep the same order, since the
    // loop pairs them by index.
    const float corners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
    const float uv[4][2] = {{m_uv[0], m_uv[1]}, {m_uv[2], m_uv[1]}, {m_uv[2], m_uv[3]}, {m_uv[0], m_uv[3]}};
    const float fill[4][2] = {{ox, oy}, {ox + ue, oy}, {ox + ue, oy + ve}, {ox, oy + ve}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i][0] = corners[i][0], quad.corners[i][1] = corners[i][1];
        quad.uv[i][0] = uv[i][0], quad.uv[i][1] = uv[i][1];
        quad.fillUV[i][0] = fill[i][0], quad.fillUV[i][1] = fill[i][1];
    }
    quad.depth = 1;
    RenderUIPrim::RenderQuad(quad, passClip, m_surface, props);
}

}  // namespace UI
