/*
 * Implements a scroll bar made of two arrow buttons, a draggable slider and a track frame, in a
 * vertical and a horizontal set of which one is attached at a time. Arrow clicks, paging, the
 * wheel, slider drags and range changes all end in SetScrollPosition, which stores the position,
 * places the slider, updates the optional label and then runs the script handler and the signal.
 * SetOrientation points m_decrease, m_increase and m_track at the set in use, and the geometry
 * code works through those three. UpdateTrackButton turns a position into slider pixels, and
 * SetScrollButtonPosition turns pixels back into a position.
 */
#include "Source/UserInterface/ScrollBar.h"

#include <cmath>
#include <cstdio>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The label's buffer holds 16 wide characters with the terminator.
constexpr int kLabelBuffer = 16;

}  // namespace

// ---- slider ----

ScrollBarTrackButton::ScrollBarTrackButton(LuaConfig& config) : NewButton(nullptr, nullptr, false)
{
    NewButton::Load(config, false, false);
}

// Starts a drag. The slider takes the mouse lock, so OnMouseMoved goes on following the pointer
// when it leaves the slider, and it remembers where inside itself it was gripped, so it doesn't
// jump to put its corner under the pointer.
void ScrollBarTrackButton::OnMousePressed(const Vector_2i& point, const MouseButton& button)
{
    NewButton::OnMousePressed(point, button);
    if (button.buttons & MB_LeftDown) {
        NewUIScreenManager::ms_mouseInputLock = this;
        m_grabOffset = Vector_2i{point.x - m_layout.outerRect.x, point.y - m_layout.outerRect.y};
    }
}

// Drags only while the left button is down and this slider holds the mouse lock. The bar is given
// the slider's wanted corner relative to its own: gripped 10 pixels down, with the bar at y 100
// and the pointer at y 150, it passes 150 - 10 - 100 = 40.
void ScrollBarTrackButton::OnMouseMoved(const Vector_2i& point, const MouseButton& button)
{
    if (!(button.buttons & MB_LeftDown) || NewUIScreenManager::ms_mouseInputLock != this || m_owner == nullptr)
        return;
    const Rect_i& bar = m_owner->Layout().outerRect;
    m_owner->SetScrollButtonPosition(Vector_2i{point.x - m_grabOffset.x - bar.x, point.y - m_grabOffset.y - bar.y});
}

void ScrollBarTrackButton::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // The slider's graphic keeps its own size, centred in the slider however long it is.
    const int32_t h = m_bgHAlign, v = m_bgVAlign;
    if (m_backgroundGraphic != nullptr) {
        m_bgHAlign = GetHAlignFromString("Center");
        m_bgVAlign = GetVAlignFromString("Center");
    }
    NewButton::RenderBase(offset, clip, flags);
    // The alignments are borrowed for this one draw; putting them back keeps the loaded values for
    // later copies of the button.
    m_bgHAlign = h, m_bgVAlign = v;
}

// ---- bar ----

void NewScrollBar::Init()
{
    m_position = 0.0f;
    // A maximum below the minimum gives a range of -1, so UpdateTrackButton hides the slider and
    // disables the arrows until a real range is set.
    m_maximum = -1.0f;
    m_minimum = 0.0f;
    // While this is not positive, UpdateTrackButton sizes the slider from the number of steps
    // instead of the content; SmartSetup supplies a real length.
    m_contentLength = -1;
    m_stepSize = 5.0f;
    m_pageSize = 20.0f;
    m_resizeToParent = true;
    m_displayLabelAsFloat = false;
    m_labelSignificantDigits = 16;
    m_orientation = SBO_Vertical;
    m_blockMouseWheel = true;
    // All four arrows and both sliders exist whatever the orientation, but start without a parent;
    // SetOrientation attaches the three in use.
    m_btnUp = new NewButton(nullptr, "m_btnUp", false);
    m_btnDown = new NewButton(nullptr, "m_btnDown", false);
    m_btnRight = new NewButton(nullptr, "m_btnRight", false);
    m_btnLeft = new NewButton(nullptr, "m_btnLeft", false);
    m_trackVer = new ScrollBarTrackButton(nullptr, "m_btnTrackVer");
    m_trackHorz = new ScrollBarTrackButton(nullptr, "m_btnTrackHorz");
    // The sliders report drags through this pointer, so it must be set again whenever a slider is
    // copied or replaced.
    m_trackVer->m_owner = m_trackHorz->m_owner = this;
    // The sliders are placed and sized in pixels along their axis and fill the bar across it.
    m_trackVer->Layout().position = Vector_2Rel{0.0f, 0.0f, REL_Px, REL_Px};
    m_trackVer->Layout().size = Vector_2Rel{1.0f, 0.0f, REL_Par, REL_Px};
    m_trackHorz->Layout().position = Vector_2Rel{0.0f, 0.0f, REL_Px, REL_Px};
    m_trackHorz->Layout().size = Vector_2Rel{0.0f, 1.0f, REL_Px, REL_Par};
    m_trackFrame = new NewFrame(this, "m_frmTrack");
    m_trackFrame->m_giveParentMouseInput = true;
    ConnectArrows();
    SetOrientation(SBO_Vertical);
}

// Copies values, not pointers: each bar keeps its own buttons, sliders and frame and takes over
// only their contents. The links that belong to this bar (arrow handlers, slider owner, attached
// children) are then set up again.
NewScrollBar& NewScrollBar::operator=(const NewScrollBar& o)
{
    if (&o == this)
        return *this;
    // The children are left out here because each one is assigned to its counterpart below.
    CopyNoChildren(o);
    m_position = o.m_position;
    m_maximum = o.m_maximum;
    m_minimum = o.m_minimum;
    m_contentLength = o.m_contentLength;
    m_stepSize = o.m_stepSize;
    m_pageSize = o.m_pageSize;
    m_resizeToParent = o.m_resizeToParent;
    m_orientation = o.m_orientation;
    m_sliderTextLabel = o.m_sliderTextLabel;
    m_onScroll = o.m_onScroll;
    m_displayLabelAsFloat = o.m_displayLabelAsFloat;
    m_labelSignificantDigits = o.m_labelSignificantDigits;
    m_soundOnPage = o.m_soundOnPage;
    m_btnUp->NewButton::operator=(*o.m_btnUp);
    m_btnDown->NewButton::operator=(*o.m_btnDown);
    m_btnRight->NewButton::operator=(*o.m_btnRight);
    m_btnLeft->NewButton::operator=(*o.m_btnLeft);
    *m_trackVer = *o.m_trackVer;
    *m_trackHorz = *o.m_trackHorz;
    if (m_trackFrame != nullptr && o.m_trackFrame != nullptr)
        m_trackFrame->InterfaceElement::operator=(*o.m_trackFrame);
    ConnectArrows();
    m_trackVer->m_owner = m_trackHorz->m_owner = this;
    // The copied orientation may differ from the one whose buttons are attached now, so the set in
    // use is chosen again.
    SetOrientation(m_orientation);
    AddLayoutStatus(3);
    m_layout.outerRect = Rect_i{-10, -10, 200, 200};
    return *this;
}

void NewScrollBar::ConnectArrows()
{
    // One connection per arrow however often the bar is copied (a second would step twice per
    // click), and arrows that step also on a bar made without a style.
    for (NewButton* b : {m_btnDown, m_btnRight})
        if (!b->m_clickSignal.Contains(&NewScrollBar::OnStepUpClicked))
            b->m_clickSignal.Connect(&NewScrollBar::OnStepUpClicked);
    // Up and left both step towards the minimum, down and right towards the maximum, so a change
    // of orientation needs no new connections.
    for (NewButton* b : {m_btnUp, m_btnLeft})
        if (!b->m_clickSignal.Contains(&NewScrollBar::OnStepDownClicked))
            b->m_clickSignal.Connect(&NewScrollBar::OnStepDownClicked);
}

// Takes ownership of the replacement and deletes the old button. The slot is a reference to the
// bar's own member, so assigning it updates the bar.
void NewScrollBar::ReplaceButton(NewButton*& slot, NewButton* replacement)
{
    const std::string name = slot->GetName();
    // The roles are worked out before the delete, while the old pointer can still be compared;
    // otherwise m_decrease or m_increase would be left pointing at a deleted button.
    const bool decrease = slot == m_decrease, increase = slot == m_increase;
    // A button of the orientation not in use has no place among the children, and its replacement
    // must not gain one.
    const bool wasChild = RemoveChildR(slot) != nullptr;
    delete slot;
    slot = replacement;
    slot->SetName(name.c_str());
    if (decrease)
        m_decrease = slot;
    if (increase)
        m_increase = slot;
    if (wasChild)
        InterfaceElement::AddChildR(slot);
}

// Settings come in layers: first the named style, or the default one when no name is given, then
// whatever this table sets on top. Missing keys keep the style's values.
void NewScrollBar::Load(LuaConfig& config)
{
    std::string styleName;
    NewScrollBar* style = nullptr;
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        if (ReadString(config, "scrollBarStyle", styleName, 255))
            style = sheet->FindScrollBarStyle(config, styleName.c_str());
        else
            style = sheet->DefaultScrollBarStyle();
    }
    // The assignment overwrites every setting of the bar, so it has to come before the reads
    // below.
    if (style != nullptr && style != this)
        *this = *style;
    LoadNoChildren(config);
    // These values go straight into the fields: no label, script or signal is touched while
    // loading, and the slider follows at the next UpdateTrackButton.
    ReadPair(config, "range", m_minimum, m_maximum);
    ReadFloat(config, "scrollPosition", m_position);
    ReadFloat(config, "stepSize", m_stepSize);
    ReadFloat(config, "pageSize", m_pageSize);
    ReadBool(config, "resizeToParent", m_resizeToParent);
    ReadString(config, "sliderTextLabel", m_sliderTextLabel, 255);
    ReadString(config, "onScroll", m_onScroll, 4095);
    ReadBool(config, "displayLabelAsFloat", m_displayLabelAsFloat);
    // Read into a local so that the value passes through the setter and its cap.
    int digits = m_labelSignificantDigits;
    if (ReadInt(config, "labelSignificantDigits", digits))
        SetLabelSignificantDigits(digits);
    const struct {
        const char* key;
        NewButton** slot;
    } arrows[] = {{"UpButton", &m_btnUp}, {"DownButton", &m_btnDown}, {"RightButton", &m_btnRight}, {"LeftButton", &m_btnLeft}};
    for (const auto& a : arrows) {
        if (!IsTable(config, a.key))
            continue;
        config.PushTable(a.key);
        NewButton* made = new NewButton(config);
        config.PopTable();
        ReplaceButton(*a.slot, made);
    }
    // Arrows made from the table replaced the connected ones, so the step handlers are connected
    // again; arrows that kept theirs are skipped.
    ConnectArrows();
    const struct {
        const char* key;
        ScrollBarTrackButton** slot;
    } tracks[] = {{"TrackVertButton", &m_trackVer}, {"TrackHorzButton", &m_trackHorz}};
    // The same exchange as ReplaceButton, written out because the slots hold another type and the
    // role to keep is m_track.
    for (const auto& t : tracks) {
        if (!IsTable(config, t.key))
            continue;
        config.PushTable(t.key);
        auto* made = new ScrollBarTrackButton(config);
        config.PopTable();
        // Without an owner the slider ignores drags, as OnMouseMoved returns on null.
        made->m_owner = this;
        const std::string name = (*t.slot)->GetName();
        const bool inUse = *t.slot == m_track;
        const bool wasChild = RemoveChildR(*t.slot) != nullptr;
        delete *t.slot;
        *t.slot = made;
        made->SetName(name.c_str());
        if (inUse)
            m_track = made;
        if (wasChild)
            InterfaceElement::AddChildR(made);
    }
    if (IsTable(config, "TrackFrame") && m_trackFrame != nullptr) {
        config.PushTable("TrackFrame");
        NewFrame temporary(config);
        config.PopTable();
        const std::string name = m_trackFrame->GetName();
        // The frame object stays and only takes over the loaded contents; its name and mouse flag
        // are set again afterwards, so they hold whatever the table said.
        m_trackFrame->InterfaceElement::operator=(temporary);
        m_trackFrame->SetName(name.c_str());
        m_trackFrame->m_giveParentMouseInput = true;
    }
    ReadString(config, "soundOnPage", m_soundOnPage, 255);
    std::string orientation;
    if (ReadString(config, "orientation", orientation, 255)) {
        if (orientation == "Vertical")
            m_orientation = SBO_Vertical;
        else if (orientation == "Horizontal")
            m_orientation = SBO_Horizontal;
        else
            dbWarningfAux(0, "Invalid orientation in %s style, must be Vertical or Horizontal", GetName().c_str());
    }
    // Needed even when the table names no orientation: arrows just made from the table don't yet
    // have their anchors at the ends of the bar. An invalid word leaves the previous orientation
    // in force.
    SetOrientation(m_orientation);
    AddLayoutStatus(3);
}

void NewScrollBar::SetLabelSignificantDigits(int digits)
{
    // The label buffer holds 16 characters with the terminator; more digits would overrun it.
    m_labelSignificantDigits = digits > kLabelBuffer ? kLabelBuffer : digits;
}

// Selects the arrow pair and slider for the orientation and makes them the attached children.
// Calling it again with the same orientation is useful, as it renews the anchors and the children.
void NewScrollBar::SetOrientation(ScrollBarOrientation orientation)
{
    // The old three must be detached before the pointers change, or the other orientation's
    // buttons would remain children of the bar.
    RemoveChildR(m_decrease);
    RemoveChildR(m_increase);
    RemoveChildR(m_track);
    m_orientation = orientation;
    if (orientation == SBO_Horizontal) {
        m_decrease = m_btnLeft, m_increase = m_btnRight, m_track = m_trackHorz;
        // Position 1 of the parent with pivot 1 puts the arrow's far edge on the bar's far edge,
        // whatever its size; the decreasing arrow uses 0 and 0 for the near end.
        m_btnRight->Layout().position.x = 1.0f, m_btnRight->Layout().position.xUnit = REL_Par;
        m_btnRight->Layout().pivot[0] = 1.0f;
        m_btnLeft->Layout().position.x = 0.0f, m_btnLeft->Layout().position.xUnit = REL_Par;
        m_btnLeft->Layout().pivot[0] = 0.0f;
    } else {
        m_decrease = m_btnUp, m_increase = m_btnDown, m_track = m_trackVer;
        m_btnDown->Layout().position.y = 1.0f, m_btnDown->Layout().position.yUnit = REL_Par;
        m_btnDown->Layout().pivot[1] = 1.0f;
        m_btnUp->Layout().position.y = 0.0f, m_btnUp->Layout().position.yUnit = REL_Par;
        m_btnUp->Layout().pivot[1] = 0.0f;
    }
    m_btnRight->AddLayoutStatus(1);
    m_btnLeft->AddLayoutStatus(1);
    m_btnDown->AddLayoutStatus(1);
    m_btnUp->AddLayoutStatus(1);
    // Only the length along the axis follows the parent; the thickness keeps its own setting.
    if (GetParent() != nullptr && m_resizeToParent) {
        if (orientation == SBO_Horizontal)
            m_layout.size.x = 1.0f, m_layout.size.xUnit = REL_Par;
        else
            m_layout.size.y = 1.0f, m_layout.size.yUnit = REL_Par;
        AddLayoutStatus(3);
    }
    InterfaceElement::AddChildR(m_decrease);
    InterfaceElement::AddChildR(m_increase);
    InterfaceElement::AddChildR(m_track);
}

// A maximum below the minimum collapses to an empty range at the minimum. The position is pulled
// into the new range and set again even if unchanged, because the slider's length and place depend
// on the range; listeners are therefore notified too.
void NewScrollBar::SetRange(float minimum, float maximum)
{
    m_minimum = minimum;
    m_maximum = maximum > minimum ? maximum : minimum;
    if (m_position < m_minimum)
        m_position = m_minimum;
    if (m_position > m_maximum)
        m_position = m_maximum;
    SetScrollPosition(m_position);
}

float NewScrollBar::GetScalarPosition() const { return m_position / (m_maximum - m_minimum); }

void NewScrollBar::SetScalarScrollPosition(float s) { SetScrollPosition((m_maximum - m_minimum) * s); }

// Sets the bar up for content seen through a window: 300 units with 100 visible give a range of 0
// to 200, a step of 1 and a page of 100. Content that fits gives an empty range, which hides the
// slider.
void NewScrollBar::SmartSetup(int contentLength, int visibleLength, int)
{
    if (contentLength == 1 || visibleLength < 0)
        return;
    m_stepSize = 1.0f;
    m_contentLength = contentLength;
    const int range = contentLength - visibleLength > 0 ? contentLength - visibleLength : 0;
    // In double: a third of 300 is 100, not 99.99999.
    m_pageSize = static_cast<float>(
        std::trunc((1.0 - static_cast<double>(range) / static_cast<double>(contentLength)) * static_cast<double>(contentLength)));
    SetRange(0.0f, static_cast<float>(range));
}

// Direction is -1 towards the minimum and 1 towards the maximum. The sound plays even when the
// position is already at the end.
void NewScrollBar::PageUp(int direction)
{
    SetScrollPosition(Clamp(m_position + static_cast<float>(direction) * m_pageSize, m_minimum, m_maximum));
    if (!m_soundOnPage.empty())
        UISoundManager::Instance()->PlaySoundA(m_soundOnPage.c_str());
}

// The handler has no bar of its own and finds it as the clicked arrow's parent, so an arrow works
// only while it is a direct child of the bar.
void NewScrollBar::OnStepUpClicked(InterfaceElement* button)
{
    if (auto* bar = button != nullptr ? dynamic_cast<NewScrollBar*>(button->GetParent()) : nullptr)
        bar->SetScrollPosition(Clamp(bar->m_position + bar->m_stepSize, bar->m_minimum, bar->m_maximum));
}

void NewScrollBar::OnStepDownClicked(InterfaceElement* button)
{
    if (auto* bar = button != nullptr ? dynamic_cast<NewScrollBar*>(button->GetParent()) : nullptr)
        bar->SetScrollPosition(Clamp(bar->m_position - bar->m_stepSize, bar->m_minimum, bar->m_maximum));
}

// Only the parts change: the slider is hidden and the arrows are disabled, while the bar's own
// enabled state, which the wheel handlers test, stays as it was.
void NewScrollBar::SetScrollBarEnabled(bool enabled)
{
    if (m_track != nullptr)
        m_track->SetVisible(enabled);
    if (m_decrease != nullptr)
        m_decrease->SetEnabled(enabled);
    if (m_increase != nullptr)
        m_increase->SetEnabled(enabled);
}

// Reads the rectangle of the last layout, so an element whose size may have changed needs
// FlushLayout first. Null counts as length 0.
int NewScrollBar::AxisLength(const InterfaceElement* e) const
{
    if (e == nullptr)
        return 0;
    const Rect_i& r = e->Layout().outerRect;
    return m_orientation == SBO_Horizontal ? r.width : r.height;
}

int NewScrollBar::GetTrackFrameSize()
{
    if (m_increase != nullptr)
        m_increase->FlushLayout();
    const int inner = m_orientation == SBO_Horizontal ? m_layout.innerRect.width : m_layout.innerRect.height;
    // Only the increasing arrow is measured and its length counted twice: an inner length of 232
    // with an arrow of 16 leaves 200.
    return inner - 2 * AxisLength(m_increase);
}

int NewScrollBar::GetScrollButtonWidth() const
{
    return m_increase != nullptr ? m_increase->Layout().outerRect.width : 0;
}

void NewScrollBar::UpdateTrackButton()
{
    if (m_track == nullptr)
        return;
    const float range = m_maximum - m_minimum;
    SetScrollBarEnabled(range > 0.0f);
    if (m_increase != nullptr)
        m_increase->FlushLayout();
    const int a = AxisLength(m_increase);
    const bool horizontal = m_orientation == SBO_Horizontal;
    // An empty range would divide by zero below, so the slider, already hidden, is just parked
    // behind the first arrow. The exact comparison works because SetRange stores the minimum
    // itself as the maximum in this case.
    if (m_minimum == m_maximum) {
        UILayout& t = m_track->Layout();
        (horizontal ? t.position.x : t.position.y) = static_cast<float>(a);
        (horizontal ? t.position.xUnit : t.position.yUnit) = REL_AbsPx;
        m_track->AddLayoutStatus(3);
        return;
    }
    const int frame = GetTrackFrameSize();
    int length;
    // With a known content length, the slider covers the visible share of the track: track 200,
    // content 400 and range 300 give 200 * 100 / 400 = 50 pixels. Otherwise each step gets one
    // pixel of travel: track 200, range 100 and step 5 leave 200 - 20 = 180. When there are more
    // steps than pixels, the length is 1.
    if (m_contentLength > 0)
        length = static_cast<int>(static_cast<float>(frame) * (static_cast<float>(m_contentLength) - range) /
                                  static_cast<float>(m_contentLength));
    else if (static_cast<float>(frame) * m_stepSize > range)
        length = frame - static_cast<int>(range / m_stepSize);
    else
        length = 1;
    UILayout& t = m_track->Layout();
    (horizontal ? t.size.x : t.size.y) = static_cast<float>(length);
    (horizontal ? t.size.xUnit : t.size.yUnit) = REL_AbsPx;
    m_track->AddLayoutStatus(1);
    // Maps the range onto the free travel after the first arrow: position 150 of 0 to 300, track
    // 200, slider 50 and arrow 16 give 150 * 150 / 300 + 16 = 91.
    float offset = (m_position - m_minimum) * static_cast<float>(frame - length) / range + static_cast<float>(a);
    if (offset < static_cast<float>(a))
        offset = static_cast<float>(a);
    (horizontal ? t.position.x : t.position.y) = std::trunc(offset);
    (horizontal ? t.position.xUnit : t.position.yUnit) = REL_AbsPx;
    m_track->AddLayoutStatus(1);
}

// The reverse of the mapping in UpdateTrackButton, taking a point relative to the bar's corner.
// With the same sizes, 91 gives d = 75 of 150 pixels of travel, which is position 150 of 300.
void NewScrollBar::SetScrollButtonPosition(Vector_2i v)
{
    const int a = AxisLength(m_increase);
    const bool horizontal = m_orientation == SBO_Horizontal;
    const int inner = horizontal ? m_layout.innerRect.width : m_layout.innerRect.height;
    const int travel = inner - 2 * a - AxisLength(m_track);
    const int d = (horizontal ? v.x : v.y) - a;
    float position = m_minimum;
    // A slider that fills the track has no travel to divide by, and the position stays at the
    // minimum.
    if (travel > 0)
        position = Clamp(m_minimum + (m_maximum - m_minimum) * static_cast<float>(d) / static_cast<float>(travel),
                         m_minimum, m_maximum);
    SetScrollPosition(position);
}

std::wstring NewScrollBar::LabelText() const
{
    char narrow[64];
    if (m_displayLabelAsFloat) {
        std::snprintf(narrow, sizeof narrow, "%f", static_cast<double>(m_position));
        // The setting counts characters, including the sign and the point, and one is left for the
        // terminator: 12.5 prints as 12.500000, and a setting of 5 keeps "12.5".
        const int keep = m_labelSignificantDigits - 1;
        std::string text(narrow);
        text.resize(keep > 0 ? std::min<size_t>(static_cast<size_t>(keep), text.size()) : 0);
        return Widen(text, kLabelBuffer - 1);
    }
    std::snprintf(narrow, sizeof narrow, "%d", static_cast<int>(m_position + m_minimum));
    return Widen(narrow, kLabelBuffer - 1);
}

// Every call notifies, even when the position doesn't change.
void NewScrollBar::SetScrollPosition(float p)
{
    if (p < 0.0f)
        p = m_minimum;
    // The cap lets callers such as OnMouseWheelDown pass a value beyond the maximum.
    m_position = p < m_maximum ? p : m_maximum;
    UpdateTrackButton();
    if (!m_sliderTextLabel.empty() || !m_onScroll.empty()) {
        const std::wstring text = LabelText();
        // The target is looked up by name on each call, so no pointer to it can go stale; a bar
        // that is not on a screen skips this. Elements that are neither a label nor a text button
        // are ignored.
        if (!m_sliderTextLabel.empty() && GetScreen() != nullptr) {
            InterfaceElement* target = GetScreen()->FindNamedElement(m_sliderTextLabel.c_str());
            if (auto* label = dynamic_cast<NewTextLabel*>(target))
                label->SetText(text.c_str(), true);
            else if (auto* button = dynamic_cast<TextButton*>(target))
                button->SetText(text.c_str(), true);
        }
        if (!m_onScroll.empty()) {
            // Works on a copy, so the placeholder is still there for the next call. Its five
            // characters are overwritten in place and padded with spaces: with position 42,
            // "f(%spos)" runs as "f(42   )". A handler without the placeholder is not run.
            std::string handler = m_onScroll;
            const size_t at = handler.find("%spos");
            if (at != std::string::npos) {
                for (size_t i = 0; i < 5; ++i)
                    handler[at + i] = i < text.size() ? static_cast<char>(text[i]) : ' ';
                RunLuaString(handler);
            }
        }
    }
    // Listeners come last, so they find the position, slider and label already up to date.
    // OnScroll gets the position cut to a whole number, the signal the exact value.
    OnScroll(static_cast<int>(m_position));
    m_scrollSignal.Fire(static_cast<InterfaceElement*>(this), m_position);
}

// One notch moves a quarter of a page. The result tells whether the position really moved: over 0
// to 100 with a page of 20, position 3 asks for -2, lands on 0 and returns true; the next notch
// returns false.
bool NewScrollBar::OnMouseWheelUp()
{
    if (!GetEnabled())
        return false;
    const float before = m_position;
    SetScrollPosition(m_position - m_pageSize * 0.25f);
    return m_position != before;
}

bool NewScrollBar::OnMouseWheelDown()
{
    if (!GetEnabled())
        return false;
    const float before = m_position;
    SetScrollPosition(m_position + m_pageSize * 0.25f);
    return m_position != before;
}

// A press on the bare track moves one page towards the pointer. Presses inside the slider or an
// arrow are left to those buttons, or one click would both step and page.
void NewScrollBar::OnMousePressed(const Vector_2i& p, const MouseButton&)
{
    auto strictlyInside = [&p](const InterfaceElement* e) {
        if (e == nullptr)
            return false;
        const Rect_i& r = e->Layout().outerRect;
        return r.x < p.x && p.x < r.x + r.width && r.y < p.y && p.y < r.y + r.height;
    };
    if (strictlyInside(m_track) || strictlyInside(m_increase) || strictlyInside(m_decrease))
        return;
    const Rect_i t = m_track != nullptr ? m_track->Layout().outerRect : Rect_i{};
    const bool before = m_orientation == SBO_Horizontal ? p.x < t.x : p.y < t.y;
    PageUp(before ? -1 : 1);
}

// Fits the frame and the slider to the bar's new rectangle. The arrow is flushed first because its
// length decides where the track begins.
void NewScrollBar::Layout_AbsRectAdjusted(const Rect_i&, float)
{
    if (m_trackFrame != nullptr) {
        if (m_increase != nullptr)
            m_increase->FlushLayout();
        const int a = AxisLength(m_increase);
        UILayout& f = m_trackFrame->Layout();
        const Vector_2Rel oldPos = f.position, oldSize = f.size;
        if (m_orientation == SBO_Horizontal) {
            f.position = Vector_2Rel{static_cast<float>(a), 0.0f, REL_AbsPx, REL_AbsPx};
            f.size = Vector_2Rel{static_cast<float>(m_layout.innerRect.width - 2 * a), 1.0f, REL_AbsPx, REL_Par};
        } else {
            f.position = Vector_2Rel{0.0f, static_cast<float>(a), REL_AbsPx, REL_AbsPx};
            f.size = Vector_2Rel{1.0f, 1.0f, REL_Par, REL_Par};
        }
        // Layout is requested again only if the frame's placement changed, so an unchanged bar
        // doesn't keep marking it.
        if (oldPos.x != f.position.x || oldPos.y != f.position.y || oldSize.x != f.size.x || oldSize.y != f.size.y ||
            oldPos.xUnit != f.position.xUnit || oldSize.xUnit != f.size.xUnit)
            m_trackFrame->AddLayoutStatus(1);
    }
    // The slider's length and offset derive from the inner rectangle, so they are recalculated on
    // each adjustment; the position itself stays and no listener is called.
    UpdateTrackButton();
}

}  // namespace UI
