// The picture interface elements draw: a texture (static, animated or multi-resolution) with a
// texture rectangle and a tint, an optional fill texture mapped in screen space, an optional patch
// layout that cuts the texture into fixed and stretching bands on each axis (a generalised
// nine-slice) with pads marking the content area, and an optional shader surface of its own with
// named shader values. Described by a table of a screen or style file, or made from a texture name
// or a texture. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
class Texture;

// The content area of a patch along one axis: fixed and stretch texels before, inside and after
// it; all -1 when there is none.
struct UIPadAxis {
    int32_t fixedBefore = -1, fixedInside = -1, fixedAfter = -1;
    int32_t stretchBefore = -1, stretchInside = -1, stretchAfter = -1;
    bool Exists() const { return fixedBefore >= 0; }
};

namespace UI {

// The bands of a patch axis from up to eight entries (positive: fixed texels, negative: stretch
// texels), read up to the first 0 and at most seven bands.
void HELP_LoadPatchAxis(UIPatchAxis& axis, const int* values, int count);
// The pad {start, end} in texels of an axis with at least two boundaries (a negative start and an
// end below 1 count from the end).
void HELP_LoadPatchPadding(const UIPatchAxis& axis, UIPadAxis& pad, const int* values);

class Graphic {
public:
    Graphic() = default;
    explicit Graphic(LuaConfig& config);
    explicit Graphic(const char* textureName);
    Graphic(Texture* texture, const char* name);
    Graphic(const Graphic& other);
    Graphic& operator=(const Graphic&) = delete;
    virtual ~Graphic();

    virtual void OnUpdate(unsigned int milliseconds);
    virtual void OnUpdate(float seconds);

    void Load(LuaConfig& config);
    // A texture by name; a name that does not load is a fatal report, the failure texture shown.
    void Load(const char* textureName);
    // The same without any report; whether it loaded.
    bool TryLoad(const char* textureName);

    void Draw(const Rect_i& rect, const Rect_i& clip, unsigned int hAlign, unsigned int vAlign) const;

    int CalcPatchScale(int width, int height) const;
    bool HasPatchPad() const;
    // The content rectangle inside a patch of that size.
    Rect_i CalcHoldFromPatch(const Vector_2i& size) const;
    // (0, 0, width, height) of the patch a content area of that size needs.
    Rect_i CalcPatchFromHold(const Vector_2i& size) const;

    // Applies named shader values on top of the graphic's own.
    void SetCustomProps(const std::vector<namedData*>* values);
    // Graphics loaded afterwards read texture rectangles in pixels; the previous setting.
    static bool SetUsePixelUVCoords(bool on);
    static bool m_usePixelUVCoords;

    void ResetAnim();
    void GetUV(float out[4]) const;
    void SetUV(const float uv[4]);

    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    const Color_4b& GetColor() const { return m_colour; }
    void SetColor(const Color_4b& colour) { m_colour = colour; }
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    const std::string& GetName() const { return m_name; }
    const Vector_2i& GetPosition() const { return m_position; }
    const Vector_2i& GetSize() const { return m_size; }
    Texture* GetTexture() const { return m_texture.GetTexture(); }
    Texture* GetFillTexture() const { return m_fill.GetTexture(); }
    float GetTextureTime() const { return m_texture.GetTime(); }
    dynHandle GetSurface() const { return m_surface; }
    const std::vector<namedData*>& GetProperties() const { return m_properties; }
    const UIPatchAxis& PatchX() const { return m_patchX; }
    const UIPatchAxis& PatchY() const { return m_patchY; }
    const UIPadAxis& PadX() const { return m_padX; }
    const UIPadAxis& PadY() const { return m_padY; }
    bool GetStretchOnDraw() const { return m_stretchOnDraw; }
    const float* GetFillRect() const { return m_fillRect; }
    const float* GetFillOffset() const { return m_fillOffset; }
    const float* GetFillScale() const { return m_fillScale; }
    int GetPatchScaleSetting() const { return m_patchScale; }

    // Texture coordinates of a pixel rectangle {a, b, c, d} of a w x h texture whose resolution
    // factor is s: (first u, first v, second u, second v).
    static void PixelUV(const float* abcd, int w, int h, float s, float* out);
    // A texture's size for dividing by: the failure texture's when it has none.
    static void DivisorSize(const Texture* texture, int& width, int& height);

private:
    void Release();

    bool m_visible = true;
    Vector_2i m_position;
    Vector_2i m_size;
    float m_scale = 1.0f;
    float m_uv[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    std::string m_name;
    TextureProxy m_texture;
    TextureProxy m_fill;
    dynHandle m_surface;
    std::vector<namedData*> m_properties;
    Color_4b m_colour{255, 255, 255, 255};
    bool m_stretchOnDraw = false;  // stored and copied; drawing does not read it
    float m_fillRect[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    float m_fillOffset[2] = {0.0f, 0.0f};
    float m_fillScale[2] = {1.0f, 1.0f};
    UIPatchAxis m_patchX, m_patchY;
    UIPadAxis m_padX, m_padY;
    int m_patchScale = 1;
    int m_patchResScale = 0;
    int m_patchMaxScale = 4;
    bool m_patchAutoScale = false;
};

// Mip-map generation off for a scope (on again at its end).
class NoMipMapInScope {
public:
    NoMipMapInScope();
    ~NoMipMapInScope();
};

// Frees a list of named values at the end of a scope.
class namedDataSetCleaner {
public:
    explicit namedDataSetCleaner(std::vector<namedData*>& set) : m_set(set) {}
    ~namedDataSetCleaner();

private:
    std::vector<namedData*>& m_set;
};

}  // namespace UI
