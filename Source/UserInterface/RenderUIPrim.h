// The interface's primitive renderer: solid quads, bordered rectangles and texts, in pixels of the
// game window (origin top-left), drawn through the "ui_flat" surface and the font system. Without a
// graphics device nothing reaches the screen, but a test may still collect what was asked for.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/UserInterface/UITypes.h"

namespace UI {
class NewText;
}

struct UISolidColoredQuad {
    Color_4b colour;
    // Corners top-left, top-right, bottom-right, bottom-left (x, y pixels).
    float corners[4][2] = {};
    float w = 1.0f;
};

struct UISolidColoredBorderRect {
    Color_4b fill;
    Color_4b border;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float borderWidth = 0.0f, outerBorderWidth = 0.0f;
    float w = 1.0f;
};

class RenderUIPrim {
public:
    // What a test may collect: each primitive asked for, with its pixel rectangle and colours.
    struct Record {
        enum Kind { Quad, BorderRect, Text } kind = Quad;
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

    static void RenderQuad(UISolidColoredQuad& quad);
    static void RenderBorderRect(UISolidColoredBorderRect& rect, const Rect_i& clip);
    // Texts: compiled into a font-system label at `rect` clipped to `clip`.
    static void CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text);
    static void CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text);
    static void RenderWText(const UI::NewText& text, unsigned long label);
    static void GetTextSize(const UI::NewText& text, long& width, long& height);
    static void GetTextSizeFancy(const UI::NewText& text, long& width, long& height);
    static void GetTextCharOffset(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y);
    static void GetTextCharOffsetFancy(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y);
    static void WrapWTextFancy(const std::wstring& text, long width, std::wstring& wrapped, const UI::NewText& style);

    // The game window's size in pixels the interface draws in.
    static void WindowSize(int& width, int& height);
    // Draws one solid rectangle (pixels), clipped.
    static void FillClipped(const Rect_i& rect, const Rect_i& clip, const Color_4b& colour);

private:
    static std::vector<Record>* s_records;
    static std::vector<Captured>* s_capture;
    static bool s_captureComplete;
};
