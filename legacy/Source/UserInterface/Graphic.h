// The legacy interface's picture: a texture (plain, animated or multi-resolution, through a
// texture proxy) with a position and size inside its target, texture coordinates (v measured
// upwards), a tint and two flags: fit the target keeping the aspect ratio, and draw through the
// black-and-white shader. Drawn placed, aligned, stretched or tiled, always cut to a clip
// rectangle with texture coordinates that follow the cut. Shared between elements through
// shared pointers (SharedGraphicFactory). Game thread only.
#pragma once

#include <string>

#include "Source/Render/Objects/TextureProxy.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
class Texture;

namespace UI {

// The texture pool interface textures load into.
extern const char* const TexturePoolName;

class Graphic {
public:
    Graphic(Texture* texture, const char* name);
    explicit Graphic(LuaConfig& config);
    explicit Graphic(const char* file);
    Graphic(const Graphic& other);
    Graphic& operator=(const Graphic&) = delete;
    virtual ~Graphic() = default;

    void Load(LuaConfig& config);
    // The texture of a file (a fatal report when it cannot be retrieved); the name becomes empty.
    void Load(const char* file);
    // The same without a report; whether it loaded.
    bool TryLoad(const char* file);

    // At a point: the graphic's rectangle moved by its position, then placed as below (which adds
    // the position once more).
    void Draw(const Vector_2i& origin, const Rect_i& clip);
    // Placed inside `target` by the alignment codes (0 left/top, 1 centre, 2 right/bottom).
    void Draw(const Rect_i& target, const Rect_i& clip, unsigned int hAlign, unsigned int vAlign);
    // Tiled over `area` from `origin`, every tile cut by the clip.
    void DrawRepeat(const Vector_2i& origin, const Rect_i& area, const Rect_i& clip);

    void ResetAnim() { m_texture.TexAnimReset(); }
    void OnUpdate(unsigned int milliseconds);

    // Graphics loaded afterwards read "textureUV" and its kin as pixels; the previous setting.
    static bool SetUsePixelUVCoords(bool on);
    static bool m_usePixelUVCoords;
    void GetUV(float out[4]) const;
    void SetUV(const float uv[4]);

    Texture* GetTexture() const { return m_texture.GetTexture(); }
    const TextureProxy& GetTextureProxy() const { return m_texture; }
    const Color_4b& GetColor() const { return m_color; }
    void SetColor(const Color_4b& colour) { m_color = colour; }
    bool GetBlackAndWhite() const { return m_blackAndWhite; }
    void SetBlackAndWhite(bool on) { m_blackAndWhite = on; }

    Vector_2i m_position;
    Size m_size;
    float m_uL = 0.0f, m_vT = 1.0f, m_uR = 1.0f, m_vB = 0.0f;
    std::string m_name;
    // Copied with the graphic; nothing sets it.
    std::string m_name2;

private:
    TextureProxy m_texture;
    Color_4b m_color{255, 255, 255, 255};

public:
    bool m_stretchOnDraw = false;

private:
    bool m_blackAndWhite = false;
};

}  // namespace UI
