// The legacy element's drawing: background (fill and border, disabled graphic, movie, background
// graphics), then the children in list order, then the lines, everything culled against and cut
// to the clip rectangle it was given. Rectangles touch when they meet, edges included.
#include <algorithm>

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

namespace {

// Because edges count, {0, 0, 10, 10} touches {10, 0, 5, 5}, and the intersection of the two then
// has a width of zero.
bool Touch(const Rect_i& a, const Rect_i& b)
{
    return a.y + a.height >= b.y && b.y + b.height >= a.y && a.x + a.width >= b.x && b.x + b.width >= a.x;
}

// {0, 0, 10, 10} and {6, 4, 10, 10} give {6, 4, 4, 6}. Rectangles that lie apart give a negative
// width or height, which is why the drawing methods test with Touch first.
Rect_i Intersect(const Rect_i& a, const Rect_i& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return Rect_i{left, top, right - left, bottom - top};
}

}  // namespace

// The origin is the final drawing position worked out by the caller, so m_position is not added
// here. A hidden or fully clipped element returns before its OnDraw handler and before its
// children.
void InterfaceElement::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    if (!m_visible)
        return;
    const Rect_i rect{origin.x, origin.y, m_size.width, m_size.height};
    if (!Touch(rect, clip))
        return;
    DrawBackground(rect, clip);
    // The margins come off on both sides: a 100 by 50 element at (0, 0) with margins of 5 has a 90
    // by 40 interior at (5, 5). Children and lines are cut to this interior, while the background
    // covers the full rectangle.
    const Rect_i inner{rect.x + m_marginWidth, rect.y + m_marginHeight, m_size.width - 2 * m_marginWidth,
                       m_size.height - 2 * m_marginHeight};
    if (!Touch(inner, clip))
        return;
    const Rect_i innerClip = Intersect(inner, clip);
    DrawChildren(Vector_2i{inner.x, inner.y}, innerClip);
    DrawLines(Vector_2i{inner.x, inner.y}, innerClip);
}

void InterfaceElement::DrawBackground(const Rect_i& rect, const Rect_i& clip)
{
    // The handler runs before anything is painted, so the colours, flags and graphics below are
    // read after it has finished.
    RunLuaString(m_handlers[HT_OnDraw]);
    if (!Touch(rect, clip))
        return;
    const Rect_i visible = Intersect(rect, clip);
    // The bordered form receives the whole rectangle and the clip separately, since its border
    // must follow the real edges. The plain fill needs only the visible part, and is left out when
    // the background colour is fully transparent.
    if (m_borderWidth > 0 || m_outerBorderWidth > 0)
        FillBorderRect(m_enabled ? m_backgroundColor : m_disabledColor, rect,
                       m_enabled ? m_borderColor : m_disabledBorderColor, m_borderWidth, m_outerBorderWidth, clip);
    else if (m_backgroundColor.a != 0)
        FillRect(m_enabled ? m_backgroundColor : m_disabledColor, rect, visible);
    // A disabled graphic replaces the movie and both background graphics; the fill and border
    // painted above stay beneath it.
    if (!m_enabled && m_disabledGraphic != nullptr) {
        m_disabledGraphic->Draw(rect, visible, 0, 0);
        return;
    }
    bool movieDrawn = false;
    if (m_backgroundVideo != nullptr && m_videoCreated) {
        // The movie is started by the first draw that reaches it. As long as Play fails, each draw
        // tries again and the background graphic is shown instead.
        if (!m_videoStarted && m_backgroundVideo->Play(nullptr, false, true, true, m_videoLoop))
            m_videoStarted = true;
        if (m_videoStarted) {
            m_backgroundVideo->Draw(this, rect, clip);
            movieDrawn = true;
        }
    }
    if (!movieDrawn && m_backgroundGraphic != nullptr && m_backgroundGraphicVisible) {
        Graphic& graphic = *m_backgroundGraphic;
        const Color_4b own = graphic.GetColor();
        const bool ownBlackAndWhite = graphic.GetBlackAndWhite();
        if (m_greyscale)
            graphic.SetBlackAndWhite(true);
        // An alpha of zero means no tint is set, and the graphic keeps its own colour.
        if (m_backgroundGraphicColor.a != 0)
            graphic.SetColor(m_backgroundGraphicColor);
        if (m_backgroundRepeat) {
            const Vector_2i absolute = GetAbsolutePosition();
            graphic.DrawRepeat(Vector_2i{rect.x, rect.y}, Rect_i{absolute.x, absolute.y, m_size.width, m_size.height},
                               visible);
        } else {
            graphic.Draw(rect, visible, static_cast<unsigned>(m_backgroundHAlign), static_cast<unsigned>(m_backgroundVAlign));
        }
        // Given back as they were: the graphic may be shared, and its own black-and-white flag
        // (from its file) is kept rather than cleared.
        graphic.SetColor(own);
        graphic.SetBlackAndWhite(ownBlackAndWhite);
    }
    // The second graphic goes on top of the movie or the first graphic, with neither the tint nor
    // the greyscale setting applied to it.
    if (m_backgroundGraphic2 != nullptr && m_backgroundGraphic2Visible) {
        if (m_backgroundRepeat) {
            const Vector_2i absolute = GetAbsolutePosition();
            m_backgroundGraphic2->DrawRepeat(Vector_2i{rect.x, rect.y},
                                             Rect_i{absolute.x, absolute.y, m_size.width, m_size.height}, visible);
        } else {
            m_backgroundGraphic2->Draw(rect, visible, static_cast<unsigned>(m_backgroundHAlign),
                                       static_cast<unsigned>(m_backgroundVAlign));
        }
    }
}

void InterfaceElement::DrawChildren(const Vector_2i& innerOrigin, const Rect_i& innerClip)
{
    for (InterfaceElement* child : m_children) {
        // Recorded before the visibility and culling tests, so hidden and skipped children get the
        // current clip rectangle too.
        child->m_lastClipRect = innerClip;
        if (!child->m_visible)
            continue;
        Vector_2i at{innerOrigin.x + child->m_position.x, innerOrigin.y + child->m_position.y};
        // Alignment shifts the child by the free space on top of its own position. In a parent 200
        // wide with margins of 10, a child 40 wide has 140 free: code 1 adds 70, code 2 adds 140,
        // and other codes add nothing.
        const int freeWidth = m_size.width - 2 * m_marginWidth - child->m_size.width;
        const int freeHeight = m_size.height - 2 * m_marginHeight - child->m_size.height;
        if (child->m_hAlign == 1)
            at.x += freeWidth / 2;
        else if (child->m_hAlign == 2)
            at.x += freeWidth;
        if (child->m_vAlign == 1)
            at.y += freeHeight / 2;
        else if (child->m_vAlign == 2)
            at.y += freeHeight;
        // A child without area is skipped explicitly, because Touch would accept an empty
        // rectangle.
        if (child->m_size.width < 1 || child->m_size.height < 1 ||
            !Touch(Rect_i{at.x, at.y, child->m_size.width, child->m_size.height}, innerClip))
            continue;
        // A child that is itself disabled, or whose parent is enabled, is drawn as it is. An
        // enabled child of a disabled parent is switched off for the draw only. Its own children
        // then see a disabled parent, so the look spreads down the whole tree.
        if (m_enabled || !child->m_enabled) {
            child->Draw2(at, innerClip);
        } else {
            // Drawn with its disabled look; it stays enabled.
            child->OnEnable(false);
            child->m_enabled = false;
            child->Draw2(at, innerClip);
            // The hook and the field are both put back after the draw; without this the child
            // would stay disabled once its parent was enabled again.
            child->OnEnable(true);
            child->m_enabled = true;
        }
    }
}

// With an element at (100, 100) and margins of 5, the inner origin is (105, 105), and a line
// starting at (0, 0) is drawn from (110, 110).
void InterfaceElement::DrawLines(const Vector_2i& innerOrigin, const Rect_i& innerClip)
{
    if (m_lines.empty())
        return;
    // The margin counts a second time for lines.
    const Vector_2i origin{innerOrigin.x + m_marginWidth, innerOrigin.y + m_marginHeight};
    for (const Line& line : m_lines)
        DrawLine(origin, line, innerClip);
}

// Unpacks the stored line and shifts both ends by the origin; the overload below does the drawing.
void InterfaceElement::DrawLine(const Vector_2i& origin, const Line& line, const Rect_i& clip)
{
    Vector_2i from, to;
    Color_4b colour;
    long width = 0;
    bool flag = false;
    line.Get(from, to, colour, width, flag);
    DrawLine(colour, Vector_2i{origin.x + from.x, origin.y + from.y}, Vector_2i{origin.x + to.x, origin.y + to.y},
             width, clip, flag);
}

void InterfaceElement::DrawLine(const Color_4b& colour, const Vector_2i& from, const Vector_2i& to, long width,
                                const Rect_i& clip, bool flag)
{
    UISolidColoredLine line;
    line.colour = colour;
    line.x0 = static_cast<float>(from.x), line.y0 = static_cast<float>(from.y);
    line.x1 = static_cast<float>(to.x), line.y1 = static_cast<float>(to.y);
    line.width = static_cast<float>(width);
    line.direction = flag ? 0 : 1;
    line.depth = 1.0f;
    RenderUIPrim::RenderLine(line, clip);
}

// The quad is cut here because RenderQuad takes no clip rectangle. The corners run from top left
// to top right, bottom right and bottom left.
void InterfaceElement::FillRect(const Color_4b& colour, const Rect_i& rect, const Rect_i& clip)
{
    const Rect_i cut = Intersect(rect, clip);
    UIVertexColoredQuad quad;
    const float left = static_cast<float>(cut.x), top = static_cast<float>(cut.y);
    const float right = static_cast<float>(cut.x + cut.width), bottom = static_cast<float>(cut.y + cut.height);
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        quad.colours[i] = colour;
        quad.corners[i][0] = corners[i][0], quad.corners[i][1] = corners[i][1];
    }
    quad.depth = 1.0f;
    RenderUIPrim::RenderQuad(quad);
}

// The edges are passed on uncut, together with the clip. Cutting them here would draw a border
// along the clip edge, where the element has none.
void InterfaceElement::FillBorderRect(const Color_4b& fill, const Rect_i& rect, const Color_4b& border, long innerWidth,
                                      long outerWidth, const Rect_i& clip)
{
    if (!Touch(rect, clip))
        return;
    UISolidColoredBorderRect prim;
    prim.fill = fill;
    prim.border = border;
    prim.left = static_cast<float>(rect.x);
    prim.top = static_cast<float>(rect.y);
    prim.right = static_cast<float>(rect.x + rect.width);
    prim.bottom = static_cast<float>(rect.y + rect.height);
    prim.innerWidth = static_cast<float>(innerWidth);
    prim.outerWidth = static_cast<float>(outerWidth);
    prim.depth = 1.0f;
    RenderUIPrim::RenderBorderRect(prim, clip);
}

}  // namespace UI
