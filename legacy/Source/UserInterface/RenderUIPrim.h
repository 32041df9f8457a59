// The legacy interface's primitive renderer: coloured quads, textured quads, lines, bordered
// rectangles and texts given in interface units (a fixed 800 x 600 space, origin top-left, y down),
// turned into four renderer vertices each (the unit square, origin bottom-left, y up) and handed to
// the active render proxy, which draws them at once: no batching, one draw per primitive. Texts are
// laid out and compiled into font-system labels here and drawn from their labels by the proxy;
// measuring and wrapping never touch the proxy. Game thread only; the active proxy is not locked.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/UserInterface/UITypes.h"

class Texture;

namespace UI {
class NewText;
}

// Offsets of the interface space in the renderer's: s_xOffset and s_yOffset apply to every
// primitive (0, and nothing changes them); the text offsets (0.375 units each) to text positions
// only.
struct UICoord {
    static float s_xOffset;
    static float s_yOffset;
    static float s_textXOffset;
    static float s_textYOffset;
};

// Quad records: corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, each x then y.
struct UIVertexColoredQuad {
    Color_4b colours[4];
    float corners[4][2] = {};
    float depth = 1.0f;
};

struct UITexturedQuad {
    Color_4b colour;  // all four corners
    Texture* texture = nullptr;
    float uv[4][2] = {};
    float corners[4][2] = {};
    float depth = 1.0f;
    uint8_t blackAndWhite = 0;  // non-zero: drawn through the black-and-white shader
};

struct UISolidColoredLine {
    Color_4b colour;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float width = 0.0f;  // interface units
    // Non-zero widens towards smaller renderer coordinates: a vertical line to the left, a
    // horizontal one downwards on the screen; zero to the right and upwards.
    int32_t direction = 0;
    float depth = 1.0f;
};

struct UISolidColoredBorderRect {
    Color_4b fill;
    Color_4b border;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float innerWidth = 0.0f;  // how far the border reaches inside; the fill is inset by it
    float outerWidth = 0.0f;  // how far it reaches outside
    float depth = 1.0f;
};

struct UICustom {
    void (*function)(uint32_t) = nullptr;
    uint32_t value = 0;
};

// A font style for text printed straight from a string: each field counts only when its flag is set.
struct UIText {
    enum : uint32_t {
        StyleGiven = 1u << 0,
        JustificationGiven = 1u << 1,
        ColourGiven = 1u << 4,
        ShadowColourGiven = 1u << 5,
        ShadowOffsetGiven = 1u << 6,
        FontGiven = 1u << 7,
        DropShadowGiven = 1u << 8,
    };
    uint32_t flags = 0;
    int32_t style = 0;          // 0 to 3
    int32_t justification = 0;  // 0 to 2
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool dropShadow = false;
    float shadowColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shadowOffset[2] = {0.0f, 0.0f};  // interface units
    const char* font = nullptr;
};

// What the primitive renderer reads of a text: its font name, colour, alignments (horizontal 0
// left, 1 centre, 2 right; vertical 0 top, 1 middle, 2 bottom), drop shadow, whether it carries
// inline markup, and its wrapped text. The pointers are the text's own and live as long as it.
struct UITextLook {
    const std::string* font = nullptr;
    Color_4b colour;
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    bool dropShadow = false;
    bool fancy = false;
    const std::wstring* text = nullptr;
};

// Where the primitives go. The slots come in this order after the destructor.
class UIRenderProxy {
public:
    enum ShaderType : int32_t { BlackAndWhite = 0 };

    virtual ~UIRenderProxy() = default;
    virtual void RenderBegin() = 0;
    virtual void RenderEnd() = 0;
    virtual void RenderQuad(FatVertex* vertices) = 0;
    virtual void RenderQuad(FatVertex* vertices, Texture* texture) = 0;
    virtual void RenderQuad(FatVertex* vertices, Texture* texture, ShaderType shader) = 0;
    virtual void RenderText(const UI::NewText& text, unsigned long label) = 0;
    virtual void RenderText(float x, float y, const char* text, UIText& style) = 0;
    virtual void RenderLine(FatVertex* vertices) = 0;
    virtual void RenderCustom(const UICustom* custom) = 0;
    // (left, top, right, bottom) in renderer coordinates.
    virtual void EnableClipping(const vector4& rect) = 0;
    virtual void DisableClipping() = 0;
};

namespace RenderUIPrim {

// The proxy every drawing function sends to; it must be set before the first primitive (without
// one, primitives are dropped).
void SetRenderProxy(UIRenderProxy* proxy);
UIRenderProxy* GetRenderProxy();

// One interface unit each.
float GetDropShadowOffsetX();
float GetDropShadowOffsetY();

void RenderQuad(UIVertexColoredQuad& quad);
void RenderQuad(UITexturedQuad& quad, bool snapToPixels);
// Positions in frame-buffer pixels (origin top-left), no interface offsets.
void RenderUnadjustedQuad(UITexturedQuad& quad, bool snapToPixels);
void RenderLine(UISolidColoredLine& line, const Rect_i& clip);
void RenderBorderRect(UISolidColoredBorderRect& rect, const Rect_i& clip);

// Texts. Each takes the text itself or its look (UITextLook); the element's text controls pass
// themselves, a caller without one its look.
UITextLook LookOf(const UI::NewText& text);

void CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text);
void CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text);
void RenderWText(const UI::NewText& text, unsigned long label);
void WrapWTextFancy(const std::wstring& text, long width, std::wstring& out, const UI::NewText& style);
void GetTextSize(const UI::NewText& text, long& width, long& height);
void GetTextSizeFancy(const UI::NewText& text, long& width, long& height);
void GetTextCharOffset(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y);
void GetTextCharOffsetFancy(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y);

void CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UITextLook& look);
void CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UITextLook& look);
void WrapWTextFancy(const std::wstring& text, long width, std::wstring& out, const UITextLook& style);
void GetTextSize(const UITextLook& look, long& width, long& height);
void GetTextSizeFancy(const UITextLook& look, long& width, long& height);
void GetTextCharOffset(const UITextLook& look, const Rect_i& rect, long index, long& x, long& y);
void GetTextCharOffsetFancy(const UITextLook& look, const Rect_i& rect, long index, long& x, long& y);

}  // namespace RenderUIPrim
