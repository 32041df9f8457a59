// A cinematic's static-noise overlay: streaks of random colour, width and place in a band of the
// screen, drawn anew every frame from the last presentation random stream (never a simulation
// stream). A script sets overlays by index (at most 64 of them) and removes them again.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/mainuiRender.h"

class RandomStream;

struct NISStatic {
    // The highest index a script may set: the overlays are kept by index.
    static constexpr int32_t kMaxIndex = 63;

    int32_t index = 0;
    // Streaks per frame at a 640-pixel-wide screen, and how far the count varies either way.
    int32_t count = 0;
    int32_t variation = 0;
    // Streak width where the screen is 2 wide.
    float widthCentre = 0.0f, widthRange = 0.0f;
    // The band (0 to 1, bottom to top) the streaks fill.
    float bandCentre = 0.5f, bandHalfHeight = 0.5f;
    float hueCentre = 0.0f, hueRange = 0.0f;
    float lightnessCentre = 0.0f, lightnessRange = 0.0f;
    float saturationCentre = 0.0f, saturationRange = 0.0f;
    float alphaCentre = 1.0f, alphaRange = 0.0f;
    bool randomAlpha = false;
    bool textured = false;
    // The 64 x 8 colours of a textured overlay, drawn once when it is set (RGBA, 0 to 1).
    std::vector<float> palette;

    // The streaks of one frame: count + (draw mod (2 x variation + 1)) - variation, scaled by
    // width / 640 and truncated; none when that is not above 0.
    int32_t streaksThisFrame(uint32_t draw, int32_t screenWidth) const;
    // One frame's streaks as screen quads (0 to 1 from the bottom left) on a screen of that size.
    std::vector<MuiFlatQuad> frame(RandomStream& random, int32_t screenWidth, int32_t screenHeight) const;
    // Fills the palette of a textured overlay: 512 colours within the ranges.
    void makePalette(RandomStream& random);
};

// Hue, lightness and saturation (0 to 1 each) to red, green and blue.
void nisHLSToRGB(float h, float l, float s, float& r, float& g, float& b);
// The presentation stream the overlays draw from (the game's last visual stream, or one of their
// own outside a game).
RandomStream& nisStaticRandom();
