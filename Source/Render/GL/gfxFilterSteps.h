// The fixed tables and the arithmetic of the render targets and the post-processing filters: the
// 31 temporary targets and their sizes, the choice of a free temporary, the multisampling request
// and when it is rebuilt, the shadow map's size, the filter surfaces and which filters feed them,
// the filter strengths taken from their parameters, and the 32 steps of the bloom.
//
// Device-free: nothing here includes GL.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxTypes.h"

// ---- Temporaries ----------------------------------------------------------------------------------

constexpr int kTempTargets = 31;

struct tempDesc {
    int32_t widthDivisor;
    int32_t heightDivisor;
    // Full size, 8-bit RGBA with the scene's depth (0 to 3); the others are packed float colour.
    bool fullSize;
};
extern const tempDesc tempDescs[kTempTargets];

// Starting after the cursor, the first temporary not in use that matches the request (a full-size
// one for divisors 1, 1; else the exact divisors); the cursor stays there. -1 when none is free.
int HELP_ChooseTemp(int32_t& cursor, const uint8_t* inUse, int widthDivisor, int heightDivisor);

// ---- Settings -----------------------------------------------------------------------------------

// 2 to the power of the setting when above 0, else 1 (at most 2^16).
int HELP_MsaaRequest(int antiAlias);
// Whether the multisampled target is made again: on a new request, unless the present one settled
// below the last request and the new request is not below what it settled at; else on a size change.
bool HELP_MsaaRebuild(int requested, int lastRequested, int achieved, bool sizeChanged);
// 512 times 2 to the power of the setting (512 when negative; at most 2^4 times).
int HELP_ShadowSize(int shadowSize);

// ---- Filters --------------------------------------------------------------------------------------

enum filterSurface : int32_t {
    FSURF_GodRaysMask = 0,
    FSURF_GodRaysOut,
    FSURF_MotionBlur,
    FSURF_Complex,
    FSURF_BloomLumi,
    FSURF_BloomLumi4,
    FSURF_BloomDown,
    FSURF_BloomSide,
    FSURF_BloomGausXS,
    FSURF_BloomGausXM,
    FSURF_BloomGausXL,
    FSURF_BloomGausYS,
    FSURF_BloomGausYM,
    FSURF_BloomGausYL,
    FSURF_BloomAdd,
    FSURF_BloomDiff,
    FSURF_BloomOut,
    FSURF_UIScene,
    FSURF_UIAlone,
    FSURF_DebugShadows,
    FSURF_Count,
};
extern const char* const kFilterSurfaceNames[FSURF_Count];

// The filters the chain runs, in this order, and their strengths' slots.
enum filterKind : int32_t { FILT_GodRays = 0, FILT_MotionBlur, FILT_DoF, FILT_Bloom, FILT_Count };

struct filterRow {
    uint32_t filter;  // GFX_identGenStr of "FILTER_..." without folding
    int32_t surface;  // filterSurface, -1 for none
};
constexpr int kFilterRows = 21;
// The rows in their fixed order: FILTER_MSAA (none), FILTER_GodRays (2), FILTER_MotionBlur,
// FILTER_DoF, FILTER_Bloom (13), FILTER_Shadow, FILTER_UI (2).
const filterRow* HELP_FilterRows();

// The strength a filter's parameters set: god rays "GR_Source"[3], bloom "ConfigOut"[2], motion
// blur "MotionInfo"[3], depth of field "DOF_Config" a x c + b x d; the first value of that name
// counts, and only a float value with data of the size needed. The slot (FILT_...) it sets, or
// -1 when the parameters set no strength.
int HELP_FilterStrength(uint32_t filter, const std::vector<namedData*>* values, float& strength);

// ---- Step sequences ---------------------------------------------------------------------------------

// Operations: the bloom surfaces a step draws with.
enum : int32_t {
    STEP_GausXS = 0,
    STEP_GausXM,
    STEP_GausXL,
    STEP_GausYS,
    STEP_GausYM,
    STEP_GausYL,
    STEP_Lumi,
    STEP_Lumi4,
    STEP_Down,
    STEP_Side,
    STEP_Add,
    STEP_Diff,
};
// The filter surface of an operation.
int HELP_StepSurface(int32_t operation);

constexpr int kStepSlots = 32;
constexpr int16_t kStepEnd = -2;
constexpr int16_t kStepCurrent = -1;

struct FiltStep {
    int32_t operation = -1;  // negative: no pass
    int32_t widthDivisor = 1;
    int32_t heightDivisor = 1;
    int16_t inputs[4] = {kStepCurrent, kStepEnd, kStepEnd, kStepEnd};
    int32_t output = -1;
    int32_t keep = -1;
    int32_t release = -1;
};

constexpr int kBloomSteps = 32;
// The bloom's 32 steps (rows 11 to 26 and 31 do no pass).
void BLOOM_Init(FiltStep (&steps)[kBloomSteps]);
