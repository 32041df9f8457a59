// The legacy scroll view: a window onto a larger contents frame, scrolled by a horizontal and a
// vertical legacy scroll bar. Elements added to the view go into the contents frame; the bars'
// ranges follow the contents rectangle and the view's size.
//
// Members by file: adding, removing and clearing the contents are both editions'
// (Source/UserInterface/ScrollView_contents.cpp); the rest is this edition's (ScrollView.cpp).
//
// Ownership: the view owns its contents frame and both bars as children, in the order contents,
// horizontal bar, vertical bar. Game thread only.
#pragma once

#include <cstdint>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/ScrollBar.h"

namespace UI {

class ScrollView : public InterfaceElement {
public:
    ScrollView(InterfaceElement* parent, const char* name);
    explicit ScrollView(LuaConfig& config);
    ScrollView(const ScrollView& other);
    ScrollView& operator=(const ScrollView& other);
    ~ScrollView() override = default;
    InterfaceElement* clone() const override { return new ScrollView(*this); }
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;
    void AddChildR(InterfaceElement* child) override;
    InterfaceElement* RemoveChildR(InterfaceElement* child) override;
    void OnResize(int, int) override { UpdateScrollBars(); }

    void Load(LuaConfig& config);
    void UpdateScrollBars();
    void UpdateContents();
    // Both offsets back to 0 with the new rectangle.
    void SetContentsRect(const Rect_i& rect);
    const Rect_i& GetContentsRect() const { return m_contentsRect; }
    // The part of the view the bars leave free, at (0, 0).
    Rect_i GetViewRect() const;
    void EnableHorizontalScrollbar(bool on);
    void ClearContents();
    static void OnScrollHorz(InterfaceElement* bar, int position);
    static void OnScrollVert(InterfaceElement* bar, int position);

    NewScrollBar* VerticalBar() const { return m_vertBar; }
    NewScrollBar* HorizontalBar() const { return m_horzBar; }
    NewFrame* Contents() const { return m_contents; }
    int GetHorizontalOffset() const { return m_horzOffset; }
    int GetVerticalOffset() const { return m_vertOffset; }

private:
    void MakeParts();
    void Init();

    NewScrollBar* m_vertBar = nullptr;
    NewScrollBar* m_horzBar = nullptr;
    NewFrame* m_contents = nullptr;
    Rect_i m_contentsRect{};
    int32_t m_horzOffset = 0;
    int32_t m_vertOffset = 0;
};

}  // namespace UI
