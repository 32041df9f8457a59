/*
 * Turns relative positions and sizes into pixel rectangles and back. Load reads values and units
 * from a Lua table, DoLayout multiplies them by UnitFactor, applies clamps, aspect and limits and
 * stores the rectangles, and the FromPixels setters invert that for sizes given in pixels. Init
 * has to come first: the header's defaults leave minSize and maxSize at 0, and a maximum of 0
 * clamps sizes to nothing. Load and the setters raise no status bit, so new values reach the
 * rectangles only at a DoLayout that finds a bit set, a changed parent or a non-zero force.
 */
#include "Source/UserInterface/UILayout.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The index of a name is returned as its RelUnit, so the order here must match that enum.
const char* const kUnitNames[] = {"px", "abs_px", "scr", "scr_min", "scr_max", "scr_43", "par", "par_min", "par_max"};

// The cast drops the fraction towards zero: 87.5 gives 87 and -0.5 gives 0.
int32_t Trunc(float v) { return static_cast<int32_t>(v); }

}  // namespace

// Leaves position, size, margins, padding and all units as they are; status 1 makes the next
// DoLayout compute the rectangles.
void UILayout::Init()
{
    status = 1;
    statusMask = 3;
    flags = 15;
    layoutCount = 0;
    sector = 0;
    parentRect = Rect_i{};
    parentScale = 1.0f;
    cullRect = Rect_i{};
    cullDepth = -1;
    lastDrawnFrame = -1;
    pivot[0] = pivot[1] = 0.0f;
    scale = relScale = 1.0f;
    lockAspect = 0.0f;
    // Only the numbers are set. With the default unit REL_Scr the bounds are 10000 sector widths
    // or heights either way, in practice no limit.
    minSize.x = minSize.y = -10000.0f;
    maxSize.x = maxSize.y = 10000.0f;
    limitX = limitY = 0;
    patchGraphic = nullptr;
    pivotPoint[0] = pivotPoint[1] = 0;
    unlimitedTopLeft[0] = unlimitedTopLeft[1] = 0;
    pixelSize[0] = pixelSize[1] = 0;
    relRect = outerRect = frameRect = innerRect = Rect_i{};
    computedScale = 1.0f;
    roomToShrink[0] = roomToShrink[1] = roomToGrow[0] = roomToGrow[1] = 10000.0f;
}

// Matches the name without regard to case. An absent key, a non-string or an unknown name gives
// `def`, so a unit set earlier survives.
uint32_t HELP_GetRelFlags(LuaConfig& config, const char* key, uint32_t def)
{
    std::string name;
    if (!ReadString(config, key, name, 127))
        return def;
    for (uint32_t i = 0; i < sizeof(kUnitNames) / sizeof(kUnitNames[0]); ++i)
        if (strcasecmp(name.c_str(), kUnitNames[i]) == 0)
            return i;
    return def;
}

// `keySet` picks the row of key names: 0 position, 1 size, 2 left/top, 3 right/bottom. Each
// component missing from the table keeps its value in `out`, so a later table can override just
// one of them.
void HELP_GetRelVector(Vector_2Rel& out, LuaConfig& config, const char* key, int keySet)
{
    static const char* const kKeys[4][4] = {
        {"x", "y", "xr", "yr"}, {"w", "h", "wr", "hr"}, {"l", "t", "lr", "tr"}, {"r", "b", "rr", "br"}};
    if (!IsTable(config, key) || keySet < 0 || keySet > 3)
        return;
    config.PushTable(key);
    ReadFloat(config, kKeys[keySet][0], out.x);
    ReadFloat(config, kKeys[keySet][1], out.y);
    out.xUnit = HELP_GetRelFlags(config, kKeys[keySet][2], out.xUnit);
    out.yUnit = HELP_GetRelFlags(config, kKeys[keySet][3], out.yUnit);
    config.PopTable();
}

// The min, max and 4:3 units ignore the axis, so one value gives equal lengths on both. An unknown
// unit, REL_Unset included, gives 0 and so turns any value into 0 pixels.
float UILayout::UnitFactor(uint32_t unit, int axis, float pxScale) const
{
    const SectorInfo& s = GetSectorInfoFor(sector);
    const float parentW = static_cast<float>(parentRect.width), parentH = static_cast<float>(parentRect.height);
    switch (unit) {
    case REL_Px: return pxScale;
    case REL_AbsPx: return 1.0f;
    case REL_Scr: return axis == 0 ? s.width : s.height;
    case REL_ScrMin: return s.minSide;
    case REL_ScrMax: return s.maxSide;
    case REL_Scr43: return s.width43;
    case REL_Par: return axis == 0 ? parentW : parentH;
    case REL_ParMin: return std::min(parentW, parentH);
    case REL_ParMax: return std::max(parentW, parentH);
    default: return 0.0f;
    }
}

// An axis with a unit past REL_ParMax is skipped and its `out` entry stays untouched, so the
// caller must fill `out` beforehand.
void HELP_CalcSep(float* out, const Vector_2Rel& sep, const UILayout& layout)
{
    const uint32_t units[2] = {sep.xUnit, sep.yUnit};
    const float values[2] = {sep.x, sep.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (units[axis] > REL_ParMax)
            continue;
        out[axis] = values[axis] * layout.UnitFactor(units[axis], axis, layout.parentScale);
    }
}

void UILayout::Load(LuaConfig& config)
{
    if (IsTable(config, "Flags")) {
        config.PushTable("Flags");
        // Once a "Flags" table exists, a flag it doesn't name counts as true, whatever an earlier
        // Load had set.
        bool hasVolume = true, canArrange = true, canUniform = true, canMeasure = true;
        ReadBool(config, "hasVolume", hasVolume);
        ReadBool(config, "canArrange", canArrange);
        ReadBool(config, "canUniform", canUniform);
        ReadBool(config, "canMeasure", canMeasure);
        flags = (canArrange ? uint32_t(LF_CanArrange) : 0u) | (hasVolume ? uint32_t(LF_HasVolume) : 0u) |
                (canUniform ? uint32_t(LF_CanUniform) : 0u) | (canMeasure ? uint32_t(LF_CanMeasure) : 0u);
        const struct {
            const char* key;
            uint32_t* target;
            uint32_t bit;
        } limits[] = {{"limitScreen_X", &limitX, LIM_Screen}, {"limitParent_X", &limitX, LIM_Parent},
                      {"limitSafe_X", &limitX, LIM_Safe},     {"limitScreen_Y", &limitY, LIM_Screen},
                      {"limitParent_Y", &limitY, LIM_Parent}, {"limitSafe_Y", &limitY, LIM_Safe}};
        // Limits are only ever added: a false or absent key leaves a bit from an earlier Load in
        // place.
        for (const auto& l : limits) {
            bool on = false;
            ReadBool(config, l.key, on);
            if (on)
                *l.target |= l.bit;
        }
        config.PopTable();
    }
    ReadFloat(config, "lockAspect", lockAspect);
    ReadFloat(config, "scale", scale);
    ReadFloat(config, "relScale", relScale);
    ReadPair(config, "pivot_XY", pivot[0], pivot[1]);
    HELP_GetRelVector(position, config, "pos_XY", 0);
    HELP_GetRelVector(size, config, "size_WH", 1);
    HELP_GetRelVector(marginLT, config, "margin_LT", 2);
    HELP_GetRelVector(marginRB, config, "margin_RB", 3);
    HELP_GetRelVector(padLT, config, "pad_LT", 2);
    HELP_GetRelVector(padRB, config, "pad_RB", 3);
    HELP_GetRelVector(minSize, config, "min_WH", 1);
    HELP_GetRelVector(maxSize, config, "max_WH", 1);
    // Unlike the keys above, an absent "sector" doesn't keep the old value but selects sector 0.
    int s = 0;
    ReadInt(config, "sector", s);
    sector = static_cast<uint32_t>(s);
}

// A null parent or scale means the stored one still holds. Returns 0 when nothing was pending or
// nothing came of it, otherwise the status bits the caller still has to act on.
uint32_t UILayout::DoLayout(const Rect_i* parent, const float* pScale, uint32_t force)
{
    if (parent != nullptr && *parent != parentRect) {
        parentRect = *parent;
        status |= 1;
    }
    if (pScale != nullptr && *pScale != parentScale) {
        parentScale = *pScale;
        status |= 1;
    }
    status |= force;
    if (status == 0)
        return 0;
    const SectorInfo& sec = GetSectorInfoFor(sector);
    float cs = relScale * parentScale * scale;
    // Written as a negated test so that NaN falls back to 1 along with zero and negative scales.
    if (!(cs > 0.0f))
        cs = 1.0f;
    // Units that mean "pixels times the element's scale" use the scale of this pass.
    const float oldComputed = computedScale;
    computedScale = cs;
    float posPx[2], sizePx[2], m1[2], m2[2], p1[2], p2[2], mn[2], mx[2];
    const Vector_2Rel* vecs[] = {&position, &size, &marginLT, &marginRB, &padLT, &padRB, &minSize, &maxSize};
    for (int axis = 0; axis < 2; ++axis) {
        auto value = [axis](const Vector_2Rel& v) { return axis == 0 ? v.x : v.y; };
        auto unit = [axis](const Vector_2Rel& v) { return axis == 0 ? v.xUnit : v.yUnit; };
        // Position scales with the parent's scale alone, while size, margins, padding and bounds
        // use the element's own `cs`; scaling an element therefore doesn't move its pivot point.
        posPx[axis] = value(position) * UnitFactor(unit(position), axis, parentScale);
        float* outs[] = {nullptr, &sizePx[axis], &m1[axis], &m2[axis], &p1[axis], &p2[axis], &mn[axis], &mx[axis]};
        for (int k = 1; k < 8; ++k)
            *outs[k] = value(*vecs[k]) * UnitFactor(unit(*vecs[k]), axis, cs);
        const uint32_t limits = axis == 0 ? limitX : limitY;
        // Makes the size an end coordinate: position 100 and size 800 leave 700 pixels. It comes
        // before the clamp so that the bounds apply to the real length.
        if (limits & LIM_SizeMinusPos)
            sizePx[axis] -= posPx[axis];
        // The maximum is applied last and wins when the bounds cross.
        sizePx[axis] = std::min(std::max(sizePx[axis], mn[axis]), mx[axis]);
    }
    // The old scale is put back so that the comparison near the end can tell whether it changed.
    computedScale = oldComputed;
    const float a = lockAspect;
    // A positive ratio shrinks one side to fit, a negative one enlarges it. With 300 by 100, a = 2
    // gives 200 by 100 and a = -2 gives 300 by 150. The result is clamped again, so the bounds
    // take precedence over the ratio.
    if (a != 0.0f && sizePx[1] != 0.0f) {
        const float ratio = sizePx[0] / sizePx[1];
        const float absA = a > 0.0f ? a : -a;
        const bool widthFromHeight = a > 0.0f ? ratio > absA : ratio < absA;
        if (widthFromHeight)
            sizePx[0] = std::min(std::max(absA * sizePx[1], mn[0]), mx[0]);
        else
            sizePx[1] = std::min(std::max(sizePx[0] / absA, mn[1]), mx[1]);
    }
    Rect_i newRel, newOuter, newFrame, newInner;
    int32_t* relPos[2] = {&newRel.x, &newRel.y};
    int32_t* relSize[2] = {&newRel.width, &newRel.height};
    for (int axis = 0; axis < 2; ++axis) {
        pivotPoint[axis] = Trunc(posPx[axis]);
        // The pivot is a fraction of the size: position 100, pivot 0.5 and size 25 give 87.5, cut
        // to 87.
        unlimitedTopLeft[axis] = Trunc(posPx[axis] - pivot[axis] * sizePx[axis]);
        pixelSize[axis] = Trunc(sizePx[axis]);
        const int32_t sz = pixelSize[axis];
        const int32_t parentPos = axis == 0 ? parentRect.x : parentRect.y;
        const int32_t parentSize = axis == 0 ? parentRect.width : parentRect.height;
        const uint32_t limits = axis == 0 ? limitX : limitY;
        int32_t rel = unlimitedTopLeft[axis];
        if (limits & LIM_Screen) {
            const int32_t secStart = axis == 0 ? sec.rect.x : sec.rect.y;
            const int32_t secEnd = secStart + (axis == 0 ? sec.rect.width : sec.rect.height);
            // The far edge is handled first and the near edge second, so an element larger than
            // the sector lines up with its start. For a sector from 0 to 800, parent at 100 and
            // size 200, an offset of 600 becomes 500.
            rel = std::min(rel, secEnd - sz - parentPos);
            if (parentPos + rel < secStart)
                rel = secStart - parentPos;
        }
        // Runs after the screen limit, so the parent limit decides where the two disagree.
        if (limits & LIM_Parent) {
            rel = std::min(rel, parentSize - sz);
            rel = std::max(rel, 0);
        }
        *relPos[axis] = rel;
        *relSize[axis] = sz;
        // relRect is relative to the parent, the other three rectangles are in the parent's own
        // coordinates. Margins cut the frame out of the outer rectangle and padding cuts the inner
        // one out of the frame.
        const int32_t outerPos = parentPos + rel;
        const int32_t mm1 = Trunc(m1[axis]), mm2 = Trunc(m2[axis]), pp1 = Trunc(p1[axis]), pp2 = Trunc(p2[axis]);
        if (axis == 0) {
            newOuter.x = outerPos, newOuter.width = sz;
            newFrame.x = outerPos + mm1, newFrame.width = sz - mm1 - mm2;
            newInner.x = newFrame.x + pp1, newInner.width = newFrame.width - pp1 - pp2;
        } else {
            newOuter.y = outerPos, newOuter.height = sz;
            newFrame.y = outerPos + mm1, newFrame.height = sz - mm1 - mm2;
            newInner.y = newFrame.y + pp1, newInner.height = newFrame.height - pp1 - pp2;
        }
        roomToGrow[axis] = mx[axis] - sizePx[axis];
        roomToShrink[axis] = sizePx[axis] - mn[axis];
    }
    // With a patch graphic its hold area replaces the padding result. The hold is relative to the
    // frame, hence the added frame origin.
    if (patchGraphic != nullptr) {
        patchGraphic->SetScale(cs);
        const Rect_i hold = patchGraphic->CalcHoldFromPatch(Vector_2i{newFrame.width, newFrame.height});
        newInner = Rect_i{newFrame.x + hold.x, newFrame.y + hold.y, hold.width, hold.height};
    }
    uint32_t result = status;
    status = 0;
    // A requested pass that leaves relRect alone drops bit 1, and the comparisons below restore it
    // if anything else differs. When only the parent moved, for instance, relRect is equal but
    // outerRect is not.
    if (newRel == relRect)
        result &= ~1u;
    else
        relRect = newRel, result |= 1;
    if (newOuter != outerRect)
        outerRect = newOuter, result |= 1;
    if (cs != computedScale)
        computedScale = cs, result |= 1;
    if (newFrame != frameRect)
        frameRect = newFrame, result |= 1;
    if (newInner != innerRect)
        innerRect = newInner, result |= 1;
    if (result == 0)
        return 0;
    ++layoutCount;
    return result;
}

namespace {

// A pixel value back in a vector's unit: "px" divides by `pxScale`, "abs_px" keeps it, the sector
// units divide by the sector quantity; the parent units are left as they are. Whether it changed.
bool FromPixels(float& value, uint32_t unit, int axis, int px, float pxScale, const SectorInfo& s)
{
    float v = value;
    const float p = static_cast<float>(px);
    switch (unit) {
    case REL_Px: v = pxScale != 0.0f ? p / pxScale : v; break;
    case REL_AbsPx: v = p; break;
    case REL_Scr: v = p * (axis == 0 ? s.invWidth : s.invHeight); break;
    case REL_ScrMin: v = s.minSide != 0.0f ? p / s.minSide : v; break;
    case REL_ScrMax: v = s.maxSide != 0.0f ? p / s.maxSide : v; break;
    case REL_Scr43: v = s.width43 != 0.0f ? p / s.width43 : v; break;
    default: break;
    }
    // An exact comparison, so writing back the same pixels reports no change.
    if (v == value)
        return false;
    value = v;
    return true;
}

}  // namespace

// Sets the pivot point before limits, the inverse of DoLayout's position step, hence parentScale.
// A null axis is left alone.
bool UILayout::SetPosFromPixels(const int* x, const int* y)
{
    const SectorInfo& s = GetSectorInfoFor(sector);
    bool changed = false;
    if (x != nullptr)
        changed = FromPixels(position.x, position.xUnit, 0, *x, parentScale, s) || changed;
    // The conversion stands left of the ||, as otherwise a changed x would skip y.
    if (y != nullptr)
        changed = FromPixels(position.y, position.yUnit, 1, *y, parentScale, s) || changed;
    return changed;
}

// Divides by computedScale, the scale of the last layout that ran.
bool UILayout::SetSizeFromPixels(const int* w, const int* h)
{
    const SectorInfo& s = GetSectorInfoFor(sector);
    bool changed = false;
    if (w != nullptr)
        changed = FromPixels(size.x, size.xUnit, 0, *w, computedScale, s) || changed;
    if (h != nullptr)
        changed = FromPixels(size.y, size.yUnit, 1, *h, computedScale, s) || changed;
    return changed;
}

// Converts a wanted inner size to an outer size by adding the borders of the last layout: outer
// 120, inner 100 and a wanted 150 give 170. The rectangles must therefore be up to date.
bool UILayout::SetHoldFromPixels(const int* w, const int* h)
{
    // The patch calculation needs both sides, so a null one is filled with the current inner size;
    // its result is not stored.
    int want[2] = {w != nullptr ? *w : innerRect.width, h != nullptr ? *h : innerRect.height};
    int outer[2];
    if (patchGraphic != nullptr) {
        patchGraphic->SetScale(computedScale);
        const Rect_i patch = patchGraphic->CalcPatchFromHold(Vector_2i{want[0], want[1]});
        outer[0] = outerRect.width + patch.width - frameRect.width;
        outer[1] = outerRect.height + patch.height - frameRect.height;
    } else {
        outer[0] = outerRect.width + want[0] - innerRect.width;
        outer[1] = outerRect.height + want[1] - innerRect.height;
    }
    return SetSizeFromPixels(w != nullptr ? &outer[0] : nullptr, h != nullptr ? &outer[1] : nullptr);
}

}  // namespace UI
