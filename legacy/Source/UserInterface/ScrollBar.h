// The legacy scroll bar: an integer position inside a range, two step buttons, a thumb dragged
// along a track, paging by clicks on the track and the mouse wheel, an optional label showing the
// position and handlers called on every change (also when the position stays). List boxes and
// scroll views embed bars and follow their scroll handlers; option screens use bars as sliders
// and apply a value when a drag ends (the track release handlers).
//
// Members by file: the constructors, the destructor and the thumb's copies and release are both
// editions' (Source/UserInterface/ScrollBar_construct.cpp); the rest is this edition's
// (ScrollBar.cpp).
//
// Ownership: the bar owns its four step buttons and two thumbs; only the pair of buttons and the
// thumb of the current orientation are children, with the track frame. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/UISignal.h"

namespace UI {

class NewScrollBar;

enum ScrollBarOrientation { SBO_Vertical = 0, SBO_Horizontal = 1 };

// The thumb: a button that drags itself under the manager's mouse lock and tells its bar where
// it is.
class ScrollBarTrackButton : public NewButton {
public:
    ScrollBarTrackButton(InterfaceElement* parent, const char* name) : NewButton(parent, name, false) {}
    explicit ScrollBarTrackButton(LuaConfig& config);
    ScrollBarTrackButton(const ScrollBarTrackButton& other);
    ScrollBarTrackButton& operator=(const ScrollBarTrackButton& other);
    InterfaceElement* clone() const override { return new ScrollBarTrackButton(*this); }
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;
    void OnMouseMoved(const Vector_2i& point, const MouseButton& button) override;
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseReleased(const Vector_2i& point, const MouseButton& button) override;

    NewScrollBar* m_owner = nullptr;
    // The press point in the thumb's own coordinates; (0, 0) when no drag is under way.
    Vector_2i m_grabOffset;
};

class NewScrollBar : public InterfaceElement {
public:
    NewScrollBar(InterfaceElement* parent, const char* name);
    explicit NewScrollBar(LuaConfig& config);
    NewScrollBar(const NewScrollBar& other);
    NewScrollBar& operator=(const NewScrollBar& other);
    ~NewScrollBar() override;
    InterfaceElement* clone() const override { return new NewScrollBar(*this); }
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnResize(int, int) override;
    bool OnMouseWheelUp() override;
    bool OnMouseWheelDown() override;
    // Called with the position on every change, before the handlers.
    virtual void OnScroll(int) {}

    void Load(LuaConfig& config);
    // A maximum below the minimum is raised to it; the position is clamped and the handlers run.
    void SetRange(int minimum, int maximum);
    void GetRange(int& minimum, int& maximum) const { minimum = m_minimum, maximum = m_maximum; }
    void SetScrollPosition(int position);
    int GetScrollPosition() const { return m_position; }
    // The position over the range's length, counted from 0; 0 for an empty range.
    float GetScalarPosition() const;
    void SetScalarScrollPosition(float s);
    void PageUp(int direction);
    static void OnStepUpClicked(InterfaceElement* button);
    static void OnStepDownClicked(InterfaceElement* button);

    void SetOrientation(ScrollBarOrientation orientation);
    ScrollBarOrientation GetOrientation() const { return m_orientation; }
    void SetScrollBarEnabled(bool enabled);
    void UpdateTrackButton();
    // Where the thumb is dragged to, in the bar's coordinates.
    void SetScrollButtonPosition(Vector_2i point);
    // The second step button's width and height (0 without one).
    int GetScrollButtonWidth() const;
    int GetScrollButtonHeight() const;
    int GetTrackFrameSize() const;
    int GetMinScrollBarSize() const;

    int GetStepSize() const { return m_stepSize; }
    int GetPageSize() const { return m_pageSize; }
    void SetStepSize(int step) { m_stepSize = step; }
    void SetPageSize(int page) { m_pageSize = page; }
    // The parts in use for the current orientation.
    NewButton* DecreaseButton() const { return m_decrease; }
    NewButton* IncreaseButton() const { return m_increase; }
    ScrollBarTrackButton* TrackButton() const { return m_track; }
    InterfaceElement* TrackFrame() const { return m_trackFrame; }

    // The bar's own: sized to its parent's length when its orientation is set (the element's
    // field of the same meaning would size it to the whole parent).
    bool m_resizeBarToParent = true;
    std::string m_sliderTextLabel;
    UIIntSignal m_scrollSignal;
    UISignal m_releaseSignal;
    std::string m_soundOnPage;

private:
    void Init();
    void ConnectSteps();
    // The track frame takes the settings and keeps its name and its giving of mouse input.
    void CopyTrackFrame(const InterfaceElement& settings);
    void ReplaceButton(NewButton*& slot, NewButton* replacement);

    // The active first (up, left) and second (down, right) step buttons and the thumb.
    NewButton* m_decrease = nullptr;
    NewButton* m_increase = nullptr;
    ScrollBarTrackButton* m_track = nullptr;
    int32_t m_position = 0;
    int32_t m_maximum = 100;
    int32_t m_minimum = 0;
    int32_t m_stepSize = 5;
    int32_t m_pageSize = 20;
    ScrollBarOrientation m_orientation = SBO_Vertical;
    NewButton* m_btnUp = nullptr;
    NewButton* m_btnDown = nullptr;
    NewButton* m_btnRight = nullptr;
    NewButton* m_btnLeft = nullptr;
    ScrollBarTrackButton* m_trackVer = nullptr;
    ScrollBarTrackButton* m_trackHorz = nullptr;
    InterfaceElement* m_trackFrame = nullptr;
};

}  // namespace UI
