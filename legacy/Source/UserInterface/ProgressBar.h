// The legacy progress bar: an element that fills a part of its width proportional to its progress
// (counted from 0, whatever the minimum), in a colour or with a graphic, and calls its handlers on
// every set of the progress.
//
// Members by file: the making under a parent and the progress as a ratio are both editions'
// (Source/UserInterface/ProgressBar_ratio.cpp); the rest is this edition's (ProgressBar.cpp).
// The graphic is shared with the bars that copied it. Game thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/UISignal.h"

namespace UI {

class Graphic;

class ProgressBar : public InterfaceElement {
public:
    ProgressBar(InterfaceElement* parent, const char* name);
    explicit ProgressBar(LuaConfig& config);
    // The element copied with the range, step, progress, last fill, colour, the same (shared)
    // graphic and the handlers.
    ProgressBar(const ProgressBar& other) = default;
    ~ProgressBar() override = default;

    InterfaceElement* clone() const override { return new ProgressBar(*this); }
    // The background, then the fill (width x progress / range) or the graphic, then the children
    // and lines.
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;

    // The element's keys and children, then "min", "max", "progress" (set, so clamped and told),
    // "stepSize", "progressColor" and the table "ProgressGraphic".
    void Load(LuaConfig& config);
    // Clamped into the range; the handlers run also when the progress stays.
    void SetProgress(int value);
    // The progress at that share of the range's length (measured from 0), truncated.
    void SetProgressAsRatio(float ratio);
    int GetProgress() const { return m_progress; }
    // Where the fill was drawn last.
    const Rect_i& GetProgressRect() const { return m_progressRect; }

    // The range; the step is kept and copied, the fill does not use it.
    int32_t m_min = 0, m_max = 100, m_stepSize = 1;
    // Drawn at the bar's place and its own size in place of the colour fill when there is one.
    std::shared_ptr<Graphic> m_progressGraphic;
    Color_4b m_progressColor;
    // Told the bar and the progress at every set.
    UIIntSignal m_progressSignal;

private:
    int32_t m_progress = 0;
    Rect_i m_progressRect{};
};

}  // namespace UI
