// The progress bar (its making under a parent and the ratio are both editions', ProgressBar_ratio.cpp),
// the timer and the cooldown frame.
#include "Source/UserInterface/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <vector>

#include "Source/Engine/Universe.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Turns numbers into partly filled rectangles and text. Loading and the setters store the values;
// the render methods work out the split anew on each draw from the layout rectangles moved by the
// offset, and keep none of it. Layered bars share one block of shader parameters, refilled just
// before each draw, so two bars must not draw at the same time. Each Load of the bar and the
// cooldown frame handles a template first, through a nested Load, and then reads the element's own
// keys.
Rect_i Moved(const Rect_i& r, const Vector_2i& o) { return Rect_i{r.x + o.x, r.y + o.y, r.width, r.height}; }

// Rectangles that do not meet give a zero or negative size rather than an empty rectangle: spans 0
// to 10 and 15 to 20 give left 15 and width -5. Check the result with Positive before drawing.
Rect_i Intersect(const Rect_i& a, const Rect_i& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return Rect_i{left, top, right - left, bottom - top};
}

bool Positive(const Rect_i& r) { return r.width > 0 && r.height > 0; }

// The layer parameters, shared by every layered bar: "state0", "state1", "state2", "decal".
struct LayerParams {
    // Each row holds the three floats, 12 bytes, of one entry. The entries point straight into
    // this array, so Set changes what they deliver without touching them.
    float values[4][3] = {};
    std::vector<namedData*> set;
    LayerParams()
    {
        const char* names[4] = {"state0", "state1", "state2", "decal"};
        for (int i = 0; i < 4; ++i) {
            auto* entry = new namedData;
            entry->identifier = GFX_identGenStr(names[i], false);
            entry->type = DT_Float;
            entry->size = 12;
            entry->data = values[i];
            entry->index = 1;
            set.push_back(entry);
        }
        // Sorting may reorder the set, so rows are addressed by their place in the names array,
        // never by position in the set.
        GFX_namedDataSetSort(&set);
    }
    // A copy would hold the same entry pointers and delete them a second time, and their data
    // would still point into the first object.
    LayerParams(const LayerParams&) = delete;
    LayerParams& operator=(const LayerParams&) = delete;
    ~LayerParams()
    {
        for (namedData* entry : set)
            delete entry;
    }
    void Set(int which, float a, float b, float c)
    {
        values[which][0] = a;
        values[which][1] = b;
        values[which][2] = c;
    }
};

// Built on first use and shared by every bar; what it holds is valid only for the draw that has
// just filled it.
LayerParams& Params()
{
    static LayerParams params;
    return params;
}

// Any one of the three tables makes the bar layered, even without art; DrawLayers then skips the
// layer that has no graphic.
void ReadLayer(LuaConfig& config, const char* art, const char* ofs, const char* cells, ProgLayer& layer, bool& layered,
               InterfaceElement& element)
{
    if (IsTable(config, art)) {
        config.PushTable(art);
        layer.graphic = SharedGraphicFactory::Create(config);
        config.PopTable();
        layered = true;
        // The layout gets a plain pointer, and the layer's shared pointer keeps the graphic alive.
        // The frame is read after the core, so its patch pad wins if both have one.
        if (layer.graphic != nullptr && layer.graphic->HasPatchPad())
            element.Layout().patchGraphic = layer.graphic.get();
    }
    std::vector<float> values;
    if (IsTable(config, ofs)) {
        layered = true;
        if (config.GetFloatArray(ofs, values))
            for (size_t i = 0; i < values.size() && i < 2; ++i)
                layer.offset[i] = values[i];
    }
    if (IsTable(config, cells)) {
        layered = true;
        values.clear();
        if (config.GetFloatArray(cells, values))
            for (size_t i = 0; i < values.size() && i < 4; ++i)
                layer.cells[i] = static_cast<int32_t>(values[i]);
    }
}

}  // namespace

// ---- progress bar ----

ProgressBar::ProgressBar(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }

// Starts from an unparented, unnamed element and leaves the copying to the assignment, so a new
// field has to be added in one place only.
ProgressBar::ProgressBar(const ProgressBar& other) : InterfaceElement(nullptr, nullptr) { *this = other; }

// Graphics are shared between the copies, not duplicated.
ProgressBar& ProgressBar::operator=(const ProgressBar& o)
{
    if (&o == this)
        return *this;
    InterfaceElement::operator=(o);
    m_text = o.m_text;
    m_min = o.m_min;
    m_max = o.m_max;
    m_stepSize = o.m_stepSize;
    m_progress = o.m_progress;
    m_progressGraphic = o.m_progressGraphic;
    m_layered = o.m_layered;
    m_progressAsTooltip = o.m_progressAsTooltip;
    m_core = o.m_core;
    m_frame = o.m_frame;
    m_progressColor = o.m_progressColor;
    m_progressSignal = o.m_progressSignal;
    m_filledTextColor = o.m_filledTextColor;
    m_emptyTextColor = o.m_emptyTextColor;
    return *this;
}

void ProgressBar::Load(LuaConfig& config)
{
    ReadTemplate(config, [&] { Load(config); });
    InterfaceElement::Load(config);
    ReadInt(config, "min", m_min);
    ReadInt(config, "max", m_max);
    // Read after the limits because SetProgress clamps to them: with a maximum of 200, a progress
    // of 150 read earlier would be cut to the default 100.
    int value = 0;
    if (ReadInt(config, "progress", value))
        SetProgress(value);
    ReadInt(config, "stepSize", m_stepSize);
    ReadBool(config, "useProgressAsTooltip", m_progressAsTooltip);
    if (config.DoesExist("progressColor"))
        LoadColor(config, "progressColor", m_progressColor);
    if (IsTable(config, "ProgressGraphic")) {
        config.PushTable("ProgressGraphic");
        m_progressGraphic = SharedGraphicFactory::Create(config);
        config.PopTable();
    }
    if (IsTable(config, "Text")) {
        config.PushTable("Text");
        m_text.Load(config);
        config.PopTable();
    }
    if (config.DoesExist("filledTextColor"))
        LoadColor(config, "filledTextColor", m_filledTextColor);
    if (config.DoesExist("emptyTextColor"))
        LoadColor(config, "emptyTextColor", m_emptyTextColor);
    // Comes after the "Text" table, so this string replaces one given there.
    std::wstring text;
    if (ReadLocalised(config, "text", text, 2048, 1023))
        m_text.SetText(text.c_str(), true);
    ReadLayer(config, "coreArt", "coreOfs", "coreCells", m_core, m_layered, *this);
    ReadLayer(config, "frameArt", "frameOfs", "frameCells", m_frame, m_layered, *this);
    m_text.sector = m_layout.sector;
}

float ProgressBar::Fraction() const
{
    // An empty range would divide by zero: such a bar shows nothing filled.
    if (m_max == m_min)
        return 0.0f;
    return static_cast<float>(m_progress) / static_cast<float>(m_max - m_min);
}

void ProgressBar::SetProgress(int value)
{
    // Setting the current value fires nothing, so a handler that writes the same value back does
    // not loop.
    if (value == m_progress)
        return;
    // With limits 0 and 100, 130 is stored as 100 and -5 as 0.
    m_progress = std::min(std::max(value, m_min), m_max);
    if (m_progressAsTooltip) {
        wchar_t tip[256];
        std::swprintf(tip, 256, L"%d/%d", value, m_max);
        SetHelpTip(tip);
    }
    // Fired after the value is stored, so a handler calling GetProgress sees the new, clamped
    // number.
    m_progressSignal.Fire(static_cast<InterfaceElement*>(this), m_progress);
}

// Draws the filled part with cells 3 and 4 and the empty part with cells 1 and 2. A cell number
// times the cell shift gives the place in the sheet, with y negated: cell 2 and a shift of (0.25,
// 0.5) give (0.5, -1.0). The fraction travels as the third value of "state1".
void ProgressBar::DrawLayer(ProgLayer& layer, const Rect_i& r, const Rect_i& filled, const Rect_i& empty, float fraction)
{
    LayerParams& p = Params();
    const float ox = layer.offset[0], oy = layer.offset[1];
    auto draw = [&](int first, int second, const Rect_i& part) {
        if (!Positive(part))
            return;
        const float a = static_cast<float>(layer.cells[first]), b = static_cast<float>(layer.cells[second]);
        p.Set(0, a * ox, -a * oy, 1.0f);
        p.Set(1, b * ox, -b * oy, fraction);
        p.Set(2, a * ox, -a * oy, 0.0f);
        p.Set(3, a * ox, -a * oy, 0.0f);
        // The entries keep the same data pointers from draw to draw, so the revision is what marks
        // their contents as new.
        for (namedData* entry : p.set)
            entry->revision = HELP_BumpRevision(entry->revision);
        layer.graphic->SetCustomProps(&p.set);
        layer.graphic->SetScale(m_layout.computedScale);
        // The whole bar is the target and the part only clips it, so the art is cut at the split
        // rather than squeezed.
        layer.graphic->Draw(r, part, 0, 0);
    };
    draw(2, 3, filled);
    draw(0, 1, empty);
}

void ProgressBar::DrawLayers(ProgLayer& layer, const Rect_i& outer, const Rect_i& clip, float fraction)
{
    if (layer.graphic == nullptr)
        return;
    // Rounded down, with the rest going to the empty part, so the two meet without gap or overlap:
    // width 200 at 0.25 gives 50 and 150.
    const int d = static_cast<int>(static_cast<float>(outer.width) * fraction);
    const Rect_i filled = Intersect(clip, Rect_i{outer.x, outer.y, d, outer.height});
    const Rect_i empty = Intersect(clip, Rect_i{outer.x + d, outer.y, outer.width - d, outer.height});
    DrawLayer(layer, outer, filled, empty, fraction);
}

// A layered bar draws its core over the outer rectangle and skips the usual base drawing. A plain
// bar draws the base first, then the fill inside the inner rectangle.
void ProgressBar::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    const float fraction = Fraction();
    if (m_layered) {
        DrawLayers(m_core, Moved(m_layout.outerRect, offset), clip, fraction);
        return;
    }
    RenderBaseIE(offset, clip, flags);
    Rect_i fill = Moved(m_layout.innerRect, offset);
    // The rectangle itself is narrowed here, so a progress graphic is drawn into the smaller area,
    // unlike the layers: 150 wide at 0.25 becomes 37.
    fill.width = static_cast<int>(static_cast<float>(fill.width) * fraction);
    if (m_progressGraphic == nullptr)
        FillRect(m_progressColor, fill, clip);
    else {
        m_progressGraphic->SetScale(m_layout.computedScale);
        m_progressGraphic->Draw(fill, clip, 0, 0);
    }
}

// The same text is drawn up to twice at the same place, each time clipped to one side of the
// split, so its colour can change in the middle of a letter.
void ProgressBar::RenderFore(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    if (m_text.scale != m_layout.computedScale) {
        m_text.scale = m_layout.computedScale;
        m_text.dirty = true;
    }
    InterfaceElement::RenderFore(offset, clip, flags);
    const float fraction = Fraction();
    const Rect_i outer = Moved(m_layout.outerRect, offset);
    const Rect_i client = Moved(m_layout.innerRect, offset);
    // Measured on the outer rectangle, as in DrawLayers, so the colour change lines up with the
    // edge of a layered fill.
    const int m = static_cast<int>(static_cast<float>(outer.width) * fraction);
    auto drawText = [&](const Color_4b& colour, const Rect_i& part) {
        // A fully transparent colour switches the text off on that side.
        if (colour.a == 0)
            return;
        const Rect_i c = Intersect(Intersect(clip, part), client);
        if (!Positive(c))
            return;
        // With two different colours and both parts visible, the text is marked dirty twice in
        // each frame.
        if (m_text.color != colour) {
            m_text.color = colour;
            m_text.dirty = true;
        }
        m_text.Draw(client, c);
    };
    drawText(m_filledTextColor, Rect_i{outer.x, outer.y, m, outer.height});
    drawText(m_emptyTextColor, Rect_i{outer.x + m, outer.y, outer.width - m, outer.height});
    // Drawn last, so the frame art covers the text.
    if (m_layered)
        DrawLayers(m_frame, outer, clip, fraction);
}

// ---- timer ----

float TimerControl::UniverseTime() { return universe != nullptr ? universe->getTotalTime() : 0.0f; }

// Start, Reset and OnUpdate all read this clock. Replacing it while a timer runs makes the elapsed
// time jump.
float (*TimerControl::ms_gameTime)() = &TimerControl::UniverseTime;

TimerControl::TimerControl(LuaConfig& config) : TextButton(nullptr, "noname", false)
{
    bool start = false;
    if (ReadBool(config, "timerStartOnLoad", start) && start)
        Start();
    ReadString(config, "customFormat", m_customFormat, 254);
    TextButton::Load(config);
}

TimerControl::TimerControl(const TimerControl& other) : TextButton(other) {}

// Counts from now on; the offset is kept, and the value stays as it was until the next update.
void TimerControl::Start()
{
    m_startTime = ms_gameTime();
    m_running = true;
}

// Leaves the running flag alone: a running timer goes on from zero, a stopped one stays stopped.
void TimerControl::Reset()
{
    m_startTime = ms_gameTime();
    m_value = 0.0f;
}

void TimerControl::OnUpdate(unsigned int ms)
{
    NewButton::OnUpdate(ms);
    if (!m_running)
        return;
    // A negative offset gives a countdown. With offset -90 and 25 seconds elapsed the value is
    // -65; with negative display on, that becomes 1 minute 5 seconds with a minus sign in front.
    const float d = ms_gameTime() - m_startTime;
    m_value = m_offset + d;
    const int s = m_negativeDisplay ? static_cast<int>(std::fabs(m_value)) : static_cast<int>(d);
    const std::time_t now = std::time(nullptr);
    // Starts from today's local date, so date codes in a custom format have something to show;
    // only the time fields are replaced. If the conversion fails, the record stays zeroed.
    std::tm record{};
    if (const std::tm* local = std::localtime(&now))
        record = *local;
    record.tm_sec = s % 60;
    record.tm_min = (s / 60) % 60;
    // Hours wrap after a day: 90000 seconds, which is 25 hours, shows hour 1.
    record.tm_hour = (s / 3600) % 24;
    char text[96] = {};
    // Without a format the text is the plain value in seconds with six decimals, such as
    // -65.000000.
    if (!m_customFormat.empty()) {
        char formatted[81] = {};
        std::strftime(formatted, sizeof formatted, m_customFormat.c_str(), &record);
        std::snprintf(text, sizeof text, "%s%s", (m_value < 0.0f && m_negativeDisplay) ? "-" : "", formatted);
    } else
        std::snprintf(text, sizeof text, "%f", static_cast<double>(m_value));
    SetTextc(text, true);
}

// ---- cooldown frame ----

CooldownFrame::CooldownFrame(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false); }

CooldownFrame::CooldownFrame(const CooldownFrame& o) : InterfaceElement(o)
{
    m_drawText = o.m_drawText;
    m_hideWhenNotRunning = o.m_hideWhenNotRunning;
    m_swipeColor = o.m_swipeColor;
    m_cooldownDuration = o.m_cooldownDuration;
    m_cooldownProgress = o.m_cooldownProgress;
    m_reverse = o.m_reverse;
    // The label copied from is a child of the other frame: this one uses its own child of that name.
    m_cooldownLabelName = o.m_cooldownLabelName;
    if (o.m_cooldownLabel != nullptr && !m_cooldownLabelName.empty())
        m_cooldownLabel = FindNamedElement(m_cooldownLabelName.c_str());
}

void CooldownFrame::Load(LuaConfig& config, bool flag)
{
    ReadTemplate(config, [&] { Load(config, flag); });
    InterfaceElement::Load(config);
    ReadBool(config, "drawText", m_drawText);
    // The label stays null when no element has that name; the swipe works without it.
    if (ReadString(config, "cooldownLabel", m_cooldownLabelName, 255))
        m_cooldownLabel = FindNamedElement(m_cooldownLabelName.c_str());
    if (config.DoesExist("swipeColor"))
        LoadColor(config, "swipeColor", m_swipeColor);
    ReadFloat(config, "cooldownDuration", m_cooldownDuration);
    ReadFloat(config, "cooldownProgress", m_cooldownProgress);
    ReadBool(config, "reverse", m_reverse);
    ReadBool(config, "hideWhenNotRunning", m_hideWhenNotRunning);
    if (m_cooldownLabel != nullptr) {
        m_cooldownLabel->SetVisible(m_drawText);
        // Forced, because the field already holds this value and an unforced call would return
        // before writing the label.
        SetProgress(m_cooldownProgress, true);
    }
}

// Stores the value before looking at the label, so the swipe follows even when no number is shown.
void CooldownFrame::SetProgress(float progress, bool force)
{
    if (progress == m_cooldownProgress && !force)
        return;
    m_cooldownProgress = progress;
    if (m_cooldownLabel == nullptr || !m_drawText)
        return;
    // A progress of -1 stands for not running: it hides the label if m_hideWhenNotRunning is set,
    // and otherwise is written out like any number. The text is rounded to whole numbers, so 2.6
    // shows as 3.
    if (progress != -1.0f || !m_hideWhenNotRunning) {
        m_cooldownLabel->SetVisible(true);
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(progress));
        // The label may be a text label or a text button; an element of another type is shown or
        // hidden, but gets no text.
        if (auto* label = dynamic_cast<NewTextLabel*>(m_cooldownLabel))
            label->SetTextc(text, true);
        else if (auto* button = dynamic_cast<TextButton*>(m_cooldownLabel))
            button->SetTextc(text, true);
    } else
        m_cooldownLabel->SetVisible(false);
}

void CooldownFrame::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    // While not running, even the frame's own base is left out.
    if (m_hideWhenNotRunning && m_cooldownProgress == -1.0f)
        return;
    RenderBaseIE(offset, clip, flags);
    // A cooldown without a length has nothing to sweep.
    if (m_cooldownDuration <= 0.0f)
        return;
    Rect_i swipe = Moved(m_layout.innerRect, offset);
    // With width 200, duration 10 and progress 4 this is 80. The swipe covers 80 from the left
    // edge, or the remaining 120 when reversed, also from the left.
    const int w = static_cast<int>(static_cast<float>(swipe.width) * (m_cooldownProgress / m_cooldownDuration));
    if (m_reverse)
        swipe.width -= w;
    else
        swipe.width = w;
    FillRect(m_swipeColor, swipe, clip);
}

}  // namespace UI
