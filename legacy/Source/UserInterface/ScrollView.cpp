// The legacy scroll view's own members: its parts made and joined, the bars' ranges, places and
// sizes from the contents rectangle, the contents frame moved by the offsets, loading and copying.
#include "Source/UserInterface/ScrollView.h"

#include <algorithm>
#include <string>

#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The numbered integers of a table key; how many were read.
int ReadViewInts(LuaConfig& config, const char* key, int* out, int count)
{
    // Keys count from "1" and reading stops at the first gap, so the count can be short while the
    // earlier entries of `out` are already overwritten. Callers therefore read into a local array
    // and use it only when the full count came back.
    if (!IsTable(config, key))
        return 0;
    config.PushTable(key);
    int read = 0;
    for (; read < count; ++read)
        if (!ReadInt(config, std::to_string(read + 1).c_str(), out[read]))
            break;
    config.PopTable();
    return read;
}

}  // namespace

// The parts must exist before a style is applied, as assigning a view writes into them. Init
// follows, so the ranges are worked out from the styled view.
ScrollView::ScrollView(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name)
{
    MakeParts();
    if (StyleSheet* sheet = StyleSheet::Existing())
        ApplyDefaultStyle(*this, sheet->DefaultScrollViewStyle(), name);
    Init();
}

ScrollView::ScrollView(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    MakeParts();
    Init();
    Load(config);
}

// Init connects the bars before the assignment, so copying them already runs this view's own
// scroll handlers.
ScrollView::ScrollView(const ScrollView& other) : InterfaceElement(nullptr, nullptr)
{
    MakeParts();
    if (StyleSheet* sheet = StyleSheet::Existing())
        ApplyDefaultStyle(*this, sheet->DefaultScrollViewStyle(), nullptr);
    Init();
    *this = other;
}

// Makes the parts without a parent; Init makes them children.
void ScrollView::MakeParts()
{
    m_contents = new NewFrame(nullptr, "m_contents");
    m_vertBar = new NewScrollBar(nullptr, "m_sbarVert");
    m_horzBar = new NewScrollBar(nullptr, "m_sbarHorz");
    m_contentsRect = Rect_i{};
    m_horzOffset = m_vertOffset = 0;
}

void ScrollView::Init()
{
    // Called on the base class because the view's own AddChildR puts elements into the contents
    // frame.
    InterfaceElement::AddChildR(m_contents);
    InterfaceElement::AddChildR(m_horzBar);
    InterfaceElement::AddChildR(m_vertBar);
    // Set after the bars are added, since a bar takes its length from its parent at this point.
    m_horzBar->SetOrientation(SBO_Horizontal);
    m_vertBar->SetOrientation(SBO_Vertical);
    UpdateScrollBars();
    // Connected last, so the first setting of the ranges does not yet call back into the view.
    m_horzBar->m_scrollSignal.Connect(&ScrollView::OnScrollHorz);
    m_vertBar->m_scrollSignal.Connect(&ScrollView::OnScrollVert);
}

// Copying a bar ends in its SetScrollPosition, which runs the handlers connected to this view's
// bar. The offsets stored just before are thus replaced by the bars' clamped positions, and the
// contents frame is placed.
ScrollView& ScrollView::operator=(const ScrollView& o)
{
    if (&o == this)
        return *this;
    CopyNoChildren(o);
    m_contentsRect = o.m_contentsRect;
    m_horzOffset = o.m_horzOffset;
    m_vertOffset = o.m_vertOffset;
    *m_vertBar = *o.m_vertBar;
    *m_horzBar = *o.m_horzBar;
    m_contents->CopyNoChildren(*o.m_contents);
    m_contents->SetName("m_contents");
    return *this;
}

// A hidden bar takes no room. A 200 x 100 view with both bars 16 thick leaves 184 x 84, and 200 x
// 84 once the vertical bar is hidden.
Rect_i ScrollView::GetViewRect() const
{
    const int v = m_vertBar->GetVisible() ? m_vertBar->m_size.width : 0;
    const int h = m_horzBar->GetVisible() ? m_horzBar->m_size.height : 0;
    return Rect_i{0, 0, m_size.width - v, m_size.height - h};
}

void ScrollView::UpdateScrollBars()
{
    const int v = m_vertBar->GetVisible() ? m_vertBar->m_size.width : 0;
    const int h = m_horzBar->GetVisible() ? m_horzBar->m_size.height : 0;
    const Rect_i view = GetViewRect();
    // The ranges run the bars' handlers, which place the contents.
    const Rect_i& c = m_contentsRect;
    // A bar's range is the part of the contents that doesn't fit. Contents 400 wide from x 0 in a
    // free width of 184 give 0 to 216; contents that fit give an empty range, which hides the
    // thumb.
    m_horzBar->SetRange(c.x, c.x + c.width - view.width);
    m_vertBar->SetRange(c.y, c.y + c.height - view.height);
    m_horzBar->Move(0, m_size.height - m_horzBar->GetScrollButtonHeight());
    m_vertBar->Move(m_size.width - m_vertBar->GetScrollButtonWidth(), 0);
    // Each bar stops short of the other while that one is visible, so they don't overlap in the
    // corner.
    m_horzBar->Resize(m_size.width - v, m_horzBar->GetScrollButtonHeight());
    m_vertBar->Resize(m_vertBar->GetScrollButtonWidth(), m_size.height - h);
}

// The frame moves back by the offset and grows by the same amount, so its far edge stays at the
// edge of the free area. With 184 free and an offset of 50 it starts at -50 and is 234 wide,
// ending at 184. Contents smaller than the free area keep their own size.
void ScrollView::UpdateContents()
{
    const int v = m_vertBar->GetVisible() ? m_vertBar->m_size.width : 0;
    const int h = m_horzBar->GetVisible() ? m_horzBar->m_size.height : 0;
    m_contents->Move(-m_horzOffset, -m_vertOffset);
    m_contents->Resize(std::min(m_contentsRect.width, m_size.width - v) + m_horzOffset,
                       std::min(m_contentsRect.height, m_size.height - h) + m_vertOffset);
}

// Static, so the view is found as the bar's parent; a bar that isn't directly in a ScrollView is
// ignored.
void ScrollView::OnScrollHorz(InterfaceElement* bar, int position)
{
    if (auto* view = bar != nullptr ? dynamic_cast<ScrollView*>(bar->GetParent()) : nullptr) {
        view->m_horzOffset = position;
        view->UpdateContents();
    }
}

void ScrollView::OnScrollVert(InterfaceElement* bar, int position)
{
    if (auto* view = bar != nullptr ? dynamic_cast<ScrollView*>(bar->GetParent()) : nullptr) {
        view->m_vertOffset = position;
        view->UpdateContents();
    }
}

void ScrollView::SetContentsRect(const Rect_i& rect)
{
    m_horzOffset = m_vertOffset = 0;
    m_contentsRect = rect;
    UpdateContents();
    UpdateScrollBars();
}

void ScrollView::EnableHorizontalScrollbar(bool on)
{
    m_horzOffset = 0;
    // Changed before the two updates, which read the visibility: hiding a 16 high bar lets the
    // vertical range end 16 sooner.
    m_horzBar->SetVisible(on);
    UpdateContents();
    UpdateScrollBars();
}

void ScrollView::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    // Passed on at each draw, so a colour set on the view at any time reaches the contents frame.
    m_contents->m_backgroundColor = m_backgroundColor;
    InterfaceElement::Draw2(origin, clip);
}

void ScrollView::Load(LuaConfig& config)
{
    std::string styleName;
    if (ReadString(config, "scrollViewStyle", styleName, 255))
        if (StyleSheet* sheet = StyleSheet::Existing())
            if (ScrollView* style = sheet->FindScrollViewStyle(config, styleName.c_str()); style != nullptr && style != this)
                *this = *style;
    LoadNoChildren(config);
    int rect[4] = {m_contentsRect.x, m_contentsRect.y, m_contentsRect.width, m_contentsRect.height};
    // The rectangle is replaced only when all four numbers are there; a partial one leaves the old
    // one whole.
    if (ReadViewInts(config, "contentsRect", rect, 4) == 4)
        m_contentsRect = Rect_i{rect[0], rect[1], rect[2], rect[3]};
    int offsets[2] = {m_horzOffset, m_vertOffset};
    if (ReadViewInts(config, "scrollPosition", offsets, 2) == 2)
        m_horzOffset = offsets[0], m_vertOffset = offsets[1];
    const struct {
        const char* key;
        NewScrollBar* bar;
    } bars[] = {{"VertScrollBar", m_vertBar}, {"HorzScrollBar", m_horzBar}};
    for (const auto& b : bars) {
        if (!IsTable(config, b.key))
            continue;
        config.PushTable(b.key);
        // Loaded into a temporary and assigned, so the view's own bar object, its place among the
        // children and its connected handlers remain.
        NewScrollBar loaded(config);
        config.PopTable();
        const std::string name = b.bar->GetName();
        // Saved because the assignment takes over the loaded bar's orientation, and a description
        // could otherwise turn the vertical bar horizontal.
        const ScrollBarOrientation orientation = b.bar->GetOrientation();
        *b.bar = loaded;
        b.bar->SetName(name.c_str());
        b.bar->SetOrientation(orientation);
    }
    if (IsTable(config, "ContentsFrame")) {
        config.PushTable("ContentsFrame");
        NewFrame loaded(config);
        config.PopTable();
        // Takes the frame's settings only; elements already in the contents stay. The name is then
        // put back, as the description can carry another.
        m_contents->CopyNoChildren(loaded);
        m_contents->SetName("m_contents");
    }
    // The ranges put the loaded offsets into the bars' clamped positions.
    UpdateScrollBars();
}

}  // namespace UI
