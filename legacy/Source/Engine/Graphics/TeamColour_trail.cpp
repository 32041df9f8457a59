// The legacy trail colour, its texture and the badge. The trail texture is either a gradient of
// four key colours derived from the trail colour or the reference images recoloured, as the
// engine trail tuning's UseRefTexture says, and goes up through this edition's texture objects.
#include "Source/Engine/Graphics/TeamColour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/TeamColour_trail.h"
#include "Source/Engine/ITweak.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

uint32_t gTrailSerial = 0;

const ITweak::EngineTrailInfoTweaks* TrailTweaks()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? &tweak->EngineTrailInfo : nullptr;
}

uint32_t Channel(float x) { return static_cast<uint32_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f); }

uint32_t Pack(float r, float g, float b, float a)
{
    return Channel(r) | (Channel(g) << 8) | (Channel(b) << 16) | (Channel(a) << 24);
}

// A new texture under a name of its own, filled with the texels (bound on unit 0, clamped, linear,
// one level), in place of the one in `slot`; false, the slot unchanged, where none can be made.
bool ReplaceTrailTexture(Texture*& slot, int width, int rows, const void* texels)
{
    TextureRegistry* registry = TextureRegistry::current();
    if (registry == nullptr)
        return false;
    char name[64];
    std::snprintf(name, sizeof name, "teamcolour_trail_%u", ++gTrailSerial);
    Texture* texture = registry->createBlank(name, texture2DTarget, true, "def");
    if (texture == nullptr)
        return false;
    if (slot != nullptr)
        slot->release();
    slot = texture;
    texture->bind(0);
    texture->setTexture(rgba32, 0, width, rows, 0, texels, linearFilter, 0, clampToEdgeWrap);
    texture->setMaxLevel(0);
    return true;
}

}  // namespace

TeamColourTrail::GradientTuning TeamColourTrail::gradientTuning()
{
    GradientTuning tuning;
    if (const ITweak::EngineTrailInfoTweaks* t = TrailTweaks()) {
        for (int k = 0; k < 4; ++k) {
            tuning.times[k] = t->BaseToTrailTime[k];
            for (int f = 0; f < 3; ++f)
                tuning.factors[k][f] = t->BaseToTrailFactors[k][f];
        }
        // A width of 0 from a broken tuning file still makes a texture.
        tuning.width = std::max<int>(1, static_cast<int>(std::min<uint32_t>(t->TrailTextureWidth, 4096u)));
    }
    return tuning;
}

std::vector<uint32_t> TeamColourTrail::gradientTexels(const vector4& c, const GradientTuning& tuning)
{
    const int width = std::max(1, tuning.width);
    float H = 0.0f;
    float L = 0.0f;
    float S = 0.0f;
    HLSConversion::RGBToHLS(c.x, c.y, c.z, H, L, S);
    vector4 keys[4];
    for (int k = 0; k < 4; ++k) {
        float h = H + tuning.factors[k][0];
        if (h > 1.0f)
            h -= 1.0f;
        else if (h < 0.0f)
            h += 1.0f;
        const float l = std::min(L * tuning.factors[k][1], 1.0f);
        const float s = std::min(S * tuning.factors[k][2], 1.0f);
        keys[k].w = 1.0f;
        HLSConversion::HLSToRGB(h, l, s, keys[k].x, keys[k].y, keys[k].z);
    }
    // Positions no segment covers stay transparent black.
    std::vector<vector4> gradient(static_cast<size_t>(width), vector4(0.0f, 0.0f, 0.0f, 0.0f));
    const auto index = [width](float time) {
        return static_cast<int>(static_cast<float>(width - 1) * time + 0.5f);
    };
    for (int k = 0; k < 3; ++k) {
        const int i0 = index(tuning.times[k]);
        const int i1 = index(tuning.times[k + 1]);
        for (int i = std::max(i0, 0); i <= i1 && i < width; ++i) {
            const float t = i1 > i0 ? static_cast<float>(i - i0) / static_cast<float>(i1 - i0) : 0.0f;
            const vector4& a = keys[k];
            const vector4& b = keys[k + 1];
            gradient[static_cast<size_t>(i)] = vector4(std::clamp(a.x + (b.x - a.x) * t, 0.0f, 1.0f),
                                                       std::clamp(a.y + (b.y - a.y) * t, 0.0f, 1.0f),
                                                       std::clamp(a.z + (b.z - a.z) * t, 0.0f, 1.0f),
                                                       std::clamp(a.w + (b.w - a.w) * t, 0.0f, 1.0f));
        }
    }
    // The texture runs the gradient backwards: texel 0 is its last colour.
    std::vector<uint32_t> texels(static_cast<size_t>(width) * kGradientRows);
    for (int x = 0; x < width; ++x) {
        const vector4& g = gradient[static_cast<size_t>(width - 1 - x)];
        texels[static_cast<size_t>(x)] = Pack(g.x, g.y, g.z, g.w);
    }
    for (int row = 1; row < kGradientRows; ++row)
        std::copy(texels.begin(), texels.begin() + width, texels.begin() + static_cast<std::ptrdiff_t>(row) * width);
    return texels;
}

void TeamColour::setTrailColour(const vector4& colour)
{
    TrailTuning tuning;
    if (const ITweak::EngineTrailInfoTweaks* t = TrailTweaks())
        tuning = TrailTuning{t->TrailColourLuminanceMin, t->BlackLimit, t->BlackTrailHue, t->BlackTrailSat, t->BlackTrailLum};
    m_trailColourAsSet = colour;
    m_teamTrailColour = adjustTrailColour(colour, tuning);
    m_colourisedTrailColour = m_teamTrailColour;
    // Textures are made only where a registry holds them (the game's drawing; not the simulation
    // alone or the tools).
    if (TextureRegistry::current() != nullptr)
        colourizeTrail(colour);
}

void TeamColour::colourizeTrail(const vector4& c)
{
    const ITweak::EngineTrailInfoTweaks* t = TrailTweaks();
    if (t != nullptr && t->UseRefTexture) {
        colourizeTrailFromTexture(c);
        return;
    }
    const TeamColourTrail::GradientTuning tuning = TeamColourTrail::gradientTuning();
    const std::vector<uint32_t> texels = TeamColourTrail::gradientTexels(c, tuning);
    ReplaceTrailTexture(m_trailColourTexture, std::max(1, tuning.width), TeamColourTrail::kGradientRows, texels.data());
}

void TeamColour::colourizeTrailFromTexture(const vector4& c)
{
    static const char* const kReference = "data:effect/trails/trailref.tga";
    static const char* const kHue = "data:effect/trails/trailhuecolourize.tga";
    static const char* const kShift = "data:effect/trails/trailhueshift.tga";
    // A missing or broken image ends the remaking with the texture there was.
    const std::unique_ptr<ImageTGA> reference = readTrailImage(kReference, true);
    const std::unique_ptr<ImageTGA> hue = reference != nullptr ? readTrailImage(kHue, true) : nullptr;
    if (reference == nullptr || hue == nullptr)
        return;
    const std::unique_ptr<ImageTGA> shift = readTrailImage(kShift, false);
    if (shift != nullptr && shift->width != reference->width) {
        dbFatalfAux("Error: width of the '%s' doesn't match the width of '%s'\n", kReference, kShift);
        return;
    }
    int width = 0;
    int rows = 0;
    vector4 shown = c;
    const std::vector<uint8_t> pixels = trailTexturePixels(c, *reference, *hue, shift.get(), width, rows, shown);
    // An image narrower than eight texels still gives its one row.
    rows = std::max(rows, 1);
    if (ReplaceTrailTexture(m_trailColourTexture, width, rows, pixels.data()))
        m_colourisedTrailColour = shown;
}

void TeamColour::setBadgeTexture(const char* name)
{
    keepBadge(name);
    computeCRC();
}

void TeamColour::setTrailColourTexture(const char* name)
{
    if (Texture* texture = keepTrailColourTexture(name)) {
        texture->bind(0);
        texture->setWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);
        texture->setMaxLevel(0);
    }
}

const Texture* trailColourTexture(const TeamColour* colour)
{
    if (colour != nullptr && colour->getTrailColourTexture() != nullptr)
        return colour->getTrailColourTexture();
    // A colour without a texture of its own (no registry when it was made, or its images
    // missing) draws its trails in their nozzles' colours.
    static Texture* white = [] {
        auto* texture = new Texture(0, texture2DTarget);
        const uint32_t texels[4] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
        texture->setTexture(rgba32, 0, 2, 2, 1, texels, linearFilter, 1, repeatWrap);
        return texture;
    }();
    return white;
}
