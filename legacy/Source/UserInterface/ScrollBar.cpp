// The legacy scroll bar's own members: the sub-elements made, the clamping with its handlers,
// stepping, the wheel and paging, layout and the thumb, dragging, loading and copying.
#include "Source/UserInterface/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Edges count as outside: a part at x 0 with width 16 accepts 1 to 15. A null part contains
// nothing, so OnMousePressed can pass the current parts unchecked.
bool StrictlyInsidePart(const InterfaceElement* e, const Vector_2i& p)
{
    if (e == nullptr)
        return false;
    const Rect_i r = e->GetDimensions();
    return r.x < p.x && p.x < r.x + r.width && r.y < p.y && p.y < r.y + r.height;
}

// Compares handlers by value and adds only a new one. ConnectSteps runs again after each copy and
// load, and a handler stored twice would move the bar two steps for one click.
template <class T>
void ConnectOnce(std::vector<T>& callbacks, T handler)
{
    for (T existing : callbacks)
        if (existing == handler)
            return;
    callbacks.push_back(handler);
}

}  // namespace

// ---- thumb ----

ScrollBarTrackButton::ScrollBarTrackButton(LuaConfig& config) : NewButton(config) {}

// Only the left button starts a drag. Taking the manager's lock is what lets OnMouseMoved act, and
// the grab offset keeps the grabbed spot of the thumb under the pointer.
void ScrollBarTrackButton::OnMousePressed(const Vector_2i& point, const MouseButton& button)
{
    NewButton::OnMousePressed(point, button);
    if (button.buttons & MB_LeftDown) {
        NewUIScreenManager::ms_mouseInputLock = this;
        m_grabOffset = point;
    }
}

void ScrollBarTrackButton::OnMouseMoved(const Vector_2i& point, const MouseButton&)
{
    // The manager's lock is the drag: it lasts from the left press to the release.
    if (NewUIScreenManager::ms_mouseInputLock != this || m_owner == nullptr)
        return;
    // The point is relative to the thumb, so the thumb's position is added and the grab offset
    // taken off. A thumb at y 40, grabbed at 6, with the mouse now at 9, asks for 40 + 9 - 6 = 43.
    // The bar turns that into a whole position and places the thumb itself.
    const Vector_2i at = GetPosition();
    m_owner->SetScrollButtonPosition(Vector_2i{at.x + point.x - m_grabOffset.x, at.y + point.y - m_grabOffset.y});
}

// Recomputed at each draw because UpdateTrackButton changes the thumb's length with the range and
// the frame. A 20 high graphic in a 180 high thumb sits at y 80.
void ScrollBarTrackButton::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    // The graphic keeps its own size, centred in the thumb however long the thumb is.
    if (m_backgroundGraphic != nullptr)
        m_backgroundGraphic->m_position =
            Vector_2i{static_cast<int>((m_size.width - m_backgroundGraphic->m_size.width) * 0.5f),
                      static_cast<int>((m_size.height - m_backgroundGraphic->m_size.height) * 0.5f)};
    NewButton::Draw2(origin, clip);
}

// ---- bar ----

void NewScrollBar::Init()
{
    m_position = 0;
    m_maximum = 100;
    m_minimum = 0;
    m_stepSize = 5;
    m_pageSize = 20;
    m_resizeBarToParent = true;
    m_orientation = SBO_Vertical;
    // The four buttons and two thumbs are made without a parent. SetOrientation makes the pair and
    // the thumb in use children of the bar; the others stay detached but owned.
    m_btnUp = new NewButton(nullptr, "m_btnUp", false);
    m_btnDown = new NewButton(nullptr, "m_btnDown", false);
    m_btnRight = new NewButton(nullptr, "m_btnRight", false);
    m_btnLeft = new NewButton(nullptr, "m_btnLeft", false);
    m_trackVer = new ScrollBarTrackButton(nullptr, "m_btnTrackVer");
    m_trackHorz = new ScrollBarTrackButton(nullptr, "m_btnTrackHorz");
    m_trackVer->m_owner = m_trackHorz->m_owner = this;
    // OnResize uses the track frame without a null check, so it must exist before the bar is laid
    // out. It hands its mouse input to the bar, whose OnMousePressed does the paging.
    m_trackFrame = new NewFrame(this, "m_frmTrack");
    m_trackFrame->m_giveParentMouseInput = true;
    // Steps also on a bar made without a style; copies keep one connection per button.
    ConnectSteps();
    SetOrientation(SBO_Vertical);
}

// Down and right raise the position, up and left lower it. Both orientations are connected at
// once, so a change of orientation needs no new connections.
void NewScrollBar::ConnectSteps()
{
    for (NewButton* b : {m_btnDown, m_btnRight})
        ConnectOnce<NewButton::ClickedCallback>(b->m_buttonClickedCallbacks, &NewScrollBar::OnStepUpClicked);
    for (NewButton* b : {m_btnUp, m_btnLeft})
        ConnectOnce<NewButton::ClickedCallback>(b->m_buttonClickedCallbacks, &NewScrollBar::OnStepDownClicked);
}

// Assigns into the parts this bar already owns, so pointers to them stay good. The scroll and
// release signals are not assigned here: the target keeps its own handlers, and the closing
// SetScrollPosition runs the scroll ones. A ScrollView relies on this when it copies its bars.
NewScrollBar& NewScrollBar::operator=(const NewScrollBar& o)
{
    if (&o == this)
        return *this;
    CopyNoChildren(o);
    m_position = o.m_position;
    m_maximum = o.m_maximum;
    m_minimum = o.m_minimum;
    m_stepSize = o.m_stepSize;
    m_pageSize = o.m_pageSize;
    m_resizeBarToParent = o.m_resizeBarToParent;
    m_orientation = o.m_orientation;
    m_sliderTextLabel = o.m_sliderTextLabel;
    *m_btnUp = *o.m_btnUp;
    *m_btnDown = *o.m_btnDown;
    *m_btnRight = *o.m_btnRight;
    *m_btnLeft = *o.m_btnLeft;
    *m_trackVer = *o.m_trackVer;
    *m_trackHorz = *o.m_trackHorz;
    // Set after the thumb assignments, so that whatever those leave in the field, a drag moves
    // this bar and not the source.
    m_trackVer->m_owner = m_trackHorz->m_owner = this;
    CopyTrackFrame(*o.m_trackFrame);
    m_soundOnPage = o.m_soundOnPage;
    ConnectSteps();
    // SetOrientation removes the old parts through m_decrease, m_increase and m_track, not through
    // m_orientation, so the field may already hold the new value. The layout then needs the new
    // parts, and the position comes last because placing the thumb needs the range and the size.
    SetOrientation(m_orientation);
    OnResize(m_size.width, m_size.height);
    SetScrollPosition(m_position);
    return *this;
}

void NewScrollBar::CopyTrackFrame(const InterfaceElement& settings)
{
    // The name is held as a copy of its own, since CopyNoChildren can overwrite the frame's.
    const std::string name = m_trackFrame->GetName();
    m_trackFrame->CopyNoChildren(settings);
    m_trackFrame->SetName(name.c_str());
    m_trackFrame->m_giveParentMouseInput = true;
}

// Takes ownership of the replacement and gives it the old button's name. The replacement is not
// yet a child: the caller must run SetOrientation afterwards, as Load does.
void NewScrollBar::ReplaceButton(NewButton*& slot, NewButton* replacement)
{
    const std::string name = slot->GetName();
    // Compared before the delete, while the old pointer still means something. Without the update
    // below, m_decrease or m_increase would go on pointing at a deleted button, which
    // SetOrientation would then try to remove.
    const bool first = slot == m_decrease, second = slot == m_increase;
    // Out of the child list first, so that the list never holds a deleted button.
    RemoveChildR(slot);
    delete slot;
    slot = replacement;
    slot->SetName(name.c_str());
    if (first)
        m_decrease = slot;
    if (second)
        m_increase = slot;
}

// The style comes first because it overwrites the whole bar; the description's own keys then
// change single values. Position and range are stored unchecked on the way, and the closing
// SetScrollPosition clamps the one to the other.
void NewScrollBar::Load(LuaConfig& config)
{
    std::string styleName;
    NewScrollBar* style = nullptr;
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        // The default style is used only when no style is named. A named style that isn't found
        // leaves the bar's present values.
        if (ReadString(config, "scrollBarStyle", styleName, 255))
            style = sheet->FindScrollBarStyle(config, styleName.c_str());
        else
            style = sheet->DefaultScrollBarStyle();
    }
    if (style != nullptr && style != this)
        *this = *style;
    // Stored as written; a reversed range is put right by the next SetRange.
    float low = static_cast<float>(m_minimum), high = static_cast<float>(m_maximum);
    // The pair is read as floats and cut toward zero: 0.5 and 10.7 are stored as 0 and 10.
    if (ReadPair(config, "range", low, high))
        m_minimum = static_cast<int32_t>(low), m_maximum = static_cast<int32_t>(high);
    ReadInt(config, "scrollPosition", m_position);
    ReadInt(config, "stepSize", m_stepSize);
    ReadInt(config, "pageSize", m_pageSize);
    ReadBool(config, "resizeToParent", m_resizeBarToParent);
    ReadString(config, "sliderTextLabel", m_sliderTextLabel, 255);
    const struct {
        const char* key;
        NewButton** slot;
    } steps[] = {{"UpButton", &m_btnUp}, {"DownButton", &m_btnDown}, {"RightButton", &m_btnRight}, {"LeftButton", &m_btnLeft}};
    for (const auto& s : steps) {
        if (!IsTable(config, s.key))
            continue;
        config.PushTable(s.key);
        NewButton* made = new NewButton(config);
        // Popped before the next key is looked up, since the remaining keys belong to the bar's
        // own table.
        config.PopTable();
        ReplaceButton(*s.slot, made);
    }
    // A button made here steps as the one it replaces did (one connection each).
    ConnectSteps();
    const struct {
        const char* key;
        ScrollBarTrackButton** slot;
    } thumbs[] = {{"TrackVertButton", &m_trackVer}, {"TrackHorzButton", &m_trackHorz}};
    for (const auto& t : thumbs) {
        if (!IsTable(config, t.key))
            continue;
        config.PushTable(t.key);
        auto* made = new ScrollBarTrackButton(config);
        config.PopTable();
        // A thumb without an owner ignores mouse moves, so the new one is tied to this bar at
        // once.
        made->m_owner = this;
        made->SetName((*t.slot)->GetName().c_str());
        // Asked before the old thumb is deleted; m_track must follow the replacement or it would
        // be left dangling for SetOrientation below.
        const bool active = *t.slot == m_track;
        RemoveChildR(*t.slot);
        delete *t.slot;
        *t.slot = made;
        if (active)
            m_track = made;
    }
    if (IsTable(config, "TrackFrame")) {
        config.PushTable("TrackFrame");
        // Only a carrier for the settings: the bar keeps its own frame object, so its child link
        // and the pointer handed out by TrackFrame stay valid.
        NewFrame loaded(config);
        config.PopTable();
        CopyTrackFrame(loaded);
    }
    ReadString(config, "soundOnPage", m_soundOnPage, 255);
    std::string orientation;
    if (ReadString(config, "orientation", orientation, 255)) {
        if (orientation == "Vertical")
            m_orientation = SBO_Vertical;
        else if (orientation == "Horizontal")
            m_orientation = SBO_Horizontal;
        else {
            // The common keys, the name among them, come later: the description's name is told.
            std::string name = GetName();
            ReadString(config, "name", name, 255);
            // Only a warning: the orientation from the style, or the one the bar had, stays in
            // force.
            dbWarningfAux(0, "Invalid orientation in %s style, must be Vertical or Horizontal", name.c_str());
        }
    }
    SetOrientation(m_orientation);
    LoadNoChildren(config);
    // Run again because the common keys may have changed the size, and with m_resizeBarToParent
    // set the parent's length has to win.
    SetOrientation(m_orientation);
    // Called directly, since a bar without a parent gets no Resize from SetOrientation. OnResize
    // ignores its arguments and reads m_size.
    OnResize(m_size.width, m_size.height);
    SetScrollPosition(m_position);
}

void NewScrollBar::SetOrientation(ScrollBarOrientation orientation)
{
    RemoveChildR(m_decrease);
    RemoveChildR(m_increase);
    RemoveChildR(m_track);
    m_orientation = orientation;
    if (orientation == SBO_Horizontal)
        m_decrease = m_btnLeft, m_increase = m_btnRight, m_track = m_trackHorz;
    else
        m_decrease = m_btnUp, m_increase = m_btnDown, m_track = m_trackVer;
    // The bar takes its length from the parent and its thickness from a step button. In a 300 x
    // 200 parent, a horizontal bar with a 16 high right button becomes 300 x 16. The new parts are
    // chosen before this, so that a layout run by the resize works on them.
    if (InterfaceElement* parent = GetParent(); parent != nullptr && m_resizeBarToParent) {
        if (orientation == SBO_Horizontal)
            Resize(parent->m_size.width, m_btnRight->m_size.height);
        else
            Resize(m_btnDown->m_size.width, parent->m_size.height);
    }
    InterfaceElement::AddChildR(m_decrease);
    InterfaceElement::AddChildR(m_increase);
    InterfaceElement::AddChildR(m_track);
}

// The one way to change the position: stepping, paging, the wheel, dragging and SetRange all end
// here. The thumb and the label are brought up to date before the handlers run, so a handler sees
// the bar in its new state. A handler that sets the position again comes back into this method.
void NewScrollBar::SetScrollPosition(int p)
{
    if (p < m_minimum)
        p = m_minimum;
    if (p > m_maximum)
        p = m_maximum;
    m_position = p;
    UpdateTrackButton();
    // The label is looked up by name on each change, and only while the bar is on a screen. A name
    // that is missing or belongs to another kind of element is passed over.
    if (!m_sliderTextLabel.empty() && GetScreen() != nullptr) {
        if (auto* label = dynamic_cast<NewTextLabel*>(GetScreen()->FindNamedElement(m_sliderTextLabel.c_str()))) {
            // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so it
            // fits.
            char narrow[17];
            std::snprintf(narrow, sizeof narrow, "%d", m_position);
            label->SetText(Widen(narrow, 16).c_str(), true);
        }
    }
    OnScroll(m_position);
    m_scrollSignal.Fire(static_cast<InterfaceElement*>(this), static_cast<int>(m_position));
}

// Contents smaller than their view make ScrollView pass a maximum below the minimum: 0 and -84
// become the empty range 0 to 0, the position goes to 0 and the thumb is hidden.
void NewScrollBar::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum > minimum ? maximum : minimum;
    SetScrollPosition(m_position);
}

float NewScrollBar::GetScalarPosition() const
{
    // An empty range has no fraction: 0, not the NaN a volume slider would pass on.
    const int range = m_maximum - m_minimum;
    return range != 0 ? static_cast<float>(m_position) / static_cast<float>(range) : 0.0f;
}

// Adding a half before the cut rounds to the nearest position: over 0 to 100, 0.256 gives 26.1 and
// so 26.
void NewScrollBar::SetScalarScrollPosition(float s)
{
    SetScrollPosition(static_cast<int>(std::trunc(static_cast<float>(m_maximum - m_minimum) * s + 0.5f)));
}

// A direction of -1 goes toward the minimum, 1 toward the maximum: from 50 with a page of 20, to
// 30 or 70. The sound plays even when the clamp leaves the position where it was.
void NewScrollBar::PageUp(int direction)
{
    SetScrollPosition(m_position + direction * m_pageSize);
    if (!m_soundOnPage.empty())
        UISoundManager::Instance()->PlaySoundA(m_soundOnPage.c_str());
}

// Static, so it finds the bar as the clicked button's parent. That holds for the two buttons in
// use, which are the bar's children; a button under any other parent does nothing.
void NewScrollBar::OnStepUpClicked(InterfaceElement* button)
{
    if (auto* bar = button != nullptr ? dynamic_cast<NewScrollBar*>(button->GetParent()) : nullptr)
        bar->SetScrollPosition(bar->m_position + bar->m_stepSize);
}

void NewScrollBar::OnStepDownClicked(InterfaceElement* button)
{
    if (auto* bar = button != nullptr ? dynamic_cast<NewScrollBar*>(button->GetParent()) : nullptr)
        bar->SetScrollPosition(bar->m_position - bar->m_stepSize);
}

// Wheel up goes toward the minimum, by one step. The result is true even at the end of the range,
// where the position stays.
bool NewScrollBar::OnMouseWheelUp()
{
    SetScrollPosition(m_position - m_stepSize);
    return true;
}

bool NewScrollBar::OnMouseWheelDown()
{
    SetScrollPosition(m_position + m_stepSize);
    return true;
}

// Presses on the thumb or a step button are left to those parts; elsewhere the bar pages toward
// the press, judged against the thumb's near edge.
void NewScrollBar::OnMousePressed(const Vector_2i& p, const MouseButton&)
{
    // No repeat while the button is held: one page per press.
    if (StrictlyInsidePart(m_track, p) || StrictlyInsidePart(m_increase, p) || StrictlyInsidePart(m_decrease, p))
        return;
    const Vector_2i thumb = m_track != nullptr ? m_track->GetPosition() : Vector_2i{};
    const bool before = m_orientation == SBO_Horizontal ? p.x < thumb.x : p.y < thumb.y;
    PageUp(before ? -1 : 1);
}

// Measured on the second button only, yet the layout counts it twice, so both buttons of a pair
// are taken to be the same size.
int NewScrollBar::GetScrollButtonWidth() const { return m_increase != nullptr ? m_increase->m_size.width : 0; }

int NewScrollBar::GetScrollButtonHeight() const { return m_increase != nullptr ? m_increase->m_size.height : 0; }

// The length left to the thumb: a 232 high bar with 16 high buttons has 200 without margins, 196
// with a margin of 2.
int NewScrollBar::GetTrackFrameSize() const
{
    if (m_orientation == SBO_Horizontal)
        return m_size.width - 2 * GetScrollButtonWidth() - 2 * m_marginWidth;
    return m_size.height - 2 * GetScrollButtonHeight() - 2 * m_marginHeight;
}

// Uses the thumb's present length, which UpdateTrackButton sets, so the result changes with the
// range and the bar's size.
int NewScrollBar::GetMinScrollBarSize() const
{
    if (m_orientation == SBO_Horizontal)
        return 2 * GetScrollButtonWidth() + (m_track != nullptr ? m_track->m_size.width : 0) + 2;
    return 2 * GetScrollButtonHeight() + (m_track != nullptr ? m_track->m_size.height : 0) + 2;
}

// The second button is pulled back by both margins, and the frame fills the gap between the
// buttons. At height 232, with 16 high buttons and a margin of 2, the button goes to y 212 and the
// frame runs from 16 to 212. The thumb comes last, as its place depends on this size.
void NewScrollBar::OnResize(int, int)
{
    const int width = m_size.width, height = m_size.height;
    const int bw = GetScrollButtonWidth(), bh = GetScrollButtonHeight();
    if (m_orientation == SBO_Horizontal) {
        if (m_increase != nullptr)
            m_increase->Move(width - bw - 2 * m_marginWidth, 0);
        if (m_decrease != nullptr)
            m_decrease->Move(0, 0);
        m_trackFrame->Move(bw, 0);
        m_trackFrame->Resize(width - 2 * bw - 2 * m_marginWidth, height);
    } else {
        if (m_increase != nullptr)
            m_increase->Move(0, height - bh - 2 * m_marginHeight);
        if (m_decrease != nullptr)
            m_decrease->Move(0, 0);
        m_trackFrame->Move(0, bh);
        m_trackFrame->Resize(width, height - 2 * bh - 2 * m_marginHeight);
    }
    UpdateTrackButton();
}

// Hides the thumb but only disables the buttons. UpdateTrackButton calls this on every position
// change and layout, so a state set from outside lasts until then.
void NewScrollBar::SetScrollBarEnabled(bool enabled)
{
    if (m_track != nullptr)
        m_track->SetVisible(enabled);
    if (m_decrease != nullptr)
        m_decrease->SetEnabled(enabled);
    if (m_increase != nullptr)
        m_increase->SetEnabled(enabled);
}

void NewScrollBar::UpdateTrackButton()
{
    if (m_track == nullptr)
        return;
    SetScrollBarEnabled(m_minimum < m_maximum);
    const bool horizontal = m_orientation == SBO_Horizontal;
    // A range stored reversed by a description has no thumb to place either.
    if (m_maximum <= m_minimum) {
        // The hidden thumb is parked right after the first button. Returning here also keeps a
        // zero range out of the divisions below.
        if (horizontal)
            m_track->Move(GetScrollButtonWidth(), 0);
        else
            m_track->Move(0, GetScrollButtonHeight());
        return;
    }
    // The thumb shrinks as the range grows. With a frame of 200 and a step of 5, a range of 100
    // gives 200 - 100 / 5 = 180, and 1000 or more gives 1. A step of 0 also gives 1, since the
    // comparison fails before the division is reached.
    const int frame = GetTrackFrameSize();
    const int range = m_maximum - m_minimum;
    // One unit of length less for each step of range, down to a single unit.
    const int length = static_cast<int64_t>(range) < static_cast<int64_t>(frame) * m_stepSize ? frame - range / m_stepSize : 1;
    const float fraction = static_cast<float>(m_position) / static_cast<float>(range);
    if (horizontal) {
        m_track->Resize(length, m_track->m_size.height);
        m_track->Move(static_cast<int>(fraction * static_cast<float>(frame - m_track->m_size.width) +
                                       static_cast<float>(GetScrollButtonWidth())),
                      0);
    } else {
        // Resized before it is moved, because the move uses the new length. Position 50 of 0 to
        // 100, with a 180 long thumb in a 200 frame and a 16 high button, lands at 0.5 * 20 + 16 =
        // 26.
        m_track->Resize(m_track->m_size.width, length);
        m_track->Move(0, static_cast<int>(fraction * static_cast<float>(frame - m_track->m_size.height) +
                                          static_cast<float>(GetScrollButtonHeight())));
    }
}

// The reverse of the placing in UpdateTrackButton. In a 232 high bar with 16 high buttons and a
// 180 long thumb the free travel is 20; a drag to y 26 is an offset of 10, and 10 * 100 / 20 gives
// position 50.
void NewScrollBar::SetScrollButtonPosition(Vector_2i p)
{
    const bool horizontal = m_orientation == SBO_Horizontal;
    const int thumb = m_track == nullptr ? 0 : (horizontal ? m_track->m_size.width : m_track->m_size.height);
    const int span = horizontal ? m_size.width - 2 * GetScrollButtonWidth() - thumb
                                : m_size.height - 2 * GetScrollButtonHeight() - thumb;
    const int margins = horizontal ? 2 * m_marginWidth : 2 * m_marginHeight;
    const int offset = horizontal ? p.x - GetScrollButtonWidth() : p.y - GetScrollButtonHeight();
    // Stays the answer when the thumb has no room to travel, which also avoids dividing by zero,
    // and when it is dragged back past the first button.
    int position = m_minimum;
    if (span - margins > 0) {
        // In 64 bits: a long drag over a wide range would overflow the product.
        const int64_t delta = static_cast<int64_t>(offset) * (static_cast<int64_t>(m_maximum) - m_minimum) / (span - margins);
        // A drag past the far end is capped at the range's length while still in 64 bits, so the
        // cast back to int can't overflow.
        if (delta >= 0)
            position = static_cast<int>(m_minimum + std::min<int64_t>(delta, static_cast<int64_t>(m_maximum) - m_minimum));
    }
    SetScrollPosition(position);
}

}  // namespace UI
