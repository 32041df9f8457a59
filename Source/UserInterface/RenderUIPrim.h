// The interface's primitive renderer: solid and textured quads, patch grids (generalised
// nine-slices), lines, bordered rectangles and texts, given in pixels of the game window (origin
// top-left) and drawn in the interface's normalised space (0..1, y up) by x' = x * pixel width and
// y' = 1 - y * pixel height. Solid pieces go through "ui_flat", pictures through "ui_textured" (or
// the caller's own surface), texts through the font system. Each primitive becomes one draw call
// of two triangles per quad; a back end installed by a test or a benchmark receives the draw calls
// in place of the device. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/GL/gfxVertex.h"
#include "Source/UserInterface/UITypes.h"

class Texture;

namespace UI {
class NewText;
}

struct UISolidColoredQuad {
    Color_4b colour;
    // Corners in drawing order (x, y pixels): top-left, top-right, bottom-right, bottom-left.
    float corners[4][2] = {};
    float w = 1.0f;  // the depth, the vertices' z
};

struct UITexturedQuad {
    Color_4b colour;
    Texture* texture = nullptr;
    float uv[4][2] = {};      // the picture's coordinates at each corner
    float fillUV[4][2] = {};  // the fill texture's
    float corners[4][2] = {}; // pixels, in drawing order
    int32_t depth = 1;
};

// One axis of a patch grid: its boundaries between bands of texels that keep their size (fixed)
// and texels that stretch. Boundary i lies after fixed[i] fixed and stretch[i] stretch texels.
struct UIPatchAxis {
    static constexpr int kMaxBoundaries = 8;
    int32_t count = 0;  // boundaries; 0: no patch on this axis
    int32_t fixedTotal = 0;
    int32_t stretchTotal = 0;
    int32_t fixed[kMaxBoundaries] = {};
    int32_t stretch[kMaxBoundaries] = {};
    float fraction[kMaxBoundaries] = {};  // (fixed + stretch) / (fixedTotal + stretchTotal)
};

struct UITexturedPatch {
    Color_4b colour;
    Texture* texture = nullptr;
    float uv[4] = {0.0f, 1.0f, 1.0f, 0.0f};      // first u, first v, second u, second v
    float fillUV[4] = {0.0f, 1.0f, 1.0f, 0.0f};  // same order
    float rect[4] = {};                          // left, top, right, bottom (pixels)
    int32_t depth = 1;
    UIPatchAxis x, y;
};

struct UISolidColoredLine {
    Color_4b colour;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float width = 1.0f;  // pixels
    bool side = false;   // a vertical line grows left, a horizontal one down
    int32_t depth = 1;
};

struct UISolidColoredBorderRect {
    Color_4b fill;
    Color_4b border;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float borderWidth = 0.0f, outerBorderWidth = 0.0f;  // inner and outer widths
    float w = 1.0f;
};

class RenderUIPrim {
public:
    // Vertex layouts of the draws: flat (position, colour, coordinate) and textured (position, two
    // coordinates, coloured by the tint).
    static constexpr int kLayoutFlat = FAT_Pos3 | FAT_Rgba | FAT_Uv0;      // 13
    static constexpr int kLayoutTextured = FAT_Pos3 | FAT_Uv0 | FAT_Uv1;   // 25

    // One draw as the device would receive it.
    struct DrawCall {
        const FatVertex* vertices = nullptr;
        int vertexCount = 0;
        const unsigned short* indices = nullptr;
        int indexCount = 0;
        int layout = kLayoutFlat;
        float tint[4] = {};  // the first vertex's colour
        bool textured = false;
        Texture* texture = nullptr;
        dynHandle surface;  // invalid: the interface's own
        const std::vector<namedData*>* properties = nullptr;
        bool clipped = false;
        Rect_i clip;  // pixels, when clipped
    };
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void Draw(const DrawCall& call) = 0;
    };
    // Draw calls go to `backend` in place of the device; null: the device again.
    static void SetBackend(Backend* backend) { s_backend = backend; }

    // What a test may collect at the level of the elements: each primitive asked for, with its
    // pixel rectangle and colours.
    struct Record {
        enum Kind { Quad, BorderRect, Text, TexturedQuad, Patch, Line } kind = Quad;
        Rect_i rect;
        Rect_i clip;
        Color_4b colour;
        Color_4b border;
        float borderWidth = 0.0f, outerBorderWidth = 0.0f;
        std::wstring text;
    };
    static void SetRecorder(std::vector<Record>* records) { s_records = records; }

    // A screen keeps the solid primitives of a frame to draw them again while nothing it shows has
    // changed. While a capture is open, quads and bordered rectangles are kept as asked for; any
    // other primitive marks the capture incomplete, and an incomplete one is never replayed.
    struct Captured {
        enum Kind : uint8_t { Quad, BorderRect } kind = Quad;
        UISolidColoredQuad quad;
        UISolidColoredBorderRect border;
        Rect_i clip;
    };
    static void BeginCapture(std::vector<Captured>* into);
    // Ends the capture; whether it holds every primitive asked for.
    static bool EndCapture();
    static void Replay(const std::vector<Captured>& primitives);
    // Called by every primitive a capture does not keep.
    static void CaptureOther()
    {
        if (s_capture != nullptr)
            s_captureComplete = false;
    }

    // Frame: the surfaces, the render phases around the interface and its render state.
    static void RenderUIInit();
    static void RenderUIExit() {}
    static void RenderUIPreFrame();
    static void RenderUIStartFrame();
    static void RenderUIStopFrame();
    static void HELP_ResetUIState();

    static void RenderQuad(UISolidColoredQuad& quad);
    static void RenderQuad(UITexturedQuad& quad, const Rect_i* clip = nullptr, dynHandle surface = dynHandle(),
                           const std::vector<namedData*>* properties = nullptr);
    static void RenderPatch(UITexturedPatch& patch, int scale, const Rect_i* clip = nullptr,
                            dynHandle surface = dynHandle(), const std::vector<namedData*>* properties = nullptr);
    static void RenderLine(UISolidColoredLine& line, const Rect_i& clip);
    static void RenderBorderRect(UISolidColoredBorderRect& rect, const Rect_i& clip);

    // Boundary positions in pixels along an axis of `length` pixels drawn at `scale` (count of
    // them written to `out`).
    static void HELP_Patch_CalcAxis(const UIPatchAxis& axis, float length, int scale, float* out);

    // Texts: compiled into a font-system label at `rect` clipped to `clip`.
    static void CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text);
    static void CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text);
    static void RenderWText(const UI::NewText& text, unsigned long label);
    static void GetTextSize(const UI::NewText& text, long& width, long& height);
    static void GetTextSizeFancy(const UI::NewText& text, long& width, long& height);
    static void GetTextCharOffset(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y);
    static void GetTextCharOffsetFancy(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y);
    static void WrapWTextFancy(const std::wstring& text, long width, std::wstring& wrapped, const UI::NewText& style);
    // Where the text's wrapped block starts inside a rectangle of that size by its alignments (y
    // measured upward from the bottom).
    static void GetAlignmentOffset(const UI::NewText& text, long rectWidth, long rectHeight, long& x, long& y);
    // The printed size rounded up to whole pixels: each dimension + 0.99, truncated.
    static void RoundTextSize(float width, float height, long& w, long& h)
    {
        w = static_cast<long>(width + 0.99f);
        h = static_cast<long>(height + 0.99f);
    }

    // The game window's size in pixels the interface draws in.
    static void WindowSize(int& width, int& height);
    // Draws one solid rectangle (pixels), clipped.
    static void FillClipped(const Rect_i& rect, const Rect_i& clip, const Color_4b& colour);

private:
    static std::vector<Record>* s_records;
    static std::vector<Captured>* s_capture;
    static bool s_captureComplete;
    static Backend* s_backend;
};
