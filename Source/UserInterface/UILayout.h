// The layout block every element carries: where it sits in its parent and how large it is, in
// relative units, and the pixel rectangles computed from that. Layout is lazy: changes add status
// bits and the rectangles are computed at the next layout pass.
#pragma once

#include <cstdint>

#include "Source/UserInterface/UITypes.h"

class LuaConfig;

namespace UI {

class Graphic;

enum RelUnit : uint32_t {
    REL_Px = 0,
    REL_AbsPx = 1,
    REL_Scr = 2,
    REL_ScrMin = 3,
    REL_ScrMax = 4,
    REL_Scr43 = 5,
    REL_Par = 6,
    REL_ParMin = 7,
    REL_ParMax = 8,
    REL_Unset = 255,
};

struct Vector_2Rel {
    float x = 0.0f, y = 0.0f;
    uint32_t xUnit = REL_Scr, yUnit = REL_Scr;
};

// A layout sector: the pixel rectangle and the quantities the units use.
struct SectorInfo {
    Rect_i rect;
    float width = 0.0f, height = 0.0f;
    float invWidth = 0.0f, invHeight = 0.0f;
    float minSide = 0.0f, maxSide = 0.0f;
    float width43 = 0.0f;
};
// The sector record (numbers other than 0 and 1 mean 0); the screen manager's.
const SectorInfo& GetSectorInfoFor(uint32_t sector);

enum LayoutStatus : uint32_t { LS_Rect = 1, LS_Content = 2, LS_Children = 4 };
enum LayoutFlags : uint32_t { LF_CanArrange = 1, LF_HasVolume = 2, LF_CanUniform = 4, LF_CanMeasure = 8 };
enum LimitBits : uint32_t {
    LIM_SizeMinusPos = 1u << 24,
    LIM_Screen = 1u << 25,
    LIM_Parent = 1u << 26,
    LIM_Safe = 1u << 27,
};

class UILayout {
public:
    UILayout() = default;
    void Init();
    void Load(LuaConfig& config);
    uint32_t DoLayout(const Rect_i* parentRect, const float* parentScale, uint32_t force);
    bool SetPosFromPixels(const int* x, const int* y);
    bool SetSizeFromPixels(const int* w, const int* h);
    bool SetHoldFromPixels(const int* w, const int* h);

    uint32_t statusMask = 3;
    uint32_t flags = 15;
    int32_t layoutCount = 0;
    uint32_t sector = 0;
    Rect_i parentRect;
    float parentScale = 1.0f;
    Rect_i cullRect;
    int32_t cullDepth = -1;
    Vector_2Rel position;
    Vector_2Rel size;
    float pivot[2] = {0.0f, 0.0f};
    float scale = 1.0f;
    float relScale = 1.0f;
    float lockAspect = 0.0f;
    Vector_2Rel marginLT, marginRB, padLT, padRB;
    Vector_2Rel minSize, maxSize;
    uint32_t limitX = 0, limitY = 0;
    Graphic* patchGraphic = nullptr;
    int32_t pivotPoint[2] = {0, 0};
    int32_t unlimitedTopLeft[2] = {0, 0};
    int32_t pixelSize[2] = {0, 0};
    Rect_i relRect;
    Rect_i outerRect;
    float computedScale = 1.0f;
    Rect_i frameRect;
    Rect_i innerRect;
    // Beside the rectangles, as a screen's retained frame reads them together each frame.
    uint32_t status = 1;
    int32_t lastDrawnFrame = -1;
    float roomToShrink[2] = {10000.0f, 10000.0f};
    float roomToGrow[2] = {10000.0f, 10000.0f};

    // Pixels per unit of `unit` along an axis (0 x, 1 y); `pxScale` is what code 0 means.
    float UnitFactor(uint32_t unit, int axis, float pxScale) const;
};

uint32_t HELP_GetRelFlags(LuaConfig& config, const char* key, uint32_t def);
void HELP_GetRelVector(Vector_2Rel& out, LuaConfig& config, const char* key, int keySet);
void HELP_CalcSep(float* out, const Vector_2Rel& sep, const UILayout& layout);

}  // namespace UI
