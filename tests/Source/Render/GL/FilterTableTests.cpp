// The render targets' and filters' arithmetic without a device: temporaries and their choice, the
// multisampling request and its rebuilds, the shadow map's size, the filter table, the strengths
// the filters' parameters give, and the bloom's step table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxFilterSteps.h"
#include "Source/Render/GL/gfxIdent.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"

namespace {

TEST(Temporaries, ThirtyOneAtTheirDivisors)
{
    // Worked for a 1024 x 768 window: (count, width, height).
    struct Group {
        // Both ends are included: 0 to 3 are four targets.
        int first, last;
        int width, height;
        bool full;
    };
    // The divisors of width and height are independent: 256 x 768 is 1024 / 4 by 768 / 1, and 16 x
    // 192 is 1024 / 64 by 768 / 4. Only the first four count as full size.
    const Group groups[] = {
        {0, 3, 1024, 768, true},  {4, 5, 256, 768, false},  {6, 6, 512, 384, false},  {7, 10, 256, 192, false},
        {11, 14, 64, 192, false}, {15, 18, 64, 48, false},  {19, 22, 16, 192, false}, {23, 26, 16, 48, false},
        {27, 30, 16, 12, false},
    };
    // Counts the targets compared, 4 + 2 + 1 + 6 * 4 = 31, so that a target added to the table
    // without a group here fails the last check.
    int seen = 0;
    for (const Group& g : groups)
        for (int i = g.first; i <= g.last; ++i, ++seen) {
            EXPECT_EQ(1024 / tempDescs[i].widthDivisor, g.width) << i;
            EXPECT_EQ(768 / tempDescs[i].heightDivisor, g.height) << i;
            EXPECT_EQ(tempDescs[i].fullSize, g.full) << i;
        }
    EXPECT_EQ(seen, kTempTargets);
}

TEST(Temporaries, TheChoiceStartsAfterTheCursorAndSkipsThoseInUse)
{
    uint8_t inUse[kTempTargets] = {};
    // Passed by reference and moved to the target chosen. Each call below starts from the result
    // of the one before, so their order matters.
    int32_t cursor = 0;
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 1, 1), 1) << "after the cursor";
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 1, 1), 2);
    inUse[3] = 1;
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 1, 1), 0) << "3 in use; round to 0";
    // The last two arguments are the divisors of width and height. From 0 the first target with 4
    // and 4 is 7; the same request then moves on to 8.
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 4, 4), 7);
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 4, 4), 8);
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 64, 64), 27);
    // The cursor is at 27 and the targets with 16 and 4 are 11 to 14, so the search has to wrap
    // round to find 11.
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 16, 4), 11) << "round past the end";
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 4, 1), 4);
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 2, 2), 6);
    // 6 is the one target of half width and half height, so marking it leaves that size with
    // nothing to give.
    inUse[6] = 1;
    const int32_t before = cursor;
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 2, 2), -1) << "the only one is in use";
    EXPECT_EQ(cursor, before) << "the cursor stays";
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 3, 3), -1) << "no such size";
    // Takes 0 to 3, the whole full-size group, so the search must end after one round instead of
    // going on.
    for (int i = 0; i < 4; ++i)
        inUse[i] = 1;
    EXPECT_EQ(HELP_ChooseTemp(cursor, inUse, 1, 1), -1) << "every full-size one in use";
}

TEST(Settings, MultisamplingRequestsAndRebuilds)
{
    struct Request {
        int setting, samples;
    };
    // From 0 up the count is 1 << setting, so 3 gives 8; the negative setting gives 1 like 0 does.
    for (const Request r : {Request{-1, 1}, Request{0, 1}, Request{1, 2}, Request{2, 4}, Request{3, 8}, Request{4, 16}})
        EXPECT_EQ(HELP_MsaaRequest(r.setting), r.samples) << r.setting;

    // requested is what is asked now, last what was asked before, and achieved the samples really
    // obtained, which may be fewer.
    struct Case {
        const char* what;
        int requested, last, achieved;
        bool sizeChanged, rebuilt;
    };
    // A changed size rebuilds in each case. Without one, a request that fell short is not
    // repeated: after 8 gave 4, asking 16 would fall short again, and asking 4 is already met.
    // Asking 2 differs from the 4 in place and rebuilds. After 2 gave 2 nothing fell short, so
    // asking 4 is worth a try. With no samples achieved yet, a new request builds.
    const Case cases[] = {
        {"first frame", 8, 0, 0, true, true},
        {"unchanged", 8, 8, 8, false, false},
        {"unchanged, resized", 8, 8, 8, true, true},
        {"8 settled at 4: unchanged request does not retry", 8, 8, 4, false, false},
        {"8 settled at 4: a resize tries again", 8, 8, 4, true, true},
        {"8 settled at 4: asking 16 does not retry", 16, 8, 4, false, false},
        {"8 settled at 4: asking 4 keeps it", 4, 8, 4, false, false},
        {"8 settled at 4: asking 2 rebuilds", 2, 8, 4, false, true},
        {"2 made, 4 asked", 4, 2, 2, false, true},
        {"none made, 1 asked", 1, 4, 0, false, true},
        {"4 made, none asked", 1, 4, 4, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HELP_MsaaRebuild(c.requested, c.last, c.achieved, c.sizeChanged), c.rebuilt) << c.what;
}

TEST(Settings, ShadowMapSizes)
{
    struct Size {
        int setting, size;
    };
    // From 0 up the side is 512 << setting, so 3 gives 4096; the negative setting is treated as 0.
    for (const Size s : {Size{-1, 512}, Size{0, 512}, Size{1, 1024}, Size{2, 2048}, Size{3, 4096}})
        EXPECT_EQ(HELP_ShadowSize(s.setting), s.size) << s.setting;
}

// The table holds identifiers made from names, so the expected rows are made by the same call and
// stay readable.
uint32_t TableFilterId(const char* name) { return GFX_identGenStr(name, false); }

TEST(Filters, TheTableNamesTheInstancesEachFilterFeeds)
{
    const filterRow* rows = HELP_FilterRows();
    std::vector<std::pair<uint32_t, std::string>> table;
    // A negative surface marks a filter that feeds no instance; it becomes an empty name here and
    // must not be used as an index.
    for (int i = 0; i < kFilterRows; ++i)
        table.emplace_back(rows[i].filter, rows[i].surface >= 0 ? kFilterSurfaceNames[rows[i].surface] : "");
    // Compared as a whole, so the order and the number of rows count too. A filter that feeds
    // several surfaces has one row for each.
    const std::vector<std::pair<uint32_t, std::string>> expected{
        {TableFilterId("FILTER_MSAA"), ""},
        {TableFilterId("FILTER_GodRays"), "post_godrays_mask"},
        {TableFilterId("FILTER_GodRays"), "post_godrays_out"},
        {TableFilterId("FILTER_MotionBlur"), "post_motionblur"},
        {TableFilterId("FILTER_DoF"), "post_complex"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_lumi"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_lumi4"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_down"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_side"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_gaus_xs"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_gaus_xm"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_gaus_xl"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_gaus_ys"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_gaus_ym"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_gaus_yl"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_add"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_diff"},
        {TableFilterId("FILTER_Bloom"), "post_bloom_out"},
        {TableFilterId("FILTER_Shadow"), "post_debug_shadows"},
        {TableFilterId("FILTER_UI"), "post_uiscene"},
        {TableFilterId("FILTER_UI"), "post_uialone"},
    };
    EXPECT_EQ(table, expected);
}

using RenderKit::Value;

TEST(Filters, StrengthsComeFromOneParameterOfEach)
{
    // slot is the expected return value, the index of the filter's strength, or -1 when nothing is
    // set.
    struct Case {
        const char* filter;
        const char* value;
        std::vector<float> floats;
        int slot;
        float strength;
    };
    // God rays and motion blur take the fourth float, bloom the third, so the 9 behind it is
    // ignored. Depth of field combines its four: 2 * 0.5 + 3 * 0.25 = 1.75. A strength of 0 is
    // still a result and returns its slot, unlike a value with too few floats.
    const Case cases[] = {
        {"FILTER_GodRays", "GR_Source", {0.5f, 0.5f, 7.0f, 0.25f}, FILT_GodRays, 0.25f},
        {"FILTER_Bloom", "ConfigOut", {1.0f, 1.0f, 0.5f}, FILT_Bloom, 0.5f},
        {"FILTER_Bloom", "ConfigOut", {1.0f, 1.0f, 0.0f, 9.0f}, FILT_Bloom, 0.0f},
        {"FILTER_MotionBlur", "MotionInfo", {1.0f, 2.0f, 3.0f, 4.0f}, FILT_MotionBlur, 4.0f},
        // a * c + b * d
        {"FILTER_DoF", "DOF_Config", {1.0f, 0.0f, 0.0f, 5.0f}, FILT_DoF, 0.0f},
        {"FILTER_DoF", "DOF_Config", {1.0f, 1.0f, 1.0f, 1.0f}, FILT_DoF, 2.0f},
        {"FILTER_DoF", "DOF_Config", {2.0f, 3.0f, 0.5f, 0.25f}, FILT_DoF, 1.75f},
        // Too small: left as it was.
        {"FILTER_GodRays", "GR_Source", {0.5f, 0.5f, 7.0f}, -1, 0.0f},
        {"FILTER_DoF", "DOF_Config", {1.0f, 1.0f}, -1, 0.0f},
        // Another filter's value, or a filter without a strength.
        {"FILTER_Bloom", "GR_Source", {1.0f, 1.0f, 1.0f, 1.0f}, -1, 0.0f},
        {"FILTER_UI", "ConfigOut", {1.0f, 1.0f, 1.0f, 1.0f}, -1, 0.0f},
    };
    for (const Case& c : cases) {
        Value value(c.value, c.floats);
        // Holds a pointer into the value above, which therefore has to live through the call.
        std::vector<namedData*> values{&value.data};
        // A number that no case produces, so a strength left alone can be told from one set to 0.
        float strength = -99.0f;
        const int slot = HELP_FilterStrength(TableFilterId(c.filter), &values, strength);
        EXPECT_EQ(slot, c.slot) << c.filter << " " << c.value << " of " << c.floats.size();
        if (c.slot >= 0) {
            EXPECT_EQ(strength, c.strength) << c.filter;
        }
        else
            EXPECT_EQ(strength, -99.0f) << c.filter;
    }
    // An integer value of the name sets nothing; the first value of the name is the one that counts.
    Value integer("ConfigOut", {1.0f, 1.0f, 1.0f}, DT_Int);
    Value later("ConfigOut", {1.0f, 1.0f, 3.0f});
    std::vector<namedData*> values{&integer.data, &later.data};
    float strength = -99.0f;
    // The search stops at the first value of the name even though its type is wrong: the later one
    // would have given 3.
    EXPECT_EQ(HELP_FilterStrength(TableFilterId("FILTER_Bloom"), &values, strength), -1);
    EXPECT_EQ(strength, -99.0f);
    Value first("ConfigOut", {1.0f, 1.0f, 2.0f});
    values = {&first.data, &later.data};
    EXPECT_EQ(HELP_FilterStrength(TableFilterId("FILTER_Bloom"), &values, strength), FILT_Bloom);
    EXPECT_EQ(strength, 2.0f);
    // A null list is accepted and gives -1, like a list without the value.
    EXPECT_EQ(HELP_FilterStrength(TableFilterId("FILTER_Bloom"), nullptr, strength), -1);
}

TEST(Filters, TheBloomSteps)
{
    FiltStep steps[kBloomSteps];
    // Has to fill the whole array, as the steps without a pass are checked at the end as well.
    BLOOM_Init(steps);
    // step, operation's surface, divisor, first input, output, keep, release
    struct Row {
        int step;
        const char* surface;
        int divisor;
        int input, output, keep, release;
    };
    // The slot numbers link the steps: step 10 keeps 2, which step 27 takes as input and releases,
    // with output 1, the slot step 7 kept. Step 29 likewise takes 0, kept by step 4. Moving a step
    // or changing a slot therefore affects those that follow.
    const Row rows[] = {
        {0, "post_bloom_gaus_xs", 1, -1, -1, -1, -1},  {1, "post_bloom_gaus_ys", 1, -1, -1, -1, -1},
        {2, "post_bloom_lumi4", 4, -1, -1, 5, -1},     {3, "post_bloom_gaus_ym", 4, -1, -1, -1, -1},
        {4, "post_bloom_gaus_xm", 4, -1, -1, 0, -1},   {5, "post_bloom_down", 16, -1, -1, -1, -1},
        {6, "post_bloom_gaus_ym", 16, -1, -1, -1, -1}, {7, "post_bloom_gaus_xm", 16, -1, -1, 1, -1},
        {8, "post_bloom_down", 64, -1, -1, -1, -1},    {9, "post_bloom_gaus_ym", 64, -1, -1, 3, -1},
        {10, "post_bloom_gaus_xm", 64, -1, -1, 2, -1}, {27, "post_bloom_add", 16, 2, 1, -1, 2},
        {28, "post_bloom_gaus_xm", 16, -1, -1, 2, 1},  {29, "post_bloom_gaus_xl", 4, 0, -1, 1, -1},
        {30, "post_bloom_add", 4, 2, 1, -1, 1},
    };
    std::set<int> used;
    for (const Row& r : rows) {
        const FiltStep& s = steps[r.step];
        used.insert(r.step);
        // Fatal on purpose: a negative surface would index before the start of the names in the
        // next check.
        ASSERT_GE(HELP_StepSurface(s.operation), 0) << r.step;
        EXPECT_STREQ(kFilterSurfaceNames[HELP_StepSurface(s.operation)], r.surface) << r.step;
        EXPECT_EQ(s.widthDivisor, r.divisor) << r.step;
        EXPECT_EQ(s.heightDivisor, r.divisor) << r.step;
        EXPECT_EQ(s.inputs[0], r.input) << r.step;
        // The input list ends after its first entry, so each of these steps names a single input.
        EXPECT_EQ(s.inputs[1], kStepEnd) << r.step;
        EXPECT_EQ(s.output, r.output) << r.step;
        EXPECT_EQ(s.keep, r.keep) << r.step;
        EXPECT_EQ(s.release, r.release) << r.step;
    }
    for (int i = 0; i < kBloomSteps; ++i) {
        if (used.count(i) != 0)
            continue;
        // A negative operation marks a step without a pass. Its other fields must still hold these
        // neutral values.
        EXPECT_LT(steps[i].operation, 0) << i << " does no pass";
        EXPECT_EQ(steps[i].inputs[0], kStepCurrent) << i;
        EXPECT_EQ(steps[i].inputs[1], kStepEnd) << i;
        EXPECT_EQ(steps[i].output, -1) << i;
        EXPECT_EQ(steps[i].keep, -1) << i;
        EXPECT_EQ(steps[i].release, -1) << i;
    }
    // Fifteen rows with fifteen different steps; a step listed twice would leave the set smaller.
    EXPECT_EQ(used.size(), 15u);
}

}  // namespace
