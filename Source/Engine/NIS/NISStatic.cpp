#include "Source/Engine/NIS/NISStatic.h"

#include <algorithm>

#include "Source/Engine/RandomStream.h"

namespace {

float Unit(RandomStream& random) { return randomUnit(random.hashRandom()); }

// Uniform between centre - range and centre + range, each end clamped to 0 .. 1.
float Within(RandomStream& random, float centre, float range)
{
    const float lo = std::clamp(centre - range, 0.0f, 1.0f);
    const float hi = std::clamp(centre + range, 0.0f, 1.0f);
    return lo + (hi - lo) * Unit(random);
}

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

}  // namespace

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
    if (randomStreams != nullptr)
        return randomStreams->m_diceyRender;
    static RandomStream own(false);
    return own;
}

int32_t NISStatic::streaksThisFrame(uint32_t draw, int32_t screenWidth) const
{
    const int64_t spread = 2 * static_cast<int64_t>(std::max(variation, 0)) + 1;
    const int64_t base = count + static_cast<int64_t>(draw % static_cast<uint64_t>(spread)) - std::max(variation, 0);
    const float scaled = static_cast<float>(base) * static_cast<float>(screenWidth) / 640.0f;
    return scaled > 0.0f ? static_cast<int32_t>(scaled) : 0;
}

std::vector<MuiFlatQuad> NISStatic::frame(RandomStream& random, int32_t screenWidth, int32_t screenHeight) const
{
    std::vector<MuiFlatQuad> quads;
    const int32_t streaks = streaksThisFrame(random.hashRandom(), screenWidth);
    if (streaks <= 0 || screenHeight <= 0)
        return quads;
    quads.reserve(static_cast<size_t>(streaks));
    // Textured streaks sample the screen at twice the height of flat ones.
    const float heightPixels = textured ? 8.0f : 4.0f;
    const float height = heightPixels / static_cast<float>(screenHeight);
    for (int32_t i = 0; i < streaks; ++i) {
        MuiFlatQuad quad;
        float r, g, b;
        nisHLSToRGB(Within(random, hueCentre, hueRange), Within(random, lightnessCentre, lightnessRange),
                    Within(random, saturationCentre, saturationRange), r, g, b);
        const float a = randomAlpha ? Within(random, alphaCentre, alphaRange) : 1.0f;
        quad.colour = vector4(r, g, b, a);
        const float band = (bandCentre - bandHalfHeight) + 2.0f * bandHalfHeight * Unit(random);
        const float halfLo = (widthCentre - widthRange) / 2.0f, halfHi = (widthCentre + widthRange) / 2.0f;
        const float half = halfLo + (halfHi - halfLo) * Unit(random);
        const float centre = -1.0f + 2.0f * Unit(random);
        // From -1 .. 1 screen units (2 wide) to 0 .. 1.
        const float x = (centre + 1.0f) / 2.0f, w = half / 2.0f;
        quad.x0 = x - w;
        quad.x1 = x + w;
        quad.y0 = band - height / 2.0f;
        quad.y1 = band + height / 2.0f;
        quads.push_back(quad);
    }
    return quads;
}

void NISStatic::makePalette(RandomStream& random)
{
    palette.assign(64 * 8 * 4, 0.0f);
    for (size_t i = 0; i < 64 * 8; ++i) {
        float r, g, b;
        nisHLSToRGB(Within(random, hueCentre, hueRange), Within(random, lightnessCentre, lightnessRange),
                    Within(random, saturationCentre, saturationRange), r, g, b);
        palette[i * 4 + 0] = r;
        palette[i * 4 + 1] = g;
        palette[i * 4 + 2] = b;
        palette[i * 4 + 3] = Within(random, alphaCentre, alphaRange);
    }
}
