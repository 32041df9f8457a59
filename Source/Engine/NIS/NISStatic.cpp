/*
 * Builds and draws one frame of a static overlay: a random number of thin streaks, each with its
 * own size and place, as flat coloured quads or as quads that sample a texture. Every value comes
 * from the RandomStream the caller passes in, so the number of draws a path takes decides what
 * later users of that stream get. A textured overlay needs makeTexture first, which fills the
 * palette and uploads it. After that draw picks a source each frame, the scene colour if it is
 * large enough and otherwise the uploaded texture, and lays the streaks over it. The held texture
 * is looked up in the registry before each use, because the registry can drop it first.
 */
#include "Source/Engine/NIS/NISStatic.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/RandomStream.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

float Unit(RandomStream& random) { return randomUnit(random.hashRandom()); }

// Uniform between centre - range and centre + range, each end clamped to 0 .. 1.
float Within(RandomStream& random, float centre, float range)
{
    const float lo = std::clamp(centre - range, 0.0f, 1.0f);
    const float hi = std::clamp(centre + range, 0.0f, 1.0f);
    return lo + (hi - lo) * Unit(random);
}

// One colour channel as a function of hue: it rises from m1 to m2 over the first sixth, stays at
// m2 up to one half, falls back by two thirds and is m1 for the rest. A single wrap each way is
// enough because callers pass a hue of 0 to 1 shifted by at most a third.
float HueChannel(float m1, float m2, float h)
{
    if (h < 0.0f)
        h += 1.0f;
    if (h > 1.0f)
        h -= 1.0f;
    if (h * 6.0f < 1.0f)
        return m1 + (m2 - m1) * h * 6.0f;
    if (h * 2.0f < 1.0f)
        return m2;
    if (h * 3.0f < 2.0f)
        return m1 + (m2 - m1) * (2.0f / 3.0f - h) * 6.0f;
    return m1;
}

// A streak's place on the screen (0 to 1 from the bottom left), three draws in this order: its
// middle uniformly in the band, its half-width between (width centre - width range) / 2 and (width
// centre + width range) / 2 and its centre in -1 .. 1, both in screen units where the screen is 2 wide.
struct Place {
    float x0, y0, x1, y1;
};
Place PlaceStreak(RandomStream& random, const NISStatic& overlay, float height)
{
    // The middle height of the streak. Only the middle is kept in the band, so a streak at its
    // edge reaches half its height beyond it.
    const float band = (overlay.bandCentre - overlay.bandHalfHeight) + 2.0f * overlay.bandHalfHeight * Unit(random);
    const float halfLo = (overlay.widthCentre - overlay.widthRange) / 2.0f;
    const float halfHi = (overlay.widthCentre + overlay.widthRange) / 2.0f;
    const float half = halfLo + (halfHi - halfLo) * Unit(random);
    const float centre = -1.0f + 2.0f * Unit(random);
    // From -1 .. 1 screen units (2 wide) to 0 .. 1.
    const float x = (centre + 1.0f) / 2.0f, w = half / 2.0f;
    // With widthCentre 0.2 and widthRange 0.1 the half-width lies between 0.05 and 0.15. A half of
    // 0.1 and a centre of 0.5 give x = 0.75 and w = 0.05, so the streak runs from 0.70 to 0.80.
    // Nothing is clamped, so a streak may run past the screen's sides.
    return Place{x - w, band - height / 2.0f, x + w, band + height / 2.0f};
}

// Where a span of `extent` (texture units) starts: anywhere in a repeating texture, else so that
// the span stays inside it (from 0 when it is wider than the texture).
float Offset(RandomStream& random, float extent, bool repeats)
{
    // Drawn in both cases, so a streak uses the same number of random values whichever source it
    // samples. An extent of 0.2 in a texture that does not repeat starts between 0 and 0.8.
    const float draw = Unit(random);
    return repeats ? draw : draw * std::max(0.0f, 1.0f - extent);
}

// Rounds to the nearest step instead of truncating: 0.5 gives 127.5, stored as 128.
uint8_t Byte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture* NISStaticTexture::get() const
{
    const TextureRegistry* registry = TextureRegistry::current();
    // A negative count means that the registry no longer has the texture. The pointer kept here
    // may then be stale, so callers go through this check and not through m_texture.
    return m_texture != nullptr && registry != nullptr && registry->countOf(m_texture) >= 0 ? m_texture : nullptr;
}

void NISStaticTexture::reset(Texture* texture)
{
    // At the program's end the registry may have gone first, taking its textures with it.
    if (Texture* held = get(); held != nullptr && held != texture)
        held->release();
    m_texture = texture;
}

// m2 and m1 are the highest and lowest channel values, and the three channels read the same curve
// a third of a turn apart. Hue 0, lightness 0.25 and saturation 0.5 give m2 = 0.375 and m1 =
// 0.125, so red is 0.375 and green and blue are 0.125.
void nisHLSToRGB(float h, float l, float s, float& r, float& g, float& b)
{
    if (s <= 0.0f) {
        r = g = b = l;
        return;
    }
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    r = HueChannel(m1, m2, h + 1.0f / 3.0f);
    g = HueChannel(m1, m2, h);
    b = HueChannel(m1, m2, h - 1.0f / 3.0f);
}

RandomStream& nisStaticRandom()
{
    // Tested on each call, so the overlays move to the game's stream as soon as there is one. The
    // fallback is built on first use and keeps its state between calls.
    if (randomStreams != nullptr)
        return randomStreams->m_diceyRender;
    static RandomStream own(false);
    return own;
}

int32_t NISStatic::streaksThisFrame(uint32_t draw, int32_t screenWidth) const
{
    // Widened to 64 bits so that doubling a large variation cannot overflow; a negative variation
    // counts as 0. With count 10, variation 3 and draw 12 the spread is 7, 12 mod 7 is 5 and the
    // base is 10 + 5 - 3 = 12, which makes 24 streaks on a screen 1280 wide.
    const int64_t spread = 2 * static_cast<int64_t>(std::max(variation, 0)) + 1;
    const int64_t base = count + static_cast<int64_t>(draw % static_cast<uint64_t>(spread)) - std::max(variation, 0);
    const float scaled = static_cast<float>(base) * static_cast<float>(screenWidth) / 640.0f;
    return scaled > 0.0f ? static_cast<int32_t>(scaled) : 0;
}

std::vector<MuiFlatQuad> NISStatic::frame(RandomStream& random, int32_t screenWidth, int32_t screenHeight) const
{
    std::vector<MuiFlatQuad> quads;
    // This draw comes before the early return, so even a frame without streaks advances the stream
    // by one.
    const int32_t streaks = streaksThisFrame(random.hashRandom(), screenWidth);
    if (streaks <= 0 || screenHeight <= 0)
        return quads;
    quads.reserve(static_cast<size_t>(streaks));
    const float height = 4.0f / static_cast<float>(screenHeight);
    for (int32_t i = 0; i < streaks; ++i) {
        MuiFlatQuad quad;
        float r, g, b;
        nisHLSToRGB(Within(random, hueCentre, hueRange), Within(random, lightnessCentre, lightnessRange),
                    Within(random, saturationCentre, saturationRange), r, g, b);
        // Without randomAlpha no value is drawn for alpha, so switching it on shifts every later
        // draw of the frame.
        const float a = randomAlpha ? Within(random, alphaCentre, alphaRange) : 1.0f;
        quad.colour = vector4(r, g, b, a);
        const Place place = PlaceStreak(random, *this, height);
        quad.x0 = place.x0;
        quad.x1 = place.x1;
        quad.y0 = place.y0;
        quad.y1 = place.y1;
        quads.push_back(quad);
    }
    return quads;
}

NISStatic::Source NISStatic::textureSource() const
{
    Source source;
    // The identifier is made once, but the handle is looked up on every call. If it is not valid,
    // both sizes stay 0 and the size test below fails.
    static const uint32_t sceneColour = GFX_identGenStr("scene_color", false);
    const dynHandle scene = GFX_textureGetNamed(sceneColour);
    int width = 0, height = 0;
    if (scene.isValid())
        GFX_texHandleGetDims(scene, &width, &height);
    if (width >= kSceneMinimum && height >= kSceneMinimum) {
        source.texture = scene;
        source.scale = 3.0f;
        source.heightPixels = 8.0f;
        source.width = width;
        source.height = height;
        source.repeats = false;
        return source;
    }
    if (const Texture* own = texture.get()) {
        source.texture = own->getHandle();
        source.width = own->getWidth();
        source.height = own->getHeight();
    }
    // Without a texture of its own the source still gets the nominal 64 x 8 size, because
    // texturedFrame divides by these sizes and returns no streaks when either is 0.
    if (source.width <= 0 || source.height <= 0)
        source.width = kTextureWidth, source.height = kTextureHeight;
    return source;
}

std::vector<MuiTexturedQuad> NISStatic::texturedFrame(RandomStream& random, int32_t screenWidth, int32_t screenHeight,
                                                      const Source& source) const
{
    std::vector<MuiTexturedQuad> quads;
    const int32_t streaks = streaksThisFrame(random.hashRandom(), screenWidth);
    if (streaks <= 0 || screenWidth <= 0 || screenHeight <= 0 || source.width <= 0 || source.height <= 0)
        return quads;
    quads.reserve(static_cast<size_t>(streaks));
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    const float height = source.heightPixels / H;
    for (int32_t i = 0; i < streaks; ++i) {
        const Place place = PlaceStreak(random, *this, height);
        // The streak's size in pixels times the scale, in texture units.
        const float extentU = (place.x1 - place.x0) * W * source.scale / static_cast<float>(source.width);
        const float extentV = (place.y1 - place.y0) * H * source.scale / static_cast<float>(source.height);
        const float u0 = Offset(random, extentU, source.repeats);
        const float v0 = Offset(random, extentV, source.repeats);
        quads.push_back(MuiTexturedQuad{place.x0, place.y0, place.x1, place.y1, u0, v0, u0 + extentU, v0 + extentV});
    }
    return quads;
}

void NISStatic::draw(RandomStream& random, int32_t screenWidth, int32_t screenHeight) const
{
    if (!textured) {
        muiDrawFlatQuads(frame(random, screenWidth, screenHeight));
        return;
    }
    // Fetched once per frame, so the texture bound and the sizes used for the coordinates belong
    // together.
    const Source source = textureSource();
    muiDrawTexturedQuads(source.texture, texturedFrame(random, screenWidth, screenHeight, source),
                         vector4(1.0f, 1.0f, 1.0f, 0.5f));
}

void NISStatic::makePalette(RandomStream& random)
{
    palette.assign(static_cast<size_t>(kTextureWidth * kTextureHeight) * 4, 0.0f);
    for (size_t i = 0; i < static_cast<size_t>(kTextureWidth * kTextureHeight); ++i) {
        float r, g, b;
        nisHLSToRGB(Within(random, hueCentre, hueRange), Within(random, lightnessCentre, lightnessRange),
                    Within(random, saturationCentre, saturationRange), r, g, b);
        palette[i * 4 + 0] = r;
        palette[i * 4 + 1] = g;
        palette[i * 4 + 2] = b;
        // Alpha is drawn here whatever randomAlpha says; that flag matters only to flat streaks.
        palette[i * 4 + 3] = Within(random, alphaCentre, alphaRange);
    }
}

void NISStatic::makeTexture(RandomStream& random)
{
    // Comes before the texture is created, so the palette is refilled even when creation fails. In
    // that case the texture held before is kept.
    makePalette(random);
    TextureRegistry* registry = TextureRegistry::instance();
    Texture* made = registry->createBlank(registry->genTextureName(), TEX_2D, true, "def");
    if (made == nullptr)
        return;
    // One byte per palette float: 64 x 8 texels of 4 channels make 2048 bytes, the layout TF_RGBA8
    // takes.
    std::vector<uint8_t> texels(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        texels[i] = Byte(palette[i]);
    made->setSingleData(TF_RGBA8, kTextureWidth, kTextureHeight, false, texels.data());
    made->setFilter(TFILT_Linear, TFILT_Linear);
    made->setWrap(TWRAP_Repeat, TWRAP_Repeat, TWRAP_Repeat);
    made->setAnisotropy(0);
    // Held only once it is fully set up; this also releases the texture of an earlier call.
    texture.reset(made);
}
