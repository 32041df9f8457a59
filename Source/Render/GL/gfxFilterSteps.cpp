/*
 * Supplies the tables and decisions behind the filter passes without making a GL call itself.
 * HELP_ChooseTemp picks the temporary a pass draws into, and the index it returns serves both the
 * description table and the caller's in-use marks. BLOOM_Init lays out the steps that
 * FilterWS::Step later runs, and HELP_StepSurface turns each step's operation into the surface to
 * draw with. The remaining functions turn settings into sample counts and shadow sizes, and
 * parameter sets into filter strengths.
 */
#include "Source/Render/GL/gfxFilterSteps.h"

#include <algorithm>
#include <cstring>

#include "Source/Render/GL/gfxIdent.h"

// Width divisor, height divisor, full size. Most sizes come in groups of several, so a pass can
// read one temporary while drawing into another of the same size.
const tempDesc tempDescs[kTempTargets] = {
    {1, 1, true},    {1, 1, true},    {1, 1, true},    {1, 1, true},    {4, 1, false},   {4, 1, false},
    {2, 2, false},   {4, 4, false},   {4, 4, false},   {4, 4, false},   {4, 4, false},   {16, 4, false},
    {16, 4, false},  {16, 4, false},  {16, 4, false},  {16, 16, false}, {16, 16, false}, {16, 16, false},
    {16, 16, false}, {64, 4, false},  {64, 4, false},  {64, 4, false},  {64, 4, false},  {64, 16, false},
    {64, 16, false}, {64, 16, false}, {64, 16, false}, {64, 64, false}, {64, 64, false}, {64, 64, false},
    {64, 64, false},
};

int HELP_ChooseTemp(int32_t& cursor, const uint8_t* inUse, int widthDivisor, int heightDivisor)
{
    const bool full = widthDivisor == 1 && heightDivisor == 1;
    int32_t at = cursor;
    for (int tried = 0; tried < kTempTargets; ++tried) {
        // The search starts after the last temporary handed out and comes to that one last, so an
        // unkept result is not overwritten by the pass that reads it while another of its size is
        // free. With the cursor at 8, a 4 by 4 request tries 9, 10 and, after wrapping round, 7
        // before 8.
        at = (at + 1) % kTempTargets;
        // In C++ the remainder of a negative number is not positive: a cursor of -5 gives -4,
        // which becomes 27.
        if (at < 0)
            at += kTempTargets;
        if (inUse[at] != 0)
            continue;
        const tempDesc& desc = tempDescs[at];
        if (full ? desc.fullSize
                 : (!desc.fullSize && desc.widthDivisor == widthDivisor && desc.heightDivisor == heightDivisor)) {
            cursor = at;
            return at;
        }
    }
    // The cursor is left unchanged when nothing fits.
    return -1;
}

// 0 or less asks for 1 sample, 1 for 2, 2 for 4 and 3 for 8; the cap of 16 keeps the shift within
// an int.
int HELP_MsaaRequest(int antiAlias) { return antiAlias > 0 ? 1 << std::min(antiAlias, 16) : 1; }

bool HELP_MsaaRebuild(int requested, int lastRequested, int achieved, bool sizeChanged)
{
    if (requested == lastRequested)
        return sizeChanged;
    // When fewer samples were achieved than asked for, asking for that many or more would end at
    // the same count. With 8 requested and 4 achieved, a new request for 16 or 4 rebuilds only on
    // a size change, while 2 does rebuild.
    const bool settledLower = achieved > 0 && achieved < lastRequested;
    if (settledLower && requested >= achieved)
        return sizeChanged;
    return true;
}

// 0 gives 512, 1 gives 1024, and 4 or more gives 8192.
int HELP_ShadowSize(int shadowSize) { return shadowSize < 0 ? 512 : 512 << std::min(shadowSize, 4); }

// Indexed by the FSURF_ values, so the names must stay in the order of that enum.
const char* const kFilterSurfaceNames[FSURF_Count] = {
    "post_godrays_mask",  "post_godrays_out",   "post_motionblur",    "post_complex",     "post_bloom_lumi",
    "post_bloom_lumi4",   "post_bloom_down",    "post_bloom_side",    "post_bloom_gaus_xs", "post_bloom_gaus_xm",
    "post_bloom_gaus_xl", "post_bloom_gaus_ys", "post_bloom_gaus_ym", "post_bloom_gaus_yl", "post_bloom_add",
    "post_bloom_diff",    "post_bloom_out",     "post_uiscene",       "post_uialone",     "post_debug_shadows",
};

const filterRow* HELP_FilterRows()
{
    static const filterRow* rows = [] {
        // Static, so the pointer stays valid after the lambda returns; the table is filled once,
        // on the first call.
        static filterRow table[kFilterRows];
        int n = 0;
        auto add = [&](const char* filter, int32_t surface) {
            // There is no bounds check, so kFilterRows has to cover every row added: 8 single ones
            // and one for each bloom surface.
            table[n++] = filterRow{GFX_identGenStr(filter, false), surface};
        };
        add("FILTER_MSAA", -1);
        add("FILTER_GodRays", FSURF_GodRaysMask);
        add("FILTER_GodRays", FSURF_GodRaysOut);
        add("FILTER_MotionBlur", FSURF_MotionBlur);
        add("FILTER_DoF", FSURF_Complex);
        // Relies on the bloom surfaces being consecutive in the enum.
        for (int32_t s = FSURF_BloomLumi; s <= FSURF_BloomOut; ++s)
            add("FILTER_Bloom", s);
        add("FILTER_Shadow", FSURF_DebugShadows);
        add("FILTER_UI", FSURF_UIScene);
        add("FILTER_UI", FSURF_UIAlone);
        return table;
    }();
    return rows;
}

int HELP_FilterStrength(uint32_t filter, const std::vector<namedData*>* values, float& strength)
{
    struct Rule {
        uint32_t filter;
        uint32_t value;
        int32_t bytes;
        int slot;
    };
    static const Rule kRules[] = {
        {GFX_identGenStr("FILTER_GodRays", false), GFX_identGenStr("GR_Source", false), 16, FILT_GodRays},
        {GFX_identGenStr("FILTER_Bloom", false), GFX_identGenStr("ConfigOut", false), 12, FILT_Bloom},
        {GFX_identGenStr("FILTER_MotionBlur", false), GFX_identGenStr("MotionInfo", false), 16, FILT_MotionBlur},
        {GFX_identGenStr("FILTER_DoF", false), GFX_identGenStr("DOF_Config", false), 16, FILT_DoF},
    };
    if (values == nullptr)
        return -1;
    for (const Rule& rule : kRules) {
        if (rule.filter != filter)
            continue;
        for (const namedData* value : *values) {
            if (value == nullptr || value->identifier != rule.value)
                continue;
            // The first value with the right identifier decides: if its type or size is wrong, the
            // search ends and strength is left untouched. A longer value is accepted and only its
            // first bytes are read.
            if (value->type != DT_Float || value->data == nullptr || value->size < rule.bytes)
                return -1;
            float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            std::memcpy(f, value->data, static_cast<size_t>(rule.bytes));
            switch (rule.slot) {
            case FILT_GodRays:
            case FILT_MotionBlur: strength = f[3]; break;
            case FILT_Bloom: strength = f[2]; break;
            // For depth of field the strength is a sum of two products: 0.5, 1, 2, 0.25 gives 0.5
            // * 2 + 1 * 0.25 = 1.25.
            default: strength = f[0] * f[2] + f[1] * f[3]; break;
            }
            return rule.slot;
        }
        return -1;
    }
    return -1;
}

int HELP_StepSurface(int32_t operation)
{
    // Indexed by the STEP_ value, so a new operation needs its surface at the same position.
    static const int kSurfaces[] = {FSURF_BloomGausXS, FSURF_BloomGausXM, FSURF_BloomGausXL, FSURF_BloomGausYS,
                                    FSURF_BloomGausYM, FSURF_BloomGausYL, FSURF_BloomLumi,   FSURF_BloomLumi4,
                                    FSURF_BloomDown,   FSURF_BloomSide,   FSURF_BloomAdd,    FSURF_BloomDiff};
    if (operation < 0 || operation >= static_cast<int32_t>(sizeof(kSurfaces) / sizeof(kSurfaces[0])))
        return -1;
    return kSurfaces[operation];
}

void BLOOM_Init(FiltStep (&steps)[kBloomSteps])
{
    // Steps without a row below, such as 11 to 26, keep the defaults, as do the inputs after the
    // first.
    for (FiltStep& step : steps)
        step = FiltStep{};
    // operation, divisors, first input, output, keep, release
    struct Row {
        int index;
        int32_t operation;
        int32_t divisor;
        int16_t input;
        int32_t output;
        int32_t keep;
        int32_t release;
    };
    // Steps 2 to 10 shrink and blur the image at divisors 4, 16 and 64, keeping results in slots.
    // Steps 27 to 30 go back up: 27 adds slot 2 (64) into slot 1 (16), 28 blurs that into slot 2,
    // 29 blurs slot 0 into a new slot 1 (4), and 30 adds slot 2 into it, leaving the result as the
    // current target.
    static const Row kRows[] = {
        {0, STEP_GausXS, 1, kStepCurrent, -1, -1, -1},  {1, STEP_GausYS, 1, kStepCurrent, -1, -1, -1},
        {2, STEP_Lumi4, 4, kStepCurrent, -1, 5, -1},    {3, STEP_GausYM, 4, kStepCurrent, -1, -1, -1},
        {4, STEP_GausXM, 4, kStepCurrent, -1, 0, -1},   {5, STEP_Down, 16, kStepCurrent, -1, -1, -1},
        {6, STEP_GausYM, 16, kStepCurrent, -1, -1, -1}, {7, STEP_GausXM, 16, kStepCurrent, -1, 1, -1},
        {8, STEP_Down, 64, kStepCurrent, -1, -1, -1},   {9, STEP_GausYM, 64, kStepCurrent, -1, 3, -1},
        {10, STEP_GausXM, 64, kStepCurrent, -1, 2, -1}, {27, STEP_Add, 16, 2, 1, -1, 2},
        {28, STEP_GausXM, 16, kStepCurrent, -1, 2, 1},  {29, STEP_GausXL, 4, 0, -1, 1, -1},
        {30, STEP_Add, 4, 2, 1, -1, 1},
    };
    for (const Row& row : kRows) {
        FiltStep& step = steps[row.index];
        step.operation = row.operation;
        step.widthDivisor = step.heightDivisor = row.divisor;
        step.inputs[0] = row.input;
        step.output = row.output;
        step.keep = row.keep;
        step.release = row.release;
    }
}
