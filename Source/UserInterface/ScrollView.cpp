/*
 * Shows a column of elements through a shorter window and moves it with a vertical bar. The bar's
 * signal reaches OnScrollVert, which stores the position in m_scroll.offset, and
 * VerticalScroller::Update turns that offset into padding on the contents frame. In the other
 * direction, a changed height of contents or view goes through ChildResizeNotify to SetUpBar,
 * which hands the bar its new lengths. Each constructor runs Init first, since the later steps
 * work on the parts it makes.
 */
#include "Source/UserInterface/ScrollView.h"

#include <cmath>

#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

ScrollView::ScrollView(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name)
{
    m_scrollHorz = false;
    m_scrollVert = true;
    Init();
    if (StyleSheet* sheet = StyleSheet::Existing())
        ApplyDefaultStyle(*this, sheet->DefaultScrollViewStyle(), name);
    UpdateScrollView();
}

ScrollView::ScrollView(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    Init();
    Load(config);
    UpdateScrollView();
}

ScrollView::ScrollView(const ScrollView& other) : InterfaceElement(nullptr, nullptr)
{
    // The assignment writes through the part pointers, so this view needs its own frames and bars
    // before it.
    Init();
    *this = other;
    UpdateScrollView();
}

void ScrollView::Init()
{
    SetAutoArrangeType(AT_Horizontal);
    m_contentParent = new NewFrame(nullptr, "m_contentParent");
    m_contentParent->SetAutoArrangeWeight(1.0f);
    m_contentParent->Layout().size = Vector_2Rel{1.0f, 1.0f, REL_Par, REL_Par};
    m_contents = new NewFrame(m_contentParent, "m_contents");
    // The width follows the parent while the height comes from the children, so the column can
    // grow taller than the window.
    m_contents->Layout().size.x = 1.0f, m_contents->Layout().size.xUnit = REL_Par;
    m_contents->Layout().position.xUnit = REL_Px;
    m_contents->SetAutoSize(true);
    m_vertBar = new NewScrollBar(nullptr, "m_sbarVert");
    m_vertBar->SetOrientation(SBO_Vertical);
    m_horzBar = new NewScrollBar(nullptr, "m_sbarHorz");
    m_horzBar->SetOrientation(SBO_Horizontal);
    // The horizontal bar moves nothing; it shows only when asked for.
    m_horzBar->SetVisible(false);
    // The base version is named because this class overrides AddChildR for the elements a user
    // adds; these three must be direct children of the view itself.
    InterfaceElement::AddChildR(m_contentParent);
    InterfaceElement::AddChildR(m_vertBar);
    InterfaceElement::AddChildR(m_horzBar);
    m_scroll = VerticalScroller{this, m_contents, m_contentParent, m_vertBar};
    m_horzBar->m_scrollSignal.Connect(&ScrollView::OnScrollHorz);
    m_vertBar->m_scrollSignal.Connect(&ScrollView::OnScrollVert);
    m_contents->SetAutoArrangeType(AT_Vertical);
    m_contents->SetAutoArrange(true);
}

ScrollView& ScrollView::operator=(const ScrollView& o)
{
    if (&o == this)
        return *this;
    CopyNoChildren(o);
    m_scrollHorz = o.m_scrollHorz;
    m_scrollVert = o.m_scrollVert;
    m_horzOffset = o.m_horzOffset;
    m_secondScrollPosition = o.m_secondScrollPosition;
    // Only the offset is taken over. The scroller also holds pointers to its own view's parts, and
    // copying it whole would leave this view moving the other one's contents.
    m_scroll.offset = o.m_scroll.offset;
    m_autoHide = o.m_autoHide;
    *m_vertBar = *o.m_vertBar;
    *m_horzBar = *o.m_horzBar;
    m_contents->InterfaceElement::operator=(*o.m_contents);
    return *this;
}

void ScrollView::Load(LuaConfig& config)
{
    std::string styleName;
    // The named style is copied in before the view's own keys are read, so a key given in the
    // description overrides the style.
    if (ReadString(config, "scrollViewStyle", styleName, 255) && StyleSheet::Existing() != nullptr)
        if (ScrollView* style = StyleSheet::Existing()->FindScrollViewStyle(config, styleName.c_str()))
            if (style != this)
                *this = *style;
    LoadNoChildren(config);
    ReadBool(config, "scrollHorz", m_scrollHorz);
    ReadBool(config, "scrollVert", m_scrollVert);
    // Seeded with the current values; fractions are cut off on the way back, so 12.7 is stored as
    // 12.
    float h = static_cast<float>(m_horzOffset), second = static_cast<float>(m_secondScrollPosition);
    if (ReadPair(config, "scrollPosition", h, second)) {
        m_horzOffset = static_cast<int32_t>(h);
        m_secondScrollPosition = static_cast<int32_t>(second);
    }
    const struct {
        const char* key;
        NewScrollBar* bar;
    } bars[] = {{"VertScrollBar", m_vertBar}, {"HorzScrollBar", m_horzBar}};
    for (const auto& b : bars) {
        if (!IsTable(config, b.key))
            continue;
        config.PushTable(b.key);
        NewScrollBar temporary(config);
        config.PopTable();
        // The whole bar is overwritten from the temporary one, so its name is kept aside and put
        // back afterwards.
        const std::string name = b.bar->GetName();
        *b.bar = temporary;
        b.bar->SetName(name.c_str());
    }
    ReadBool(config, "autoHideScrollbar", m_autoHide);
    if (config.DoesExist("contentsBackgroundColor"))
        LoadColor(config, "contentsBackgroundColor", m_contents->m_backgroundColor);
    UILayout& bar = m_vertBar->Layout();
    // Position and pivot are both 1.0 across, which puts the bar's right edge on the view's: in a
    // view 200 wide, a bar 16 wide starts at 184. This replaces any placement from a style or
    // table.
    bar.position = Vector_2Rel{1.0f, 0.0f, REL_Par, REL_Par};
    bar.pivot[0] = 1.0f, bar.pivot[1] = 0.0f;
    bar.size.y = 1.0f, bar.size.yUnit = REL_Par;
    m_vertBar->AddLayoutStatus(1);
    if (m_autoHide) {
        UpdateScrollBars();
    } else {
        // Without auto-hide, UpdateBars returns before it touches visibility or offset, so both
        // are set here.
        m_vertBar->SetVisible(true);
        m_scroll.offset = 0;
        UpdateScrollView();
    }
    for (InterfaceElement* e : {m_contents, m_contentParent}) {
        e->m_eventOpaque = m_eventOpaque;
        e->m_giveParentMouseInput = m_giveParentMouseInput;
    }
}

void VerticalScroller::Update()
{
    UILayout& c = contents->Layout();
    // An offset of 30 gives a top pad of -30 and a bottom pad of 30, which moves the column up by
    // 30.
    c.padLT.y = static_cast<float>(-offset), c.padLT.yUnit = REL_AbsPx;
    c.padRB.y = static_cast<float>(offset), c.padRB.yUnit = REL_AbsPx;
    contentParent->FlushLayout();
    const int before = c.innerRect.height;
    const Rect_i parentInner = contentParent->Layout().innerRect;
    const float scale = owner->Layout().computedScale;
    contents->DoLayout(&parentInner, &scale, 3);
    const int viewHeight = owner->Layout().innerRect.height;
    if (c.innerRect.height != lastContentsHeight || viewHeight != lastViewHeight) {
        // Both heights are stored before the notification, so an Update reached from inside it
        // finds them unchanged and does not notify again.
        lastContentsHeight = c.innerRect.height;
        lastViewHeight = viewHeight;
        owner->ChildResizeNotify();
    }
    if (c.innerRect.height != before) {
        const Rect_i inner = owner->Layout().innerRect;
        contents->DoLayout(&inner, &scale, 3);
    }
}

void VerticalScroller::SetUpBar()
{
    contentsHeight = contents->Layout().outerRect.height;
    bar->SmartSetup(contentsHeight, owner->Layout().innerRect.height, offset);
}

void VerticalScroller::UpdateBars(bool autoHide)
{
    contentParent->FlushLayout();
    contents->FlushLayout();
    if (!autoHide)
        return;
    // Five pixels of overflow are tolerated: with a window of 300, contents of 305 leave the bar
    // hidden and 306 show it.
    bar->SetVisible(contents->Layout().outerRect.height > contentParent->Layout().innerRect.height + 5);
    // With auto-hide, each pass through here returns the column to its top.
    offset = 0;
    Update();
}

bool VerticalScroller::Wheel(bool up)
{
    if (!bar->GetVisible())
        return false;
    return up ? bar->OnMouseWheelUp() : bar->OnMouseWheelDown();
}

void ScrollView::UpdateScrollView() { m_scroll.Update(); }

void ScrollView::ChildResizeNotify() { m_scroll.SetUpBar(); }

void ScrollView::UpdateScrollBars() { m_scroll.UpdateBars(m_autoHide); }

void ScrollView::OnScrollHorz(InterfaceElement* bar, float value)
{
    if (auto* view = bar != nullptr ? dynamic_cast<ScrollView*>(bar->GetParent()) : nullptr) {
        view->m_horzOffset = static_cast<int32_t>(value);
        view->UpdateScrollBars();
    }
}

void ScrollView::OnScrollVert(InterfaceElement* bar, float value)
{
    // The handler is static and finds its view as the bar's parent; a null bar or a parent of
    // another type is ignored.
    if (auto* view = bar != nullptr ? dynamic_cast<ScrollView*>(bar->GetParent()) : nullptr) {
        view->m_scroll.offset = static_cast<int32_t>(value);
        view->UpdateScrollView();
    }
}

void ScrollView::EnableHorizontalScrollbar(bool on)
{
    m_horzOffset = 0;
    m_horzBar->SetVisible(on);
    UpdateScrollBars();
    UpdateScrollView();
    UpdateScrollBars();
}

void ScrollView::EnableVerticalScrollbar(bool on)
{
    m_horzOffset = 0;
    // This lasts only while auto-hide is off; otherwise the height test in UpdateBars decides the
    // visibility again straight away.
    m_vertBar->SetVisible(on);
    UpdateScrollBars();
    UpdateScrollView();
    UpdateScrollBars();
}

bool ScrollView::OnMouseWheelUp() { return m_scroll.Wheel(true); }

bool ScrollView::OnMouseWheelDown() { return m_scroll.Wheel(false); }

void ScrollView::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // Copied at each draw, so a new background colour on the view needs no separate call to reach
    // the contents frame.
    m_contents->m_backgroundColor = m_backgroundColor;
    RenderBaseIE(offset, clip, flags);
}

}  // namespace UI
