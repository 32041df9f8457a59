// What users that show a picture by file name hold: a TextureProxy shows one texture or an
// animated texture (TextureAnim), and for a multi-resolution description (".MRES") the texture
// made for the game's resolution. A name that does not load shows "default_fail".
//
// Ownership: a proxy holds one registry reference to its plain texture. Its animation is shared
// by counted ownership between the proxy and every copy made from it: the last of them to let it
// go deletes it, once. An animation holds one registry reference to each frame texture for its
// whole life. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector2.h"

class LuaConfig;
class Texture;

class TextureAnim {
public:
    struct Frame {
        Texture* texture = nullptr;
        int32_t row = 0;
        int32_t column = 0;
    };

    TextureAnim() = default;
    ~TextureAnim();
    TextureAnim(const TextureAnim&) = delete;
    TextureAnim& operator=(const TextureAnim&) = delete;

    // Null when the description does not load, or names a texture that is not there (reported).
    static TextureAnim* loadAnimation(const char* path);
    static bool loadFlipTextures(LuaConfig& config, const char* path, TextureAnim* anim);
    static bool loadLayoutTextures(LuaConfig& config, const char* path, TextureAnim* anim);

    unsigned long getNumTextures() const { return static_cast<unsigned long>(frames.size()); }
    Texture* getTexture(unsigned long index) const;
    // The frame shown at time t (seconds): looped loopCount times, then the last frame held.
    unsigned calculateFrame(float t) const;
    Texture* getTexture(float t) const;
    // Corners top-left, top-right, bottom-right, bottom-left of the frame's cell.
    bool getUV(unsigned long index, vector2 (&uv)[4]) const;
    bool getUV(float t, vector2 (&uv)[4]) const;

    // Takes over one reference to the texture.
    void addFrame(Texture* texture, int32_t row, int32_t column);

    float fps = 0.0f;
    int32_t startFrame = 0;
    int32_t loopCount = 0;
    int32_t layoutRows = 1;
    int32_t layoutColumns = 1;
    std::vector<Frame> frames;
};

class TextureProxy {
public:
    TextureProxy() = default;
    explicit TextureProxy(Texture* texture);
    TextureProxy(const TextureProxy& other);
    TextureProxy& operator=(const TextureProxy& other);
    ~TextureProxy();

    void SetTexture(Texture* texture);
    // Takes ownership.
    void SetTextureAnim(TextureAnim* anim);
    void clear();
    // ".ANIM" an animated texture, ".MRES" the texture for the game's resolution, anything else a
    // texture file; false, showing "default_fail" when the graphics layer has it, on failure.
    bool Load(const char* name, const char* space);
    Texture* GetTexture() const;
    TextureAnim* GetTextureAnim() const { return m_anim.get(); }
    void Update(float dt) { m_time += dt; }
    void SetTime(float t) { m_time = t; }
    float GetTime() const { return m_time; }
    float GetScale() const { return m_scale; }
    void TexAnimReset() { m_time = 0.0f; }

    static void SetGameRes(int resolution);
    static int GetGameRes();
    // The texture a multi-resolution description gives for the game's resolution, with `scale`
    // the chosen resolution over the description's base; null when none.
    static Texture* LoadMultiResTexture(const char* path, float& scale, const char* space);

private:
    Texture* m_texture = nullptr;
    std::shared_ptr<TextureAnim> m_anim;
    float m_time = 0.0f;
    float m_scale = 1.0f;
};

// Colours between RGB and hue, lightness and saturation (hue from 0 to 1; -1 for a grey).
namespace HLSConversion {
void RGBToHLS(float r, float g, float b, float& h, float& l, float& s);
void HLSToRGB(float h, float l, float s, float& r, float& g, float& b);
float colHLSValue(float low, float high, float hue);
}  // namespace HLSConversion
