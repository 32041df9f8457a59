#include "Source/UserInterface/RenderUIPrim.h"

#include <algorithm>
#include <vector>

#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"

std::vector<RenderUIPrim::Record>* RenderUIPrim::s_records = nullptr;
std::vector<RenderUIPrim::Captured>* RenderUIPrim::s_capture = nullptr;
bool RenderUIPrim::s_captureComplete = true;

namespace {

bool HasDevice()
{
    int w = 0, h = 0;
    GFX_displayGetDeviceDims(w, h);
    return w > 0 && h > 0;
}

vector4 Colour(const Color_4b& c)
{
    return vector4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Draws solid pixel rectangles through one instance of "ui_flat".
void DrawRects(const std::vector<std::pair<Rect_i, Color_4b>>& rects)
{
    if (!HasDevice() || rects.empty())
        return;
    int W = 0, H = 0;
    RenderUIPrim::WindowSize(W, H);
    if (W <= 0 || H <= 0)
        return;
    dynHandle instance = GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false));
    if (!instance.isValid())
        return;
    if (!GFX_surfInstanceBind(instance)) {
        GFX_surfInstanceDestroy(&instance);
        return;
    }
    std::vector<FatVertex> vertices;
    vertices.reserve(rects.size() * 6);
    for (const auto& [r, c] : rects) {
        if (r.width <= 0 || r.height <= 0 || c.a == 0)
            continue;
        const float x0 = static_cast<float>(r.x) / W, x1 = static_cast<float>(r.x + r.width) / W;
        const float y0 = 1.0f - static_cast<float>(r.y) / H, y1 = 1.0f - static_cast<float>(r.y + r.height) / H;
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
        for (const auto& p : corners) {
            FatVertex v{};
            v.pos[0] = p[0];
            v.pos[1] = p[1];
            v.pos[3] = 1.0f;
            v.rgba[0] = c.r / 255.0f;
            v.rgba[1] = c.g / 255.0f;
            v.rgba[2] = c.b / 255.0f;
            v.rgba[3] = c.a / 255.0f;
            vertices.push_back(v);
        }
    }
    for (size_t start = 0; start < vertices.size(); start += 6 * 1000) {
        const int count = static_cast<int>(std::min<size_t>(6 * 1000, vertices.size() - start));
        for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
            GFX_drawDynamicFat(PRIM_Triangles, vertices.data() + start, count, nullptr, -1, 5);
    }
    GFX_surfInstanceDestroy(&instance);
}

Rect_i Intersect(const Rect_i& a, const Rect_i& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return Rect_i{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Selects the text's font at its pixel size; false without a font system font.
bool SelectFont(const UI::NewText& text)
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr || !fonts->loadBitmapFont(text.font))
        return false;
    return fonts->setFont(text.font, text.GetPixelSize());
}

bool Multiline(const std::wstring& s) { return s.find(L'\n') != std::wstring::npos; }

}  // namespace

void RenderUIPrim::WindowSize(int& width, int& height)
{
    UI::NewUIScreenManager::i()->GetWindowSize(width, height);
}

void RenderUIPrim::FillClipped(const Rect_i& rect, const Rect_i& clip, const Color_4b& colour)
{
    CaptureOther();
    const Rect_i r = Intersect(rect, clip);
    if (r.width <= 0 || r.height <= 0)
        return;
    if (s_records != nullptr) {
        Record rec;
        rec.kind = Record::Quad;
        rec.rect = r;
        rec.clip = clip;
        rec.colour = colour;
        s_records->push_back(rec);
    }
    if (HasDevice())
        DrawRects({{r, colour}});
}

void RenderUIPrim::BeginCapture(std::vector<Captured>* into)
{
    s_capture = into;
    s_captureComplete = true;
}

bool RenderUIPrim::EndCapture()
{
    const bool complete = s_capture != nullptr && s_captureComplete;
    s_capture = nullptr;
    return complete;
}

namespace {

Rect_i QuadRect(const UISolidColoredQuad& quad)
{
    return Rect_i{static_cast<int>(quad.corners[0][0]), static_cast<int>(quad.corners[0][1]),
                  static_cast<int>(quad.corners[2][0] - quad.corners[0][0]),
                  static_cast<int>(quad.corners[2][1] - quad.corners[0][1])};
}

Rect_i BorderRectRect(const UISolidColoredBorderRect& b)
{
    return Rect_i{static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1 - b.x0),
                  static_cast<int>(b.y1 - b.y0)};
}

// The solid rectangles of a bordered rectangle: the fill, then the border ring, which lies inside
// the rectangle (border width) and around it (outer width).
void AddBorderRectParts(const UISolidColoredBorderRect& b, const Rect_i& clip,
                        std::vector<std::pair<Rect_i, Color_4b>>& parts)
{
    const Rect_i rect = BorderRectRect(b);
    const int in = static_cast<int>(b.borderWidth), out = static_cast<int>(b.outerBorderWidth);
    const Rect_i ring{rect.x - out, rect.y - out, rect.width + 2 * out, rect.height + 2 * out};
    const int t = in + out;
    const Rect_i fill{rect.x + in, rect.y + in, rect.width - 2 * in, rect.height - 2 * in};
    parts.emplace_back(Intersect(fill, clip), b.fill);
    parts.emplace_back(Intersect(Rect_i{ring.x, ring.y, ring.width, t}, clip), b.border);
    parts.emplace_back(Intersect(Rect_i{ring.x, ring.y + ring.height - t, ring.width, t}, clip), b.border);
    parts.emplace_back(Intersect(Rect_i{ring.x, ring.y + t, t, ring.height - 2 * t}, clip), b.border);
    parts.emplace_back(Intersect(Rect_i{ring.x + ring.width - t, ring.y + t, t, ring.height - 2 * t}, clip), b.border);
}

void RecordQuad(std::vector<RenderUIPrim::Record>& records, const UISolidColoredQuad& quad)
{
    RenderUIPrim::Record rec;
    rec.kind = RenderUIPrim::Record::Quad;
    rec.rect = QuadRect(quad);
    rec.clip = rec.rect;
    rec.colour = quad.colour;
    records.push_back(rec);
}

void RecordBorderRect(std::vector<RenderUIPrim::Record>& records, const UISolidColoredBorderRect& b, const Rect_i& clip)
{
    RenderUIPrim::Record rec;
    rec.kind = RenderUIPrim::Record::BorderRect;
    rec.rect = BorderRectRect(b);
    rec.clip = clip;
    rec.colour = b.fill;
    rec.border = b.border;
    rec.borderWidth = b.borderWidth;
    rec.outerBorderWidth = b.outerBorderWidth;
    records.push_back(rec);
}

}  // namespace

// The same rectangles in the same order as drawing each primitive again, in one batch.
void RenderUIPrim::Replay(const std::vector<Captured>& primitives)
{
    if (s_records != nullptr)
        for (const Captured& c : primitives) {
            if (c.kind == Captured::Quad)
                RecordQuad(*s_records, c.quad);
            else
                RecordBorderRect(*s_records, c.border, c.clip);
        }
    if (!HasDevice())
        return;
    std::vector<std::pair<Rect_i, Color_4b>> parts;
    parts.reserve(primitives.size() * 5);
    for (const Captured& c : primitives) {
        if (c.kind == Captured::Quad)
            parts.emplace_back(QuadRect(c.quad), c.quad.colour);
        else
            AddBorderRectParts(c.border, c.clip, parts);
    }
    DrawRects(parts);
}

void RenderUIPrim::RenderQuad(UISolidColoredQuad& quad)
{
    if (s_capture != nullptr) {
        Captured c;
        c.kind = Captured::Quad;
        c.quad = quad;
        s_capture->push_back(c);
    }
    if (s_records != nullptr)
        RecordQuad(*s_records, quad);
    if (HasDevice())
        DrawRects({{QuadRect(quad), quad.colour}});
}

void RenderUIPrim::RenderBorderRect(UISolidColoredBorderRect& b, const Rect_i& clip)
{
    if (s_capture != nullptr) {
        Captured c;
        c.kind = Captured::BorderRect;
        c.border = b;
        c.clip = clip;
        s_capture->push_back(c);
    }
    if (s_records != nullptr)
        RecordBorderRect(*s_records, b, clip);
    if (!HasDevice())
        return;
    std::vector<std::pair<Rect_i, Color_4b>> parts;
    AddBorderRectParts(b, clip, parts);
    DrawRects(parts);
}

// The wrapped text's size in pixels, plain (one line unless it holds line breaks) or marked up;
// outputs untouched without a font.
static void TextSize(const UI::NewText& text, bool fancy, long& width, long& height)
{
    if (!SelectFont(text))
        return;
    int W = 0, H = 0;
    RenderUIPrim::WindowSize(W, H);
    const std::wstring& s = text.GetWrappedText();
    float w = 0.0f, h = 0.0f;
    if (fancy || Multiline(s))
        FontSystem::instance()->getPrintFancySize(s.c_str(), &w, &h);
    else
        FontSystem::instance()->getPrintSize(s.c_str(), &w, &h);
    width = static_cast<long>(w * static_cast<float>(W) + 0.99f);
    height = static_cast<long>(h * static_cast<float>(H) + 0.99f);
}

void RenderUIPrim::GetTextSize(const UI::NewText& text, long& width, long& height) { TextSize(text, false, width, height); }

void RenderUIPrim::GetTextSizeFancy(const UI::NewText& text, long& width, long& height) { TextSize(text, true, width, height); }

void RenderUIPrim::GetTextCharOffset(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y)
{
    x = rect.x, y = rect.y;
    if (!SelectFont(text))
        return;
    int W = 0, H = 0;
    WindowSize(W, H);
    float pen = 0.0f;
    FontSystem::instance()->getPrintCharOffset(text.GetWrappedText().c_str(), static_cast<int>(index), &pen);
    x = rect.x + static_cast<long>(pen * static_cast<float>(W));
}

void RenderUIPrim::GetTextCharOffsetFancy(const UI::NewText& text, const Rect_i& rect, long index, long& x, long& y)
{
    x = rect.x, y = rect.y;
    if (!SelectFont(text))
        return;
    int W = 0, H = 0;
    WindowSize(W, H);
    float px = 0.0f, py = 0.0f;
    FontSystem::instance()->getPrintFancyCharOffset(text.GetWrappedText().c_str(), static_cast<int>(index), &px, &py);
    x = rect.x + static_cast<long>(px * static_cast<float>(W));
    y = rect.y + static_cast<long>(py * static_cast<float>(H));
}

void RenderUIPrim::WrapWTextFancy(const std::wstring& text, long width, std::wstring& wrapped, const UI::NewText& style)
{
    if (!SelectFont(style)) {
        wrapped = text;
        return;
    }
    int W = 0, H = 0;
    WindowSize(W, H);
    const size_t size = text.size() >= 1024 ? text.size() * 2 : 2048;
    std::vector<wchar_t> buffer(size + 1, L'\0');
    FontSystem::instance()->wrapStringFancy(text.c_str(), static_cast<float>(width) / static_cast<float>(std::max(W, 1)),
                                            buffer.data(), static_cast<unsigned long>(size));
    wrapped = buffer.data();
}

static void Compile(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text, bool fancy)
{
    FontSystem* fonts = FontSystem::instance();
    if (clip.width <= 0 || clip.height <= 0) {
        if (fancy && fonts != nullptr)
            fonts->clear(label);
        return;
    }
    if (!SelectFont(text))
        return;
    int W = 0, H = 0;
    RenderUIPrim::WindowSize(W, H);
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const std::wstring& s = text.GetWrappedText();
    fonts->setColour(Colour(text.color));
    fonts->setDropShadow(text.dropShadow);
    fonts->setDropShadowOffset(1.0f / fw, -1.0f / fh);
    fonts->setJustification(FontSystem::Left);
    const bool multi = fancy || Multiline(s);
    float tw = 0.0f, th = 0.0f;
    if (multi)
        fonts->getPrintFancySize(s.c_str(), &tw, &th);
    else
        fonts->getPrintSize(s.c_str(), &tw, &th);
    const float lineHeight = fonts->getFontHeight();
    float shrink = 1.0f;
    const float rw = static_cast<float>(rect.width) / fw, rh = static_cast<float>(rect.height) / fh;
    if (tw > rw && tw > 0.0f)
        shrink = std::min(shrink, rw / tw);
    if (th > rh && th > 0.0f)
        shrink = std::min(shrink, rh / th);
    shrink = std::max(shrink, std::min(text.minShrink, 1.0f));
    const float sw = tw * shrink, sh = th * shrink;
    float left = static_cast<float>(rect.x) / fw;
    float top = 1.0f - static_cast<float>(rect.y) / fh;
    if (text.hAlign == 1)
        left += (rw - sw) * 0.5f;
    else if (text.hAlign == 2)
        left += rw - sw;
    if (text.vAlign == 1)
        top -= (rh - sh) * 0.5f;
    else if (text.vAlign == 2)
        top -= rh - sh;
    const float baseY = top - lineHeight;
    const vector4 clipRect(static_cast<float>(clip.x) / fw, 1.0f - static_cast<float>(clip.y) / fh,
                           static_cast<float>(clip.x + clip.width) / fw, 1.0f - static_cast<float>(clip.y + clip.height) / fh);
    if (multi)
        fonts->compileFancy(label, left, baseY, clipRect, s.c_str());
    else
        fonts->compile(label, left, baseY, clipRect, s.c_str());
    if (shrink < 1.0f)
        fonts->transform(label, left * (1.0f - shrink), top * (1.0f - shrink), shrink);
}

void RenderUIPrim::CompileWText(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text)
{
    CaptureOther();
    Compile(label, rect, clip, text, false);
}

void RenderUIPrim::CompileWTextFancy(unsigned long label, const Rect_i& rect, const Rect_i& clip, const UI::NewText& text)
{
    CaptureOther();
    Compile(label, rect, clip, text, true);
}

void RenderUIPrim::RenderWText(const UI::NewText& text, unsigned long label)
{
    CaptureOther();
    if (s_records != nullptr) {
        Record rec;
        rec.kind = Record::Text;
        rec.rect = text.LastRect();
        rec.clip = text.LastClip();
        rec.colour = text.color;
        rec.text = text.GetWrappedText();
        s_records->push_back(rec);
    }
    if (!HasDevice())
        return;
    if (FontSystem* fonts = FontSystem::instance())
        fonts->print(label);
}
