// The legacy progress bar's own members: loading, the clamped progress with its handlers, copies
// and the fill.
#include "Source/UserInterface/ProgressBar.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The part of a rectangle inside the clip (empty, of no width or height, when they do not meet).
Rect_i ClippedTo(const Rect_i& r, const Rect_i& clip)
{
    const int x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    return Rect_i{x0, y0, std::min(r.x + r.width, clip.x + clip.width) - x0, std::min(r.y + r.height, clip.y + clip.height) - y0};
}

}  // namespace

ProgressBar::ProgressBar(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }

void ProgressBar::Load(LuaConfig& config)
{
    InterfaceElement::Load(config);
    for (auto [key, field] : {std::pair<const char*, int32_t*>{"min", &m_min}, {"max", &m_max}})
        ReadInt(config, key, *field);
    if (int progress = 0; ReadInt(config, "progress", progress))
        SetProgress(progress);
    ReadInt(config, "stepSize", m_stepSize);
    if (config.DoesExist("progressColor"))
        LoadColor(config, "progressColor", m_progressColor);
    if (!IsTable(config, "ProgressGraphic"))
        return;
    config.PushTable("ProgressGraphic");
    m_progressGraphic = SharedGraphicFactory::Instance()->Create(config);
    config.PopTable();
}

void ProgressBar::SetProgress(int value)
{
    m_progress = std::min(std::max(value, m_min), m_max);
    m_progressSignal.Fire(static_cast<InterfaceElement*>(this), static_cast<int>(m_progress));
}

void ProgressBar::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    const Rect_i r{origin.x, origin.y, m_size.width, m_size.height};
    const Rect_i visible = ClippedTo(r, clip);
    if (!m_visible || visible.width < 0 || visible.height < 0)
        return;
    DrawBackground(r, clip);
    // An empty or reversed range (a loading screen's count of none) has no share to fill.
    const int64_t range = static_cast<int64_t>(m_max) - m_min;
    m_progressRect = Rect_i{origin.x, origin.y, range > 0 ? static_cast<int>(m_size.width * int64_t{m_progress} / range) : 0,
                            m_size.height};
    if (m_progressGraphic != nullptr)
        m_progressGraphic->Draw(origin, clip);
    else if (m_progressRect.width > 0)
        FillRect(m_progressColor, m_progressRect, clip);
    const Vector_2i inner{r.x + m_marginWidth, r.y + m_marginHeight};
    DrawChildren(inner, visible);
    DrawLines(inner, visible);
}

}  // namespace UI
