// A cinematic's static-noise overlay: streaks of random colour, width and place in a band of the
// screen, drawn anew every frame from the last presentation random stream (never a simulation
// stream). A script sets overlays by index (at most 64 of them) and removes them again. Flat
// streaks take their colours from the overlay's ranges; textured ones sample the frame's scene
// (the scene-colour texture) or, when the scene is not drawn into a texture of a usable size, the
// overlay's own texture of random colours.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/mainuiRender.h"
#include "Source/Render/GL/gfxHeap.h"

class RandomStream;
class Texture;

// The texture an overlay owns, given back to the texture registry with it. A copy of an overlay
// owns none: the texture is made when the overlay is set.
class NISStaticTexture {
public:
    NISStaticTexture() = default;
    NISStaticTexture(const NISStaticTexture&) {}
    NISStaticTexture& operator=(const NISStaticTexture&) = delete;
    ~NISStaticTexture() { reset(); }

    // Releases the texture held (when the registry still has it) and holds `texture` instead.
    void reset(Texture* texture = nullptr);
    // The texture held, while the registry still has it (a flush or the registry's end takes it).
    Texture* get() const;

private:
    Texture* m_texture = nullptr;
};

struct NISStatic {
    // The highest index a script may set: the overlays are kept by index.
    static constexpr int32_t kMaxIndex = 63;
    // The own texture's size in texels.
    static constexpr int32_t kTextureWidth = 64, kTextureHeight = 8;
    // Below this size (either side) the scene-colour texture is a placeholder, not the scene.
    static constexpr int32_t kSceneMinimum = 128;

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
    // Made from the palette when a textured overlay is set.
    NISStaticTexture texture;

    // What textured streaks sample this frame.
    struct Source {
        dynHandle texture;
        // Texels per pixel along each side of a streak, and its height in pixels.
        float scale = 1.0f;
        float heightPixels = 4.0f;
        // The texture's size in texels.
        int32_t width = 0, height = 0;
        // The texture repeats (the own texture); the scene is sampled only within its edges.
        bool repeats = true;
    };

    // The streaks of one frame: count + (draw mod (2 x variation + 1)) - variation, scaled by
    // width / 640 and truncated; none when that is not above 0.
    int32_t streaksThisFrame(uint32_t draw, int32_t screenWidth) const;
    // One frame's flat streaks as screen quads (0 to 1 from the bottom left) on a screen of that size.
    std::vector<MuiFlatQuad> frame(RandomStream& random, int32_t screenWidth, int32_t screenHeight) const;
    // The scene-colour texture ("scene_color") with a scale of 3 and streaks 8 pixels high when it is
    // at least 128 texels on both sides; otherwise the overlay's own texture, a scale of 1 and 4 pixels.
    Source textureSource() const;
    // One frame's textured streaks from that source: placed as the flat ones, each showing the
    // source from a random offset over (its size in pixels x scale) texels.
    std::vector<MuiTexturedQuad> texturedFrame(RandomStream& random, int32_t screenWidth, int32_t screenHeight,
                                               const Source& source) const;
    // Draws one frame of the overlay: flat, or textured tinted (1, 1, 1, 0.5).
    void draw(RandomStream& random, int32_t screenWidth, int32_t screenHeight) const;
    // Fills the palette of a textured overlay: 512 colours within the ranges.
    void makePalette(RandomStream& random);
    // The palette, then the own texture made from it through the texture registry (linear
    // filtering, repeating on every axis, no anisotropy).
    void makeTexture(RandomStream& random);
};

// Hue, lightness and saturation (0 to 1 each) to red, green and blue.
void nisHLSToRGB(float h, float l, float s, float& r, float& g, float& b);
// The presentation stream the overlays draw from (the game's last visual stream, or one of their
// own outside a game).
RandomStream& nisStaticRandom();
