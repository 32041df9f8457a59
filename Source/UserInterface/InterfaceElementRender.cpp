// Drawing an element tree depth first: cull, base (colours, border, background art or video,
// "onDraw"), children clipped to the inner rectangle, foreground.
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

namespace {

Rect_i Moved(const Rect_i& r, const Vector_2i& offset) { return Rect_i{r.x + offset.x, r.y + offset.y, r.width, r.height}; }

// Whether two rectangles touch (a shared edge counts).
bool Touch(const Rect_i& a, const Rect_i& b)
{
    // The comparisons are inclusive, so with a at x 0, width 10 and b at x 10, the test 10 >= 10
    // holds and the two touch, although their intersection is 0 wide.
    return a.x + a.width >= b.x && b.x + b.width >= a.x && a.y + a.height >= b.y && b.y + b.height >= a.y;
}

// The result is not clamped: for rectangles that lie apart the size goes negative. With x 0, width
// 10 against x 15, width 10, left is 15 and right is 10, giving width -5. Callers must test first,
// as FillRect does with Touch, or test the result, as RenderChildren does.
Rect_i Intersect(const Rect_i& a, const Rect_i& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return Rect_i{left, top, right - left, bottom - top};
}

}  // namespace

InterfaceElement::DrawRecording* InterfaceElement::ms_drawRecording = nullptr;
uint64_t InterfaceElement::ms_drawGeneration = 0;

// Compares the exact dynamic type, so a class derived from either of these yields 0 even if it
// changes nothing about the drawing.
int8_t InterfaceElement::ComputePlainKind() const
{
    return (typeid(*this) == typeid(InterfaceElement) || typeid(*this) == typeid(NewFrame)) ? 1 : 0;
}

// Takes a snapshot of the values that StillDrawnAsRecorded compares later. A field added here must
// be added to that comparison too, and the four flag bits must keep the same values in both
// places.
InterfaceElement::DrawKey InterfaceElement::MakeDrawKey() const
{
    DrawKey key;
    key.outer = m_layout.outerRect;
    key.frame = m_layout.frameRect;
    key.inner = m_layout.innerRect;
    key.background = m_backgroundColor;
    key.border = m_borderColor;
    key.disabled = m_disabledColor;
    key.disabledBorder = m_disabledBorderColor;
    key.borderWidth = m_borderWidth;
    key.outerBorderWidth = m_outerBorderWidth;
    key.layoutStatus = m_layout.status;
    key.bits = (m_visible ? 1u : 0u) | (m_enabled ? 2u : 0u) | (m_noClip ? 4u : 0u) | (m_clipChildren ? 8u : 0u);
    return key;
}

// Returns true only if each recorded element still matches its key; the drawn ones then carry the
// new frame number. On false the marks are as they were before the call, and the caller cannot
// reuse the recording. Element pointers are followed without a check, so the elements must outlive
// the recording.
bool InterfaceElement::StillDrawnAsRecorded(DrawRecording& recording, int32_t frame)
{
    // Run for every element of a screen each frame: compare in place, without branches per field.
    const auto rectDiff = [](const Rect_i& a, const Rect_i& b) {
        // Copying the bytes into integers keeps the access within the aliasing rules, and XOR
        // leaves zero only where the bits are equal.
        uint64_t x[2], y[2];
        static_assert(sizeof(Rect_i) == sizeof x, "a rectangle is four 32-bit values");
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        return (x[0] ^ y[0]) | (x[1] ^ y[1]);
    };
    // Widths are compared by bits and not as floats: 0.0 and -0.0 count as a change.
    const auto wordDiff = [](const auto& a, const auto& b) {
        static_assert(sizeof a == sizeof(uint32_t), "a colour or width is one 32-bit value");
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        return static_cast<uint64_t>(x ^ y);
    };
    // Drawn elements are marked as the walk goes (one pass over the elements); a change found
    // later gives the marked ones back the frame they were last drawn in.
    const auto giveBack = [&recording](size_t count) {
        // Entry number count is the one that failed and has not been marked yet, so the loop stops
        // before it.
        for (size_t i = 0; i < count; ++i)
            if (recording.entries[i].drawn)
                recording.entries[i].element->MarkDrawn(recording.frame);
        return false;
    };
    const size_t count = recording.entries.size();
    for (size_t i = 0; i < count; ++i) {
        const RetainedDraw& r = recording.entries[i];
        InterfaceElement* e = r.element;
        // The key holds rectangles, colours, widths and flags but no art or scripts, so an element
        // that fails this test cannot be judged by its key.
        if (!e->DrawsOnlyColoursSoFar())
            return giveBack(i);
        const DrawKey& k = r.key;
        const UILayout& l = e->m_layout;
        const uint32_t bits = (e->m_visible ? 1u : 0u) | (e->m_enabled ? 2u : 0u) | (e->m_noClip ? 4u : 0u) |
                              (e->m_clipChildren ? 8u : 0u);
        // Differences are gathered with OR, so one test at the end covers every field; a single
        // differing bit makes the sum nonzero.
        const uint64_t diff = rectDiff(l.outerRect, k.outer) | rectDiff(l.frameRect, k.frame) |
                              rectDiff(l.innerRect, k.inner) | wordDiff(e->m_backgroundColor, k.background) |
                              wordDiff(e->m_borderColor, k.border) | wordDiff(e->m_disabledColor, k.disabled) |
                              wordDiff(e->m_disabledBorderColor, k.disabledBorder) |
                              wordDiff(e->m_borderWidth, k.borderWidth) |
                              wordDiff(e->m_outerBorderWidth, k.outerBorderWidth) | (l.status ^ k.layoutStatus) |
                              (bits ^ k.bits);
        if (diff != 0)
            return giveBack(i);
        if (r.drawn)
            e->MarkDrawn(frame);
    }
    // Moved on only after a full match, so that a later mismatch gives the marks back this frame
    // and not an older one.
    recording.frame = frame;
    return true;
}

// Elements that are hidden or culled are recorded too, with drawn false, so that one becoming
// visible or moving into view shows up as a difference. Their children are not walked and get no
// entries.
void InterfaceElement::DoRender(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    DrawRecording* recording = ms_drawRecording;
    // One element that draws more than colours rules out reuse of the whole recording; nothing in
    // the walk sets the flag back.
    if (recording != nullptr && recording->retainable && !DrawsOnlyColours())
        recording->retainable = false;
    if (!GetVisible()) {
        if (recording != nullptr)
            recording->entries.push_back(RetainedDraw{this, MakeDrawKey(), false});
        return;
    }
    // The layout must be brought up to date before the rectangles are read for culling and before
    // the key is taken.
    DoLayout(nullptr, nullptr, 0);
    const Rect_i outer = Moved(m_layout.outerRect, offset);
    const bool touches = outer.y + outer.height >= clip.y && clip.y + clip.height >= outer.y &&
                         outer.x + outer.width >= clip.x && clip.x + clip.width >= outer.x;
    // An element with m_noClip is drawn even when it lies wholly outside the clip rectangle.
    if (!touches && !m_noClip) {
        if (recording != nullptr)
            recording->entries.push_back(RetainedDraw{this, MakeDrawKey(), false});
        UpdateClippedStats(clip, 0);
        return;
    }
    if (recording != nullptr)
        recording->entries.push_back(RetainedDraw{this, MakeDrawKey(), true});
    // A depth of -1 marks an element that was drawn; UpdateClippedStats stores 0 or more for
    // culled ones.
    m_layout.cullDepth = -1;
    m_layout.lastDrawnFrame = static_cast<int32_t>(NewUIScreenManager::FrameCounter());
    // Bit 0 of the flags means enabled. It is only ever cleared on the way down, so an enabled
    // child of a disabled element is drawn as disabled: flags 3 become 2 here and stay 2 below.
    const int drawFlags = m_enabled ? flags : (flags & ~1);
    RenderBase(offset, clip, drawFlags);
    // Only the children get the narrower clip; the base and the foreground of this element keep
    // the one handed in.
    Rect_i childClip = clip;
    if (m_clipChildren)
        childClip = Intersect(clip, Moved(m_layout.innerRect, offset));
    RenderChildren(offset, childClip, drawFlags);
    RenderFore(offset, clip, drawFlags);
}

void InterfaceElement::RenderChildren(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // An intersection that is empty or negative ends here, so below it not even children with
    // m_noClip are reached.
    if (clip.width < 1 || clip.height < 1)
        return;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->DoRender(offset, clip, flags);
}

// Records for a culled subtree which rectangle cut it off and how far each element lies below the
// culled one: 0 for that element, 1 for its children, 2 for theirs.
void InterfaceElement::UpdateClippedStats(const Rect_i& clip, int depth)
{
    m_layout.cullRect = clip;
    m_layout.cullDepth = depth;
    for (InterfaceElement* child : m_children)
        child->UpdateClippedStats(clip, depth + 1);
}

// The quad itself is cut to the clip, so no clip rectangle is passed on. A fill from x 0 to 100
// with a clip from 20 to 60 is sent as 20 to 60, with its corners running around the rectangle
// from top left.
void InterfaceElement::FillRect(const Color_4b& colour, const Rect_i& rect, const Rect_i& clip)
{
    if (!Touch(rect, clip))
        return;
    const Rect_i r = Intersect(rect, clip);
    UISolidColoredQuad quad;
    quad.colour = colour;
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = static_cast<float>(r.x + r.width), y1 = static_cast<float>(r.y + r.height);
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
        quad.corners[i][0] = corners[i][0], quad.corners[i][1] = corners[i][1];
    quad.w = 1.0f;
    RenderUIPrim::RenderQuad(quad);
}

// Unlike FillRect this sends the whole rectangle along with the clip: cutting it first would put a
// border along the cut edge.
void InterfaceElement::FillBorderRect(const Color_4b& fill, const Rect_i& rect, const Color_4b& border, float width,
                                      float outerWidth, const Rect_i& clip)
{
    if (!Touch(rect, clip))
        return;
    UISolidColoredBorderRect r;
    r.fill = fill;
    r.border = border;
    r.x0 = static_cast<float>(rect.x);
    r.y0 = static_cast<float>(rect.y);
    r.x1 = static_cast<float>(rect.x + rect.width);
    r.y1 = static_cast<float>(rect.y + rect.height);
    r.borderWidth = width;
    r.outerBorderWidth = outerWidth;
    r.w = 1.0f;
    RenderUIPrim::RenderBorderRect(r, clip);
}

// Draws from back to front: fill and border, then video or first graphic, then the second graphic.
// Later steps cover earlier ones, so the order matters.
void InterfaceElement::RenderBaseIE(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // The script runs before any colour or rectangle is read, so what it changes on this element
    // already shows in this draw.
    RunLuaString(m_handlers[HT_OnDraw]);
    const Rect_i r = Moved(m_layout.frameRect, offset);
    const bool enabled = (flags & 1) != 0;
    const Color_4b& fill = enabled ? m_backgroundColor : m_disabledColor;
    const Color_4b& border = enabled ? m_borderColor : m_disabledBorderColor;
    if (m_borderWidth > 0.0f || m_outerBorderWidth > 0.0f)
        FillBorderRect(fill, r, border, m_borderWidth, m_outerBorderWidth, clip);
    else if (m_backgroundColor.a != 0)
        FillRect(fill, r, clip);
    // The disabled graphic stands in for the video and both background graphics, hence the early
    // return.
    if (!enabled && m_disabledGraphic != nullptr) {
        m_disabledGraphic->SetScale(m_layout.computedScale);
        m_disabledGraphic->Draw(r, clip, 0, 0);
        return;
    }
    bool skipFirst = false;
    if (m_backgroundVideo != nullptr && m_videoShown) {
        // Play is tried again on each draw until it succeeds once. Until then skipFirst stays
        // false and the first graphic fills the place of the video.
        if (!m_videoStarted && m_backgroundVideo->Play(nullptr, false, true, true, m_videoLoop))
            m_videoStarted = true;
        if (m_videoStarted) {
            m_backgroundVideo->Draw(this, r, clip);
            skipFirst = true;
        }
    }
    if (!skipFirst && m_backgroundGraphic != nullptr && m_backgroundGraphicVisible && !m_backgroundRepeat) {
        // Copied elements share the graphic object, so the tint must be put back after drawing or
        // it would show up wherever else the graphic is used. A tint with alpha 0 means none: the
        // graphic keeps its own colour.
        const Color_4b saved = m_backgroundGraphic->GetColor();
        if (m_backgroundGraphicColor.a != 0)
            m_backgroundGraphic->SetColor(m_backgroundGraphicColor);
        m_backgroundGraphic->SetScale(m_layout.computedScale);
        m_backgroundGraphic->Draw(r, clip, static_cast<unsigned>(m_bgHAlign), static_cast<unsigned>(m_bgVAlign));
        m_backgroundGraphic->SetColor(saved);
    }
    // Has no tint of its own and is drawn over a playing video as well as over the first graphic.
    if (m_backgroundGraphic2 != nullptr && m_backgroundGraphic2Visible && !m_backgroundRepeat) {
        m_backgroundGraphic2->SetScale(m_layout.computedScale);
        m_backgroundGraphic2->Draw(r, clip, static_cast<unsigned>(m_bgHAlign), static_cast<unsigned>(m_bgVAlign));
    }
}

}  // namespace UI
