#include "Source/UserInterface/Graphic.h"

#include <algorithm>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

bool Graphic::m_usePixelUVCoords = false;

bool Graphic::SetUsePixelUVCoords(bool on)
{
    const bool previous = m_usePixelUVCoords;
    m_usePixelUVCoords = on;
    return previous;
}

Graphic::Graphic(LuaConfig& config) : m_pixelUV(m_usePixelUVCoords)
{
    if (config.DoesExist("color"))
        LoadColor(config, "color", m_colour);
    m_centre = m_colour;
    if (config.DoesExist("centerColor"))
        LoadColor(config, "centerColor", m_centre);
    ReadPair(config, "size", m_size[0], m_size[1]);
    ReadBool(config, "stretch", m_stretch);
    if (IsTable(config, "patchPad")) {
        config.PushTable("patchPad");
        const char* keys[4] = {"1", "2", "3", "4"};
        for (int i = 0; i < 4; ++i)
            ReadInt(config, keys[i], m_pads[i]);
        config.PopTable();
        m_patch = m_pads[0] > 0 || m_pads[1] > 0 || m_pads[2] > 0 || m_pads[3] > 0;
    }
}

Rect_i Graphic::CalcHoldFromPatch(const Vector_2i& outer) const
{
    return Rect_i{Pad(0), Pad(1), outer.x - Pad(0) - Pad(2), outer.y - Pad(1) - Pad(3)};
}

Vector_2i Graphic::CalcPatchFromHold(const Vector_2i& hold) const
{
    return Vector_2i{hold.x + Pad(0) + Pad(2), hold.y + Pad(1) + Pad(3)};
}

void Graphic::Draw(const Rect_i& rect, const Rect_i& clip, unsigned int hAlign, unsigned int vAlign) const
{
    RenderUIPrim::CaptureOther();
    if (m_patch) {
        const Rect_i hold = CalcHoldFromPatch(Vector_2i{rect.width, rect.height});
        const int x0 = rect.x, x1 = rect.x + hold.x, x2 = x1 + hold.width, x3 = rect.x + rect.width;
        const int y0 = rect.y, y1 = rect.y + hold.y, y2 = y1 + hold.height, y3 = rect.y + rect.height;
        // The ring of pads in the graphic's colour, the middle in its centre colour.
        RenderUIPrim::FillClipped(Rect_i{x0, y0, x3 - x0, y1 - y0}, clip, m_colour);
        RenderUIPrim::FillClipped(Rect_i{x0, y2, x3 - x0, y3 - y2}, clip, m_colour);
        RenderUIPrim::FillClipped(Rect_i{x0, y1, x1 - x0, y2 - y1}, clip, m_colour);
        RenderUIPrim::FillClipped(Rect_i{x2, y1, x3 - x2, y2 - y1}, clip, m_colour);
        RenderUIPrim::FillClipped(Rect_i{x1, y1, x2 - x1, y2 - y1}, clip, m_centre);
        return;
    }
    if (m_stretch || m_size[0] <= 0.0f || m_size[1] <= 0.0f) {
        RenderUIPrim::FillClipped(rect, clip, m_colour);
        return;
    }
    const int w = static_cast<int>(m_size[0] * m_scale), h = static_cast<int>(m_size[1] * m_scale);
    int x = rect.x, y = rect.y;
    if (hAlign == 1)
        x += (rect.width - w) / 2;
    else if (hAlign == 2)
        x += rect.width - w;
    if (vAlign == 1)
        y += (rect.height - h) / 2;
    else if (vAlign == 2)
        y += rect.height - h;
    RenderUIPrim::FillClipped(Rect_i{x, y, w, h}, clip, m_colour);
}

}  // namespace UI
