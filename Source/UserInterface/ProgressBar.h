// Gauges: the progress bar (a filled part of its rectangle in a colour or a graphic, or two
// shader-driven sprite-sheet layers, with a text in one colour over the filled part and another over
// the empty part), the timer (a text button showing game time since it started) and the cooldown
// frame (a swipe across its width with the number in a child label). Game thread only.
#pragma once

#include <memory>
#include <string>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

class Graphic;

// One art layer of a layered bar: its graphic, four cell numbers (1 and 2 empty, 3 and 4 filled)
// and the shift of one cell.
struct ProgLayer {
    std::shared_ptr<Graphic> graphic;
    int32_t cells[4] = {0, 0, 0, 0};
    float offset[2] = {0.0f, 0.0f};
};

class ProgressBar : public InterfaceElement {
public:
    ProgressBar(InterfaceElement* parent, const char* name);
    explicit ProgressBar(LuaConfig& config);
    ProgressBar(const ProgressBar& other);
    ProgressBar& operator=(const ProgressBar& other);
    ~ProgressBar() override = default;

    InterfaceElement* clone() const override { return new ProgressBar(*this); }
    void FlushLayoutAndText() override
    {
        m_text.dirty = true;
        AddLayoutStatus(3);
    }
    const char* GetType() const override { return "ProgressBar"; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    void RenderFore(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    void Load(LuaConfig& config);
    void SetProgress(int value);
    void SetProgressAsRatio(float ratio);
    int GetProgress() const { return m_progress; }
    // progress / (maximum - minimum); 0 when the range is empty.
    float Fraction() const;
    NewText& Text() { return m_text; }

    NewText m_text;
    int32_t m_min = 0, m_max = 100, m_stepSize = 1;
    std::shared_ptr<Graphic> m_progressGraphic;
    bool m_layered = false;
    bool m_progressAsTooltip = false;
    ProgLayer m_core, m_frame;
    Color_4b m_progressColor;
    UIIntSignal m_progressSignal;
    Color_4b m_filledTextColor, m_emptyTextColor;

private:
    void DrawLayer(ProgLayer& layer, const Rect_i& r, const Rect_i& filled, const Rect_i& empty, float fraction);
    void DrawLayers(ProgLayer& layer, const Rect_i& outer, const Rect_i& clip, float fraction);

    int32_t m_progress = 0;
};

class TimerControl : public TextButton {
public:
    explicit TimerControl(LuaConfig& config);
    TimerControl(const TimerControl& other);
    ~TimerControl() override = default;

    InterfaceElement* clone() const override { return new TimerControl(*this); }
    const char* GetType() const override { return "TimerControl"; }
    void OnMousePressed(const Vector_2i& p, const MouseButton& b) override { NewButton::OnMousePressed(p, b); }
    void OnMouseReleased(const Vector_2i& p, const MouseButton& b) override { NewButton::OnMouseReleased(p, b); }
    // Only the click handlers: a timer neither toggles nor plays the toggle sounds.
    void OnMouseClicked(const Vector_2i&, const MouseButton&) override { m_clickSignal.Fire(static_cast<InterfaceElement*>(this)); }
    void OnMouseEnter(const Vector_2i& p, const MouseButton& b) override { NewButton::OnMouseEnter(p, b); }
    void OnMouseExit(const Vector_2i& p, const MouseButton& b) override { NewButton::OnMouseExit(p, b); }
    void OnUpdate(unsigned int ms) override;

    void Start();
    void Reset();
    void Stop() { m_running = false; }
    void ToggleNegativeDisplay() { m_negativeDisplay = !m_negativeDisplay; }

    // Game time in seconds: the universe's total time, 0 without a universe. Tests step their own.
    static float (*ms_gameTime)();
    static float UniverseTime();

    float m_startTime = 0.0f;
    float m_value = 0.0f;
    float m_offset = 0.0f;
    bool m_running = false;
    bool m_negativeDisplay = true;
    std::string m_customFormat;
};

class CooldownFrame : public InterfaceElement {
public:
    CooldownFrame(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit CooldownFrame(LuaConfig& config);
    CooldownFrame(const CooldownFrame& other);
    ~CooldownFrame() override = default;

    InterfaceElement* clone() const override { return new CooldownFrame(*this); }
    const char* GetType() const override { return "CooldownFrame"; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    void Load(LuaConfig& config, bool);
    void SetProgress(float progress, bool force);
    InterfaceElement* GetCooldownLabel() const { return m_cooldownLabel; }

    // The number is shown until a screen says otherwise; without "cooldownLabel" there is none.
    bool m_drawText = true;
    bool m_hideWhenNotRunning = true;
    Color_4b m_swipeColor;
    float m_cooldownDuration = 1.0f;
    float m_cooldownProgress = 0.0f;
    bool m_reverse = false;

private:
    InterfaceElement* m_cooldownLabel = nullptr;
    std::string m_cooldownLabelName;
};

}  // namespace UI
