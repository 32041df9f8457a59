// The scroll view: children added to it stack one under another in a contents frame; the view
// shows what fits and a vertical bar moves the column. With auto-hide the bar shows only while the
// contents are taller than the view. A horizontal bar exists too; its position is kept but does
// not move the contents.
#pragma once

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/VerticalScroller.h"

namespace UI {

class NewScrollBar;

class ScrollView : public InterfaceElement {
public:
    ScrollView(InterfaceElement* parent, const char* name);
    explicit ScrollView(LuaConfig& config);
    ScrollView(const ScrollView& other);
    ScrollView& operator=(const ScrollView& other);
    InterfaceElement* clone() const override { return new ScrollView(*this); }
    const char* GetType() const override { return "ScrollView"; }
    void AddChildR(InterfaceElement* child) override;
    InterfaceElement* RemoveChildR(InterfaceElement* child) override;
    void OnResize(int, int) override { UpdateScrollBars(); }
    bool OnMouseWheelUp() override;
    bool OnMouseWheelDown() override;
    void ChildResizeNotify() override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    void Load(LuaConfig& config);
    void UpdateScrollView();
    void UpdateScrollBars();
    static void OnScrollHorz(InterfaceElement* bar, float value);
    static void OnScrollVert(InterfaceElement* bar, float value);
    void EnableHorizontalScrollbar(bool on);
    void EnableVerticalScrollbar(bool on);
    void ClearContents();

    NewScrollBar* VerticalBar() const { return m_vertBar; }
    NewScrollBar* HorizontalBar() const { return m_horzBar; }
    InterfaceElement* Contents() const { return m_contents; }
    InterfaceElement* ContentParent() const { return m_contentParent; }
    int GetVerticalOffset() const { return m_scroll.offset; }

    bool m_scrollHorz = false;
    bool m_scrollVert = true;
    bool m_autoHide = true;

private:
    void Init();

    NewScrollBar* m_vertBar = nullptr;
    NewScrollBar* m_horzBar = nullptr;
    InterfaceElement* m_contents = nullptr;
    InterfaceElement* m_contentParent = nullptr;
    VerticalScroller m_scroll;
    int32_t m_horzOffset = 0;
    int32_t m_secondScrollPosition = 0;
};

}  // namespace UI
