// An image an element draws: plain (its own size, placed by the alignments), stretched over the
// rectangle, or nine-slice (pads that keep their size while the middle stretches). This least form
// draws solid colours: "color" for the image (the border ring of a nine-slice), "centerColor" for
// the middle of a nine-slice. Keys: "size" {w, h} (plain), "stretch" (number), "patchPad"
// {left, top, right, bottom} in pixels at scale 1. Game thread only.
#pragma once

#include "Source/UserInterface/UITypes.h"

class LuaConfig;

namespace UI {

// stand-in: qv_uitoolkit
class Graphic {
public:
    Graphic() = default;
    explicit Graphic(LuaConfig& config);
    virtual ~Graphic() = default;

    void Draw(const Rect_i& rect, const Rect_i& clip, unsigned int hAlign, unsigned int vAlign) const;
    bool HasPatchPad() const { return m_patch; }
    // The content rectangle (inset and size) of the nine-slice drawn at `outer`.
    Rect_i CalcHoldFromPatch(const Vector_2i& outer) const;
    // The outer size a nine-slice needs around content of size `hold`.
    Vector_2i CalcPatchFromHold(const Vector_2i& hold) const;

    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    const Color_4b& GetColor() const { return m_colour; }
    void SetColor(const Color_4b& colour) { m_colour = colour; }

    // Graphics made afterwards read texture rectangles in pixels; the previous setting.
    static bool SetUsePixelUVCoords(bool on);
    static bool m_usePixelUVCoords;

private:
    int Pad(int i) const { return static_cast<int>(static_cast<float>(m_pads[i]) * m_scale); }

    Color_4b m_colour{255, 255, 255, 255};
    Color_4b m_centre{255, 255, 255, 255};
    float m_size[2] = {0.0f, 0.0f};
    bool m_stretch = false;
    bool m_patch = false;
    int m_pads[4] = {0, 0, 0, 0};
    float m_scale = 1.0f;
    bool m_pixelUV = false;
};

}  // namespace UI
