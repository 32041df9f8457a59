/*
 * Each drawing function tests the proxy, converts its corners to the renderer's unit square, fills
 * four vertices on the stack and hands them to s_proxy in the same call. Lines and bordered
 * rectangles put their quads between EnableClipping and DisableClipping. The text functions work
 * on the shared FontSystem instead and do nothing to a label or a size when there is none.
 * Measuring depends on the font that is current, so each text function selects the look's font
 * before it measures, and Compile works out the alignment before it places the text.
 */
#include "Source/UserInterface/RenderUIPrim.h"

#include <cmath>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/Render/Objects/FontSystem.h"

float UICoord::s_xOffset = 0.0f;
float UICoord::s_yOffset = 0.0f;
float UICoord::s_textXOffset = 0.375f;
float UICoord::s_textYOffset = 0.375f;

namespace {

constexpr float kUnitsWide = 800.0f;
constexpr float kUnitsHigh = 600.0f;
// 1/255 rounded, so that a colour byte of 0 to 255 becomes about 0 to 1.
constexpr float kByteToFloat = 0.003921569f;

// Borrowed, not owned: nothing here deletes it, so whoever destroys the proxy must first set
// another or null.
UIRenderProxy* s_proxy = nullptr;

float FrameWidth() { return static_cast<float>(gameRendererGetWidth()); }
float FrameHeight() { return static_cast<float>(gameRendererGetHeight()); }

// With a zero offset, x = 200 gives 0.25. Sizes must not go through here, since the offset would
// be added to them.
float RendererX(float x) { return (x + UICoord::s_xOffset) / kUnitsWide; }
// Turns y over: with a zero offset, y = 150 gives 450/600 = 0.75. The offset is added after the
// flip, so a positive one moves things up the screen.
float RendererY(float y) { return (kUnitsHigh - y + UICoord::s_yOffset) / kUnitsHigh; }

// Writes position and colour only; callers zero the vertex first and add texture coordinates
// themselves where they have them.
void SetVertex(FatVertex& v, float x, float y, float z, const Color_4b& c)
{
    v.values[kFatPosition + 0] = x;
    v.values[kFatPosition + 1] = y;
    v.values[kFatPosition + 2] = z;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatColour + 0] = static_cast<float>(c.r) * kByteToFloat;
    v.values[kFatColour + 1] = static_cast<float>(c.g) * kByteToFloat;
    v.values[kFatColour + 2] = static_cast<float>(c.b) * kByteToFloat;
    v.values[kFatColour + 3] = static_cast<float>(c.a) * kByteToFloat;
}

// Four corners (x, y in renderer coordinates, in corner order) in one colour, sent as a plain quad.
void SendQuad(const float (&corners)[4][2], float depth, const Color_4b& colour)
{
    // Zeroed so that the values SetVertex leaves alone reach the proxy as 0.
    FatVertex v[4] = {};
    for (int i = 0; i < 4; ++i)
        SetVertex(v[i], corners[i][0], corners[i][1], depth, colour);
    // The proxy is not tested here; RenderLine and RenderBorderRect have done so before they call.
    s_proxy->RenderQuad(v);
}

// The result runs left, top, right, bottom with top the larger y: the whole interface, {0, 0, 800,
// 600}, gives (0, 1, 1, 0) while the offsets are zero.
vector4 GetClipCoords(const Rect_i& r)
{
    return vector4(RendererX(static_cast<float>(r.x)), RendererY(static_cast<float>(r.y)),
                   RendererX(static_cast<float>(r.x + r.width)), RendererY(static_cast<float>(r.y + r.height)));
}

// Moves a share of the frame down to a whole pixel: 0.3 of 1024 pixels is 307.2, so the result is
// 307/1024.
float SnapToGrid(float value, float pixels) { return std::floor(value * pixels + 0.00001f) / pixels; }

// Textured corners already in renderer coordinates: the one colour, the record's coordinates and
// its depth, to the shader's slot when the record asks for black and white.
void SendTextured(const UITexturedQuad& quad, const float (&corners)[4][2])
{
    FatVertex v[4] = {};
    for (int i = 0; i < 4; ++i) {
        SetVertex(v[i], corners[i][0], corners[i][1], quad.depth, quad.colour);
        v[i].values[kFatUV + 0] = quad.uv[i][0];
        v[i].values[kFatUV + 1] = quad.uv[i][1];
    }
    if (quad.blackAndWhite != 0)
        s_proxy->RenderQuad(v, quad.texture, UIRenderProxy::BlackAndWhite);
    else
        s_proxy->RenderQuad(v, quad.texture);
}

// A border or inset width as renderer amounts along x and y: whole pixels, at least one, plus a
// hair so that edges land inside the pixel they name.
void BorderAmount(float width, float& wx, float& wy)
{
    wx = wy = 0.0f;
    // Negated so that a NaN width, like zero or a negative one, gives no border.
    if (!(width > 0.0f))
        return;
    const float fw = FrameWidth(), fh = FrameHeight();
    // The pixel count is cut, not rounded: a width of 2 is 2.56 pixels on a 1024-wide frame and
    // becomes 2. A width of 1 on a 640-wide frame is 0.8, cut to 0 and then raised to 1, so thin
    // borders stay visible.
    int px = static_cast<int>(fw * width / kUnitsWide + 0.0001f);
    int py = static_cast<int>(fh * width / kUnitsHigh + 0.0001f);
    if (px <= 0)
        px = 1;
    if (py <= 0)
        py = 1;
    // The hair is a share of the frame, not of a pixel: about a tenth of a pixel at 1024 wide.
    wx = static_cast<float>(px) / fw + 0.0001f;
    wy = static_cast<float>(py) / fh + 0.0001f;
}

// ---- Texts ------------------------------------------------------------------------------------

const wchar_t* TextOf(const UITextLook& look) { return look.text != nullptr ? look.text->c_str() : L""; }
int LengthOf(const UITextLook& look) { return look.text != nullptr ? static_cast<int>(look.text->size()) : 0; }

// Loads the look's font and makes it current when it loads; otherwise the current font stays.
void SelectFont(FontSystem& fonts, const UITextLook& look)
{
    if (look.font != nullptr && fonts.loadBitmapFont(*look.font))
        fonts.setFont(*look.font);
}

void SetColour(FontSystem& fonts, const Color_4b& c)
{
    fonts.setColour(static_cast<float>(c.r) * kByteToFloat, static_cast<float>(c.g) * kByteToFloat,
                    static_cast<float>(c.b) * kByteToFloat, static_cast<float>(c.a) * kByteToFloat);
}

// Room 100 and size 31 give 34 when centred and 69 when aligned to the far side; a value other
// than 1 or 2 starts at 0. The caller limits size to room, so the start is not negative.
long AlignedStart(int32_t alignment, long room, long size)
{
    switch (alignment) {
    case 1:
        return (room - size) / 2;
    case 2:
        return room - size;
    default:
        return 0;
    }
}

// Where the wrapped block starts inside a width x height rectangle (interface units, y down).
void GetAlignmentOffset(const UITextLook& look, bool fancy, long width, long height, long& x, long& y)
{
    FontSystem* fonts = FontSystem::instance();
    // x and y are left untouched here, so callers set them to 0 beforehand.
    if (fonts == nullptr)
        return;
    float w = 0.0f, h = 0.0f;
    if (fancy)
        fonts->getPrintFancySize(TextOf(look), &w, &h);
    else
        fonts->getSubStringPrintSize(TextOf(look), LengthOf(look), &w, &h);
    // The font system measures in shares of the frame; the cast drops the fraction of a unit.
    long textWidth = static_cast<long>(w * kUnitsWide);
    long textHeight = static_cast<long>(h * kUnitsHigh);
    // A text too large for its rectangle starts at 0 whatever its alignment: 120 wide in 100,
    // centred, would otherwise start at -10.
    if (textWidth > width)
        textWidth = width;
    if (textHeight > height)
        textHeight = height;
    x = AlignedStart(look.hAlign, width, textWidth);
    y = AlignedStart(look.vAlign, height, textHeight);
}

void Compile(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UITextLook& look, bool fancy)
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    // A plain text with an empty clip returns before the font state or the label is touched; a
    // marked-up one is compiled all the same.
    if (!fancy && (clip.width == 0 || clip.height == 0))
        return;
    // setAll stays on while the style is set and the text measured, and goes off before the
    // position is worked out and the label compiled. The early returns stand above it so that it
    // is not left on.
    fonts->setAll(true);
    SelectFont(*fonts, look);
    SetColour(*fonts, look.colour);
    // The alignment is already part of the start position, so the font system must not justify the
    // text a second time.
    if (!fancy)
        fonts->setJustification(FontSystem::Left);
    fonts->setDropShadow(look.dropShadow);
    // One interface unit right and one down.
    fonts->setDropShadowOffset(0.00125f, -0.0016666667f);
    long x = 0, y = 0;
    GetAlignmentOffset(look, fancy, rect.width, rect.height, x, y);
    const vector4 clipCoords = GetClipCoords(clip);
    fonts->setAll(false);
    // For a block starting at x = 100 this is 100.375/800, about 0.1255.
    const float px =
        (static_cast<float>(x + rect.x) + UICoord::s_xOffset + UICoord::s_textXOffset) / kUnitsWide;
    // The position handed over lies one font height below the top of the block, hence the
    // subtraction. getFontHeight is already a share of the frame and is read while the look's font
    // is current.
    const float py = (kUnitsHigh - static_cast<float>(y + rect.y) + UICoord::s_yOffset + UICoord::s_textYOffset) /
                         kUnitsHigh -
                     fonts->getFontHeight();
    if (fancy)
        fonts->compileFancy(label, px, py, clipCoords, TextOf(look));
    else
        fonts->compile(label, px, py, clipCoords, TextOf(look));
}

void TextSize(const UITextLook& look, bool fancy, long& width, long& height)
{
    FontSystem* fonts = FontSystem::instance();
    // Without a font system the caller's width and height keep their old values.
    if (fonts == nullptr)
        return;
    SelectFont(*fonts, look);
    float w = 0.0f, h = 0.0f;
    if (fancy)
        fonts->getPrintFancySize(TextOf(look), &w, &h);
    else
        fonts->getPrintSize(TextOf(look), &w, &h);
    // Whole units rounded up; a fraction of a hundredth or less is dropped.
    width = static_cast<long>(w * kUnitsWide + 0.99f);
    height = static_cast<long>(h * kUnitsHigh + 0.99f);
}

}  // namespace

namespace RenderUIPrim {

void SetRenderProxy(UIRenderProxy* proxy) { s_proxy = proxy; }
UIRenderProxy* GetRenderProxy() { return s_proxy; }

float GetDropShadowOffsetX() { return 1.0f; }
float GetDropShadowOffsetY() { return 1.0f; }

void RenderQuad(UIVertexColoredQuad& quad)
{
    if (s_proxy == nullptr)
        return;
    // No test of alpha: a wholly transparent quad is still sent.
    FatVertex v[4] = {};
    for (int i = 0; i < 4; ++i)
        SetVertex(v[i], RendererX(quad.corners[i][0]), RendererY(quad.corners[i][1]), quad.depth, quad.colours[i]);
    s_proxy->RenderQuad(v);
}

void RenderQuad(UITexturedQuad& quad, bool snapToPixels)
{
    // A wholly transparent textured quad is dropped before any work, unlike a coloured one.
    if (s_proxy == nullptr || quad.colour.a == 0)
        return;
    float corners[4][2];
    if (!snapToPixels) {
        for (int i = 0; i < 4; ++i) {
            corners[i][0] = RendererX(quad.corners[i][0]);
            corners[i][1] = RendererY(quad.corners[i][1]);
        }
    } else {
        const float fw = FrameWidth(), fh = FrameHeight();
        // Snapping reads only corners 0 and 2 and builds an upright rectangle from them, so a
        // turned or skewed quad keeps its shape only without snapping.
        const float px = SnapToGrid(RendererX(quad.corners[0][0]), fw);
        const float py = SnapToGrid(RendererY(quad.corners[0][1]), fh);
        // The size is snapped apart from the position, so a quad keeps the same pixel size
        // wherever it stands: 10 units on a 1024-wide frame are always 12 pixels. A size below one
        // pixel becomes 0.
        const float sx = SnapToGrid((quad.corners[2][0] - quad.corners[0][0]) / kUnitsWide, fw);
        const float sy = SnapToGrid((quad.corners[2][1] - quad.corners[0][1]) / kUnitsHigh, fh);
        // sy is measured downwards in interface space, so the lower corners lie at py - sy.
        const float snapped[4][2] = {{px, py}, {px + sx, py}, {px + sx, py - sy}, {px, py - sy}};
        for (int i = 0; i < 4; ++i) {
            corners[i][0] = snapped[i][0];
            corners[i][1] = snapped[i][1];
        }
    }
    SendTextured(quad, corners);
}

void RenderUnadjustedQuad(UITexturedQuad& quad, bool snapToPixels)
{
    if (s_proxy == nullptr || quad.colour.a == 0)
        return;
    const float fw = FrameWidth(), fh = FrameHeight();
    float corners[4][2];
    if (!snapToPixels) {
        for (int i = 0; i < 4; ++i) {
            // Divides by the frame's own size instead of 800 x 600: on a 1080-high frame, y = 270
            // gives 0.75.
            corners[i][0] = quad.corners[i][0] / fw;
            corners[i][1] = (fh - quad.corners[i][1]) / fh;
        }
    } else {
        // The values are already pixels, so they are rounded down before the division, position
        // and size apart.
        const float x = std::floor(quad.corners[0][0] + 0.00001f);
        const float y = std::floor(quad.corners[0][1] + 0.00001f);
        const float w = std::floor(quad.corners[2][0] - quad.corners[0][0] + 0.00001f);
        const float h = std::floor(quad.corners[2][1] - quad.corners[0][1] + 0.00001f);
        const float px = x / fw, py = (fh - y) / fh, sx = w / fw, sy = h / fh;
        const float snapped[4][2] = {{px, py}, {px + sx, py}, {px + sx, py - sy}, {px, py - sy}};
        for (int i = 0; i < 4; ++i) {
            corners[i][0] = snapped[i][0];
            corners[i][1] = snapped[i][1];
        }
    }
    SendTextured(quad, corners);
}

void RenderLine(UISolidColoredLine& line, const Rect_i& clip)
{
    if (s_proxy == nullptr || !(line.width > 0.0f) || line.colour.a == 0)
        return;
    const float fw = FrameWidth(), fh = FrameHeight();
    // Thickness in whole pixels along each axis, at least one: width 2 on a 1024-wide frame is
    // 2.56, cut to 2.
    int tx = static_cast<int>(fw * line.width / kUnitsWide + 0.00001f);
    int ty = static_cast<int>(fh * line.width / kUnitsHigh + 0.00001f);
    if (tx <= 0)
        tx = 1;
    if (ty <= 0)
        ty = 1;
    const float x0 = RendererX(line.x0), y0 = RendererY(line.y0);
    float x1 = RendererX(line.x1), y1 = RendererY(line.y1);
    const float toward = line.direction != 0 ? -1.0f : 1.0f;
    // Exact comparison works because equal inputs pass through the same sum. Only an upright or
    // level line gets its thickness here; a slanted one does not use its width, and a line whose
    // ends coincide becomes a dot of tx by ty pixels.
    if (x0 == x1)
        x1 += toward * static_cast<float>(tx) / fw;
    if (y0 == y1)
        y1 += toward * static_cast<float>(ty) / fh;
    s_proxy->EnableClipping(GetClipCoords(clip));
    // A slanted line fills the rectangle between its ends.
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    SendQuad(corners, line.depth, line.colour);
    // Clipping is state of the proxy, so it is ended here before the next primitive is drawn.
    s_proxy->DisableClipping();
}

void RenderBorderRect(UISolidColoredBorderRect& rect, const Rect_i& clip)
{
    if (s_proxy == nullptr)
        return;
    float ix = 0.0f, iy = 0.0f, ox = 0.0f, oy = 0.0f;
    BorderAmount(rect.innerWidth, ix, iy);
    BorderAmount(rect.outerWidth, ox, oy);
    // T is larger than B after the flip, so T - iy and B + iy move inwards while T + oy and B - oy
    // move outwards.
    const float L = RendererX(rect.left), T = RendererY(rect.top), R = RendererX(rect.right),
                B = RendererY(rect.bottom);
    s_proxy->EnableClipping(GetClipCoords(clip));
    // The fill is inset by the inner width even when the border is transparent. On an 800-wide
    // frame, a rectangle from 10 to 110 with inner width 2 is filled from about 12 to 108.
    if (rect.fill.a != 0) {
        const float fill[4][2] = {{L + ix, T - iy}, {R - ix, T - iy}, {R - ix, B + iy}, {L + ix, B + iy}};
        SendQuad(fill, rect.depth, rect.fill);
    }
    // With both widths zero the bands would have no area, so none are sent.
    if (rect.border.a != 0 && (rect.innerWidth > 0.0f || rect.outerWidth > 0.0f)) {
        // Each band joins the outer rectangle to the inner one, so neighbours share their mitres.
        const float bands[4][4][2] = {
            {{L - ox, T + oy}, {R + ox, T + oy}, {R - ix, T - iy}, {L + ix, T - iy}},  // top
            {{L - ox, B - oy}, {L - ox, T + oy}, {L + ix, T - iy}, {L + ix, B + iy}},  // left
            {{R + ox, B - oy}, {L - ox, B - oy}, {L + ix, B + iy}, {R - ix, B + iy}},  // bottom
            {{R + ox, T + oy}, {R + ox, B - oy}, {R - ix, B + iy}, {R - ix, T - iy}},  // right
        };
        for (const auto& band : bands)
            SendQuad(band, rect.depth, rect.border);
    }
    s_proxy->DisableClipping();
}

void CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UITextLook& look)
{
    Compile(label, rect, clip, look, false);
}

void CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UITextLook& look)
{
    Compile(label, rect, clip, look, true);
}

void WrapWTextFancy(const std::wstring& text, long width, std::wstring& out, const UITextLook& style)
{
    FontSystem* fonts = FontSystem::instance();
    // The text is passed on unwrapped.
    if (fonts == nullptr) {
        out = text;
        return;
    }
    fonts->setAll(true);
    SelectFont(*fonts, style);
    const float wrapWidth = static_cast<float>(width) / kUnitsWide;
    constexpr unsigned long kShortCapacity = 2048;
    // Both buffers hold at least twice the text, which leaves space for added breaks and the
    // closing zero: up to 1023 characters get 2048 places, 1024 get 2048 and 3000 get 6000.
    if (text.size() < 1024) {
        wchar_t buffer[kShortCapacity];
        // Leaves out empty, not filled with stray characters, if the wrapping writes nothing. As
        // out is written only after the wrapping, it may be the same string as text.
        buffer[0] = 0;
        fonts->wrapStringFancy(text.c_str(), wrapWidth, buffer, kShortCapacity);
        out = buffer;
    } else {
        // Only texts this long allocate while they wrap.
        std::vector<wchar_t> buffer(text.size() * 2, 0);
        fonts->wrapStringFancy(text.c_str(), wrapWidth, buffer.data(), static_cast<unsigned long>(buffer.size()));
        out = buffer.data();
    }
    fonts->setAll(false);
}

void GetTextSize(const UITextLook& look, long& width, long& height) { TextSize(look, false, width, height); }
void GetTextSizeFancy(const UITextLook& look, long& width, long& height) { TextSize(look, true, width, height); }

void GetTextCharOffset(const UITextLook& look, const Rect_i& rect, long index, long& x, long& y)
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    SelectFont(*fonts, look);
    float offset = 0.0f;
    fonts->getPrintCharOffset(TextOf(look), static_cast<int>(index), &offset);
    // Zero at first, since GetAlignmentOffset may leave them alone.
    long ax = 0, ay = 0;
    GetAlignmentOffset(look, false, rect.width, rect.height, ax, ay);
    // Relative to the rectangle's corner: rect.x and rect.y are not added. A character 0.05 of the
    // frame into a text that starts at 10 lies at 40 + 10 = 50.
    x = static_cast<long>(offset * kUnitsWide + static_cast<float>(ax));
    // Plain text gets no line offset: y is the top of the aligned block for each index.
    y = ay;
}

void GetTextCharOffsetFancy(const UITextLook& look, const Rect_i& rect, long index, long& x, long& y)
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    SelectFont(*fonts, look);
    float ox = 0.0f, oy = 0.0f;
    fonts->getPrintFancyCharOffset(TextOf(look), static_cast<int>(index), &ox, &oy);
    long ax = 0, ay = 0;
    // The alignment of a marked-up text is measured as plain text too.
    GetAlignmentOffset(look, false, rect.width, rect.height, ax, ay);
    x = static_cast<long>(ox * kUnitsWide + static_cast<float>(ax));
    // Marked-up text has a vertical offset of its own, added to the start of the block.
    y = static_cast<long>(oy * kUnitsHigh + static_cast<float>(ay));
}

}  // namespace RenderUIPrim
