// The element's layout pass: its own block, then the children, then auto-uniform, auto-arrange
// and auto-size.
#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "Source/UserInterface/InterfaceElement.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

// Returns -1 when there is no parent, so a trace line can be printed for a root element too.
int ParentMarker(const InterfaceElement* e) { return e->GetParent() != nullptr ? e->GetParent()->m_debugMarker : -1; }

// A child takes part in uniform, arrange and size while it is visible or not ignored.
bool TakesPart(const InterfaceElement* child) { return child->GetVisible() || !child->m_ignored; }

}  // namespace

// Raises pending layout bits and returns true only if at least one of them was new. The parent
// then gets bit 4, and the climb stops at the first ancestor that masks bit 4 out or already has
// it pending. Code that writes m_layout.status directly skips this climb.
bool InterfaceElement::AddLayoutStatus(uint32_t bits)
{
    // Bits outside statusMask are dropped: with status 0 and mask 1, a request for 5 leaves 1, and
    // a request for 4 changes nothing.
    const uint32_t next = m_layout.status | (bits & m_layout.statusMask);
    if (next == m_layout.status)
        return false;
    m_layout.status = next;
    if (m_parent != nullptr)
        m_parent->AddLayoutStatus(4);
    return true;
}

// Brings this element up to date before its rectangles are read. With no pending bits it costs one
// comparison, so the passes below can call it freely for a child.
void InterfaceElement::FlushLayout()
{
    if (m_layout.status != 0)
        DoLayout(nullptr, nullptr, 0);
}

uint32_t InterfaceElement::DoLayout(const Rect_i* parentRect, const float* parentScale, uint32_t force)
{
    // Both values must be saved before the block's pass, which may overwrite them;
    // Layout_AbsRectAdjusted receives the state from before the pass.
    const Rect_i oldOuter = m_layout.outerRect;
    const float oldScale = m_layout.computedScale;
    const uint32_t r = m_layout.DoLayout(parentRect, parentScale, force);
    // A result of 0 ends the pass here: children are not visited and no automatic step runs.
    if (r == 0)
        return 0;
    if (m_debugMarker > 0) {
        const Rect_i& p = m_layout.parentRect;
        const Rect_i& a = m_layout.outerRect;
        dbTracefAux("LAY: %d/%d - p(%d,%d,%d,%d) - a(%d,%d,%d,%d)\n", m_debugMarker, ParentMarker(this), p.x, p.y,
                    p.width, p.height, a.x, a.y, a.width, a.height);
    }
    UpdateChildLayouts(r);
    // The order matters: uniform changes the sizes that arrange uses to place children, and
    // auto-size measures the children where arrange put them.
    Layout_DoAutoUniform();
    Layout_DoAutoArrange();
    Layout_DoAutoSize();
    if (!(m_layout.outerRect == oldOuter && m_layout.computedScale != oldScale))
        Layout_AbsRectAdjusted(oldOuter, oldScale);
    return r;
}

// Passes the inner rectangle and the computed scale down to the children, with the bits as their
// force value. Both are copied before the loop, so one child's pass cannot change what the next
// one receives.
void InterfaceElement::UpdateChildLayouts(uint32_t bits)
{
    const Rect_i inner = m_layout.innerRect;
    const float scale = m_layout.computedScale;
    for (InterfaceElement* child : m_children)
        child->DoLayout(&inner, &scale, bits);
}

Vector_2i InterfaceElement::CalcPosPixels()
{
    FlushLayout();
    return Vector_2i{m_layout.relRect.x, m_layout.relRect.y};
}

Vector_2i InterfaceElement::CalcSizePixels()
{
    FlushLayout();
    return Vector_2i{m_layout.relRect.width, m_layout.relRect.height};
}

Rect_i InterfaceElement::CalcRectPixels()
{
    FlushLayout();
    return m_layout.relRect;
}

Rect_i InterfaceElement::CalcAbsoluteRectPixels()
{
    FlushLayout();
    return m_layout.outerRect;
}

// Compares with the rectangle of the last pass and does not flush. Layout is only marked here; the
// work waits for the next flush or parent pass.
void InterfaceElement::SetPosPixels(const Vector_2i& pos)
{
    if (pos.x == m_layout.relRect.x && pos.y == m_layout.relRect.y)
        return;
    if (m_layout.SetPosFromPixels(&pos.x, &pos.y))
        AddLayoutStatus(1);
}

void InterfaceElement::SetSizePixels(const Vector_2i& size)
{
    if (size.x == m_layout.relRect.width && size.y == m_layout.relRect.height)
        return;
    if (m_layout.SetSizeFromPixels(&size.x, &size.y))
        AddLayoutStatus(1);
}

void InterfaceElement::SetRectPixels(const Rect_i& rect)
{
    if (rect == m_layout.relRect)
        return;
    // Both calls are made before the test. Joined directly with ||, a changed position would skip
    // setting the size.
    const bool moved = m_layout.SetPosFromPixels(&rect.x, &rect.y);
    const bool sized = m_layout.SetSizeFromPixels(&rect.width, &rect.height);
    if (moved || sized)
        AddLayoutStatus(1);
}

void InterfaceElement::SetScale(float scale)
{
    if (scale == m_layout.scale)
        return;
    m_layout.scale = scale;
    AddLayoutStatus(1);
}

// Bit 4 of the mask lets changes in children reach this element. It is needed while auto-size or
// auto-arrange is on, so both setters test both members before clearing it.
void InterfaceElement::SetAutoSizeType(SizeType type)
{
    if (m_autoSize == type)
        return;
    m_autoSize = type;
    if (type != ST_Off || m_autoArrange != AT_Off)
        m_layout.statusMask |= 4;
    else
        m_layout.statusMask &= ~4u;
    // With an automatic mode on and a mask of 5 this asks for bits 1 and 4; after both modes go
    // off, bit 4 is no longer in the mask and cannot be raised.
    AddLayoutStatus(m_layout.statusMask & 5);
}

void InterfaceElement::SetAutoArrangeType(ArrangeType type)
{
    if (m_autoArrange == type)
        return;
    m_autoArrange = type;
    if (type != AT_Off || m_autoSize != ST_Off)
        m_layout.statusMask |= 4;
    else
        m_layout.statusMask &= ~4u;
    AddLayoutStatus(m_layout.statusMask & 5);
}

void InterfaceElement::SetAutoArrangeWeight(float weight)
{
    if (weight == m_arrangeWeight)
        return;
    m_arrangeWeight = weight;
    if (m_autoArrange != AT_Off)
        AddLayoutStatus(1);
}

// The result tells Layout_DoAutoSize whether the block needs a second pass.
bool InterfaceElement::Layout_AdjustHoldSize(int w, int h)
{
    return m_layout.SetHoldFromPixels(&w, &h);
}

// Works in two loops: the first finds the largest width and height, the second applies them.
// Separate flags choose who is measured and who is resized. With only m_autoUniformW set, children
// of 80x20 and 60x30 become 80x20 and 80x30.
void InterfaceElement::Layout_DoAutoUniform()
{
    if (!m_autoUniformW && !m_autoUniformH)
        return;
    int maxW = 0, maxH = 0;
    bool counted = false;
    for (InterfaceElement* child : m_children) {
        if (!TakesPart(child) || !(child->m_layout.flags & LF_CanMeasure))
            continue;
        child->FlushLayout();
        maxW = std::max(maxW, child->m_layout.relRect.width);
        maxH = std::max(maxH, child->m_layout.relRect.height);
        counted = true;
    }
    // Without a measured child both maxima are still 0, and the second loop would shrink children
    // to nothing.
    if (!counted)
        return;
    for (InterfaceElement* child : m_children) {
        if (!TakesPart(child) || !(child->m_layout.flags & LF_CanUniform))
            continue;
        const int w = m_autoUniformW ? maxW : child->m_layout.relRect.width;
        const int h = m_autoUniformH ? maxH : child->m_layout.relRect.height;
        // The bit is written directly instead of through AddLayoutStatus, which would mark this
        // element again in the middle of its own pass.
        if (child->m_layout.SetSizeFromPixels(&w, &h))
            child->m_layout.status |= child->m_layout.statusMask & 1;
    }
}

// Places the children in one of two ways: flow, which fills a line and wraps, or a fixed number of
// rows or columns with optional weights that share out spare length.
void InterfaceElement::Layout_DoAutoArrange()
{
    if (m_autoArrange == AT_Off)
        return;
    const SectorInfo& sector = GetSectorInfoFor(m_layout.sector);
    float sep[2] = {sector.height * m_autoArrangeSpace, sector.height * m_autoArrangeSpace};
    HELP_CalcSep(sep, m_arrangeSep, m_layout);
    if (m_debugMarker > 0)
        dbTracefAux("ARR_SEP: %d/%d - %d,%d\n", m_debugMarker, ParentMarker(this), static_cast<int>(sep[0]),
                    static_cast<int>(sep[1]));
    const int sepX = static_cast<int>(sep[0]), sepY = static_cast<int>(sep[1]);
    if (m_autoArrange == AT_Flow) {
        const float wrap = sector.width * m_autoArrangeWidth;
        // A wrap width of zero or less allows one child per line, which gives a single column.
        const int capacity = wrap > 0.0f ? 500 : 1;
        // Flow starts one separation in from the left and the top, unlike the row and column mode,
        // which starts at 0.
        int x = sepX, y = sepY, lineHeight = sepY, count = 0;
        for (InterfaceElement* child : m_children) {
            if (!TakesPart(child) || !(child->m_layout.flags & LF_CanArrange))
                continue;
            child->FlushLayout();
            const int w = child->m_layout.relRect.width, h = child->m_layout.relRect.height;
            // The test on x keeps a child wider than the wrap width on an empty line instead of
            // wrapping it again. With sepX 5, wrap 200 and widths of 90, x goes 5, 100, 195; the
            // third child would reach 285, so it starts a new line.
            if (count >= capacity || (x != sepX && static_cast<float>(w + x) > wrap)) {
                y += lineHeight;
                count = 0;
                lineHeight = sepY;
                x = sepX;
            }
            // The whole child is laid out again, not its block alone: a block pass clears the
            // child's status, and its own children would keep the rectangles of its old place.
            if (child->m_layout.SetPosFromPixels(&x, &y))
                child->DoLayout(nullptr, nullptr, 1);
            child->FlushLayout();
            if (m_debugMarker > 0) {
                const Rect_i& o = child->m_layout.outerRect;
                dbTracefAux("D KID: %d - c(%d,%d,%d,%d)\n", child->m_debugMarker, o.x, o.y, o.width, o.height);
            }
            if (h > lineHeight)
                lineHeight = h + sepY;
            ++count;
            x += w + sepX;
        }
        return;
    }
    // Rows (horizontal) or columns (vertical). An array of 0 would give no line to place children
    // in: it is taken as one line.
    const int main = m_autoArrange == AT_Horizontal ? 0 : 1;
    // Axis 0 is x and axis 1 is y. Children follow each other along main, and lines are stacked
    // along cross.
    const int cross = 1 - main;
    // The limit of 16 matches the fixed arrays below and must change with them. The sign is
    // dropped here and used only for the stacking order: -3 gives three lines, stacked in reverse.
    int n = std::min(std::abs(m_arrangeArray), 16);
    if (n == 0)
        n = 1;
    const int sepMain = main == 0 ? sepX : sepY, sepCross = main == 0 ? sepY : sepX;
    // Reversing a copy leaves m_children in its own order.
    std::vector<InterfaceElement*> order(m_children.begin(), m_children.end());
    if (m_arrangeOrder == -1)
        std::reverse(order.begin(), order.end());
    int lineLength[16] = {}, unweighted[16] = {}, thickness[16] = {};
    float lineWeight[16] = {}, spare[16] = {};
    float totalWeight = 0.0f;
    int longest = 0;
    int k = 0;
    auto sizeOf = [](InterfaceElement* c, int axis) { return axis == 0 ? c->m_layout.relRect.width : c->m_layout.relRect.height; };
    for (InterfaceElement* child : order) {
        // Children that take no part keep -1, which the placing loop uses to skip them.
        child->m_arrangeIndex = child->m_arrangeLine = -1;
        if (!TakesPart(child) || !(child->m_layout.flags & LF_CanArrange))
            continue;
        child->FlushLayout();
        const int line = k % n;
        child->m_arrangeLine = line;
        child->m_arrangeIndex = k / n;
        ++k;
        if (child->m_arrangeWeight <= 0.0f) {
            // The gap goes before each unweighted child but the first of its line: widths 40 and
            // 30 with a gap of 5 give 75.
            if (unweighted[line] > 0)
                lineLength[line] += sepMain;
            lineLength[line] += sizeOf(child, main);
            ++unweighted[line];
            longest = std::max(longest, lineLength[line]);
        } else {
            totalWeight += child->m_arrangeWeight;
            lineWeight[line] += child->m_arrangeWeight;
        }
        thickness[line] = std::max(thickness[line], sizeOf(child, cross));
    }
    if (totalWeight > 0.0f) {
        const uint32_t mainUnit = main == 0 ? m_layout.size.xUnit : m_layout.size.yUnit;
        // Weighted children may fill the inner rectangle when its length does not come from
        // auto-size. Otherwise they only fill up to the longest line, so the element does not grow
        // from its own size.
        if (m_autoSize == ST_Off || mainUnit == REL_Par || mainUnit == REL_ParMin || mainUnit == REL_ParMax)
            longest = std::max(longest, main == 0 ? m_layout.innerRect.width : m_layout.innerRect.height);
        for (int j = 0; j < n; ++j) {
            if (lineWeight[j] > 0.0f) {
                // With longest 300 and 75 used, 225 is left to share. The line then counts as
                // full, so m_arrangeDir no longer shifts it.
                spare[j] = static_cast<float>(longest - lineLength[j]);
                lineLength[j] = longest;
            }
        }
    }
    int offset[16] = {};
    for (int j = 1; j < n; ++j)
        offset[j] = offset[j - 1] + thickness[j - 1] + sepCross;
    // Thicknesses 20 and 30 with a gap of 4 give offsets 0 and 24 and a total of 54.
    const int crossTotal = offset[n - 1] + thickness[n - 1];
    int running[16] = {};
    for (InterfaceElement* child : order) {
        if (child->m_arrangeLine < 0)
            continue;
        const int line = child->m_arrangeLine;
        if (child->m_arrangeWeight > 0.0f) {
            // The share is taken from what remains, so rounding carries over to later children.
            // With 100 spare and two weights of 1, the first gets 49 (from 49.5) and the second 50
            // (from 51 - 0.5).
            const int extra = static_cast<int>(spare[line] * (child->m_arrangeWeight / lineWeight[line]) - 0.5f);
            lineWeight[line] -= child->m_arrangeWeight;
            spare[line] -= static_cast<float>(extra);
            if (extra > 0) {
                const bool changed = main == 0 ? child->m_layout.SetSizeFromPixels(&extra, nullptr)
                                               : child->m_layout.SetSizeFromPixels(nullptr, &extra);
                if (changed)
                    child->m_layout.status |= child->m_layout.statusMask & 1;
                // The flush must come before sizeOf below, which reads the new size to advance the
                // running position.
                child->FlushLayout();
            }
        }
        int mainPos = running[line];
        running[line] += sizeOf(child, main) + sepMain;
        // Short lines are moved to the far end for -1 and centred for 0; other values leave them
        // at the start. A line of 75 against 300 moves by 225 or 112.
        if (m_arrangeDir == -1)
            mainPos += longest - lineLength[line];
        else if (m_arrangeDir == 0)
            mainPos += (longest - lineLength[line]) / 2;
        int crossPos = offset[line];
        if (m_arrangeArray < 0)
            crossPos = crossTotal - offset[line] - sizeOf(child, cross);
        const int px = main == 0 ? mainPos : crossPos, py = main == 0 ? crossPos : mainPos;
        if (child->m_layout.SetPosFromPixels(&px, &py))
            child->m_layout.status |= child->m_layout.statusMask & 1;
        if (m_debugMarker > 0) {
            const Rect_i& o = child->m_layout.outerRect;
            dbTracefAux("%s KID: %d - c(%d,%d,%d,%d)\n", main == 0 ? "H" : "V", child->m_debugMarker, o.x, o.y,
                        o.width, o.height);
        }
    }
}

// Measures the children that have LF_HasVolume, adds one separation after the far edges and holds
// the element at that size. Children at x 10 width 50 and x 70 width 30, with a separation of 5,
// give 105 for ST_On and 95 for the other mode, which subtracts the smallest x.
void InterfaceElement::Layout_DoAutoSize()
{
    if (m_autoSize == ST_Off)
        return;
    const SectorInfo& sector = GetSectorInfoFor(m_layout.sector);
    float sep[2] = {sector.width * m_autoArrangeSpace, sector.width * m_autoArrangeSpace};
    HELP_CalcSep(sep, m_arrangeSep, m_layout);
    if (m_debugMarker > 0)
        dbTracefAux("SIZE_SEP: %d/%d - %d,%d\n", m_debugMarker, ParentMarker(this), static_cast<int>(sep[0]),
                    static_cast<int>(sep[1]));
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    // ST_On measures from the element's origin. The other mode starts from opposite extremes so
    // that the first child sets both edges.
    if (m_autoSize != ST_On) {
        minX = minY = FLT_MAX;
        maxX = maxY = -FLT_MAX;
    }
    bool counted = false;
    for (InterfaceElement* child : m_children) {
        if (!TakesPart(child) || !(child->m_layout.flags & LF_HasVolume))
            continue;
        // Also applies positions that the row and column mode left pending.
        child->FlushLayout();
        const Rect_i& r = child->m_layout.relRect;
        minX = std::min(minX, static_cast<float>(r.x));
        maxX = std::max(maxX, static_cast<float>(r.x + r.width) + sep[0]);
        minY = std::min(minY, static_cast<float>(r.y));
        maxY = std::max(maxY, static_cast<float>(r.y + r.height) + sep[1]);
        counted = true;
        if (m_debugMarker > 0)
            dbTracefAux("KID: %d - c(%d,%d,%d,%d) - m(%d,%d,%d,%d)\n", child->m_debugMarker, r.x, r.y, r.width,
                        r.height, static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX),
                        static_cast<int>(maxY));
    }
    // Stays 1x1 when nothing was measured, which also keeps the FLT_MAX starting values out of the
    // integer conversion.
    int width = 1, height = 1;
    if (counted) {
        if (m_autoSize == ST_On) {
            width = static_cast<int>(maxX);
            height = static_cast<int>(maxY);
        } else {
            width = static_cast<int>(maxX - minX);
            height = static_cast<int>(maxY - minY);
        }
    }
    if (m_debugMarker > 0)
        dbTracefAux("SIZE: %d/%d - %d,%d\n", m_debugMarker, ParentMarker(this), width, height);
    if (Layout_AdjustHoldSize(width, height)) {
        m_layout.status |= m_layout.statusMask & 1;
        // Only the block and the children are laid out again. Calling the element's own DoLayout
        // here would run uniform, arrange and auto-size once more from inside auto-size.
        const uint32_t r = m_layout.DoLayout(nullptr, nullptr, 0);
        UpdateChildLayouts(r);
    }
}

}  // namespace UI
