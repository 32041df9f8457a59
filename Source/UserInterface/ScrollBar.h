// The scroll bar: a position inside a range, shown as a slider between two arrow buttons, vertical
// or horizontal. Arrows step, a click on the track pages, the slider drags and the wheel moves a
// quarter page. Each change updates an optional label, may run a Lua text with the position in it
// and calls the scroll signal. List boxes and scroll views own bars and follow that signal.
//
// Ownership: the bar owns its four arrow buttons and two sliders (only the two arrows and the
// slider of the current orientation are children at a time); the track frame is a plain child.
#pragma once

#include <string>

#include "Source/UserInterface/Controls.h"

namespace UI {

class NewScrollBar;

enum ScrollBarOrientation { SBO_Vertical = 0, SBO_Horizontal = 1 };

// The slider: a button that drags itself and tells its bar where it is.
class ScrollBarTrackButton : public NewButton {
public:
    ScrollBarTrackButton(InterfaceElement* parent, const char* name) : NewButton(parent, name, false) {}
    explicit ScrollBarTrackButton(LuaConfig& config);
    ScrollBarTrackButton(const ScrollBarTrackButton& other);
    ScrollBarTrackButton& operator=(const ScrollBarTrackButton& other);
    InterfaceElement* clone() const override { return new ScrollBarTrackButton(*this); }
    void OnMouseMoved(const Vector_2i& point, const MouseButton& button) override;
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseReleased(const Vector_2i& point, const MouseButton& button) override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    NewScrollBar* m_owner = nullptr;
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
    const char* GetType() const override { return "NewScrollBar"; }
    void Layout_AbsRectAdjusted(const Rect_i& previousOuter, float previousScale) override;
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    bool OnMouseWheelUp() override;
    bool OnMouseWheelDown() override;
    // Called with the truncated position after every change.
    virtual void OnScroll(int) {}

    void Load(LuaConfig& config);
    void SetOrientation(ScrollBarOrientation orientation);
    ScrollBarOrientation GetOrientation() const { return m_orientation; }
    void SetRange(float minimum, float maximum);
    void GetRange(float& minimum, float& maximum) const { minimum = m_minimum, maximum = m_maximum; }
    void SetScrollPosition(float position);
    float GetScrollPosition() const { return m_position; }
    float GetScalarPosition() const;
    void SetScalarScrollPosition(float s);
    void SmartSetup(int contentLength, int visibleLength, int);
    void PageUp(int direction);
    void SetScrollBarEnabled(bool enabled);
    int GetTrackFrameSize();
    int GetScrollButtonWidth() const;
    void SetScrollButtonPosition(Vector_2i v);
    void UpdateTrackButton();
    static void OnStepUpClicked(InterfaceElement* button);
    static void OnStepDownClicked(InterfaceElement* button);

    float GetStepSize() const { return m_stepSize; }
    float GetPageSize() const { return m_pageSize; }
    void SetStepSize(float step) { m_stepSize = step; }
    void SetPageSize(float page) { m_pageSize = page; }
    void SetLabelSignificantDigits(int digits);
    int GetLabelSignificantDigits() const { return m_labelSignificantDigits; }
    // The parts in use for the current orientation.
    NewButton* IncreaseButton() const { return m_increase; }
    NewButton* DecreaseButton() const { return m_decrease; }
    ScrollBarTrackButton* TrackButton() const { return m_track; }
    InterfaceElement* TrackFrame() const { return m_trackFrame; }

    bool m_resizeToParent = true;
    bool m_displayLabelAsFloat = false;
    std::string m_sliderTextLabel;
    std::string m_onScroll;
    std::string m_soundOnPage;
    UIFloatSignal m_scrollSignal;
    UISignal m_releaseSignal;

private:
    void Init();
    // The text the position shows as (label and on-scroll substitution).
    std::wstring LabelText() const;
    int AxisLength(const InterfaceElement* e) const;
    void ReplaceButton(NewButton*& slot, NewButton* replacement);
    void ConnectArrows();

    NewButton* m_increase = nullptr;
    NewButton* m_decrease = nullptr;
    ScrollBarTrackButton* m_track = nullptr;
    float m_position = 0.0f;
    float m_maximum = -1.0f;
    float m_minimum = 0.0f;
    int32_t m_contentLength = -1;
    float m_stepSize = 5.0f;
    float m_pageSize = 20.0f;
    int32_t m_labelSignificantDigits = 16;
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
