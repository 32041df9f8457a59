// Spectral processing and the effect chain on fixed spectra: each operation's worked cases, with
// the random source scripted where an effect draws from it.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "src/Shared/PC/FDAudio/fqeffect.h"

namespace {

using Spectrum = std::vector<float>;

// A spectrum whose line k holds k + 1 (so each line names where it came from).
Spectrum Ramp()
{
    // Lines hold 1 to 256, and no line holds 0, so a zero in a result shows that an operation
    // cleared or overwrote that line.
    Spectrum s(256);
    for (int k = 0; k < 256; ++k)
        s[static_cast<size_t>(k)] = static_cast<float>(k + 1);
    return s;
}

// File scope, because pRandF is a plain function pointer and the replacement can carry no state of
// its own.
std::deque<int> gScripted;
// Hands out the scripted numbers in order and ignores its argument, so an effect has to reduce a
// draw itself. Once the script is empty it returns 0. Script enough numbers for the noise: a pair
// (0, 0) maps to (-1, -1), which lies outside the unit disc, so the redraw loop would never end.
int ScriptedRandom(int) {
    const int v = gScripted.empty() ? 0 : gScripted.front();
    if (!gScripted.empty())
        gScripted.pop_front();
    return v;
}

// The line count set by fqSize and the random source in pRandF are globals shared by the whole
// test program. A test may change either one, and the fixture puts both back so that the order of
// tests does not matter.
class FDAEffects : public ::testing::Test {
protected:
    void SetUp() override { fqSize(256); }
    void TearDown() override
    {
        // Also runs after a failed ASSERT, so a test that stopped at 128 lines or with scripted
        // numbers left over does not affect the next one.
        fqSize(256);
        pRandF = &rrand;
        gScripted.clear();
    }
};

TEST_F(FDAEffects, FrequenciesToBandsAndLines)
{
    struct Case {
        int32_t hz;
        int band;
        uint32_t line;
    };
    const Case cases[] = {{0, 0, 0},         {86, 0, 0},      {87, 0, 1},     {200, 1, 2},   {1000, 4, 11},
                          {20000, 8, 232},   {30000, 9, 348}, {-1, 9, 0},     {-500, 9, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(fqFreqToEQBand(c.hz), c.band) << c.hz << " Hz";
        EXPECT_EQ(fqFreqToLine(c.hz), c.line) << c.hz << " Hz";
    }
}

TEST_F(FDAEffects, PitchShiftResamplesTheSpectrum)
{
    Spectrum half = Ramp();
    fqPitchShift(half.data(), 0.5f);
    EXPECT_EQ(half[10], 6.0f) << "line 10 takes the old line 5";
    EXPECT_EQ(half[11], 6.5f) << "between lines 5 and 6";
    Spectrum twice = Ramp();
    fqPitchShift(twice.data(), 2.0f);
    EXPECT_EQ(twice[10], 21.0f) << "line 10 takes the old line 20";
    for (int k = 128; k < 256; ++k)
        ASSERT_EQ(twice[static_cast<size_t>(k)], 0.0f) << "upper half cleared, line " << k;
    Spectrum same = Ramp();
    fqPitchShift(same.data(), 1.0f);
    EXPECT_EQ(same, Ramp());
    // With 128 lines processed the lines above stay as they were.
    fqSize(128);
    Spectrum part = Ramp();
    fqPitchShift(part.data(), 2.0f);
    EXPECT_EQ(part[63], 127.0f);
    EXPECT_EQ(part[64], 0.0f);
    EXPECT_EQ(part[200], 201.0f);
}

TEST_F(FDAEffects, EqualiserBands)
{
    Spectrum s = Ramp();
    for (float& v : s)
        v = v * 1.1f + 0.3f;  // values with rounding in them
    // Multiplying by exactly 1 changes no float, so the comparison can be exact. Any detour in the
    // gain calculation that rounds would show up here.
    const Spectrum before = s;
    const float ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    fqEqualize(s.data(), ones);
    EXPECT_EQ(s, before) << "gains of 1 leave every bit";
    const float gains[9] = {0, 2, 1, 1, 1, 1, 1, 0.5f, 3};
    s = Ramp();
    fqEqualize(s.data(), gains);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[1], 4.0f);
    EXPECT_EQ(s[2], 3.0f);
    EXPECT_EQ(s[64], 32.5f);
    EXPECT_EQ(s[128], 387.0f);
    fqSize(128);
    s = Ramp();
    fqEqualize(s.data(), gains);
    EXPECT_EQ(s[128], 129.0f) << "band 8 lies beyond 128 lines";
}

TEST_F(FDAEffects, AddScaleAndMix)
{
    Spectrum d = {0, 1, 2, 0};
    d.resize(256, 0);
    Spectrum s = {5, 0, 3, 0};
    s.resize(256, 0);
    fqAdd(d.data(), s.data());
    EXPECT_EQ(d[0], 5.0f);
    EXPECT_EQ(d[1], 1.0f);
    EXPECT_EQ(d[2], 5.0f);
    fqScale(d.data(), 2.0f);
    EXPECT_EQ(d[2], 10.0f);
    Spectrum acc(256, 1.0f);
    // Adds the scaled source to what is already there: 1 + 10 * 0.5 = 6.
    fqMix(acc.data(), d.data(), 0.5f);
    EXPECT_EQ(acc[2], 6.0f);
    fqScale(d.data(), 0.0f);
    EXPECT_EQ(d, Spectrum(256, 0.0f));
}

TEST_F(FDAEffects, DelayEchoesAfterItsSlotsWithFeedback)
{
    // 4608 floats are 18 slots of 256 lines. The 9s and the index of 77 are there so that the
    // reset has something to clear.
    std::vector<float> line(4608, 9.0f);
    int index = 77;
    EXPECT_EQ(fqDelay(nullptr, 0, 0, line.data(), 200, &index), -1) << "a line below one slot";
    // A null spectrum asks for set-up instead of processing: the line is zeroed and the index
    // returns to 0. This has to come before the first frame, or the 9s would be heard as echoes.
    ASSERT_EQ(fqDelay(nullptr, 0, 0, line.data(), 4608, &index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(line, std::vector<float>(4608, 0.0f));
    // Time 300 is beyond the longest, 208 ms: 17 slots back.
    std::vector<float> heard;
    for (int frame = 0; frame < 40; ++frame) {
        Spectrum s(256, 0.0f);
        if (frame == 0)
            s[3] = 1.0f;
        fqDelay(s.data(), 0.5f, 300, line.data(), 4608, &index);
        heard.push_back(s[3]);
    }
    for (int frame = 0; frame < 40; ++frame) {
        // The echo itself goes back into the line, so it returns after another 17 frames at 0.5 *
        // 0.5 = 0.25. Powers of two keep the values exact.
        const float want = frame == 0 ? 1.0f : (frame == 17 ? 0.5f : (frame == 34 ? 0.25f : 0.0f));
        EXPECT_EQ(heard[static_cast<size_t>(frame)], want) << "frame " << frame;
    }
    Spectrum untouched = Ramp();
    fqDelay(untouched.data(), 0.0f, 300, line.data(), 4608, &index);
    fqDelay(untouched.data(), 0.5f, 0, line.data(), 4608, &index);
    EXPECT_EQ(untouched, Ramp()) << "no gain or no time: no delay";
}

TEST_F(FDAEffects, ToneStepsThroughItsCycle)
{
    fqEffect e;
    e.filterHigh = 100;
    e.toneLow = 10;
    e.toneHigh = 30;
    e.toneDuration = 10;
    e.toneMute = 5;
    e.toneSteps = 4;
    e.toneLevel = 5;
    // Phases 0-9 on (steps 0,0,0,1,1,2,2,2,3,3: lines 10, 15, 20, 25), 10-14 muted; then again.
    const int lines[15] = {10, 10, 10, 15, 15, 20, 20, 20, 25, 25, -1, -1, -1, -1, -1};
    for (uint32_t counter = 0; counter < 30; ++counter) {
        e.counter = counter;
        Spectrum s(256, 0.0f);
        fqAddToneE(s.data(), &e);
        const int want = lines[counter % 15];
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(s[static_cast<size_t>(k)], k == want ? 5.0f : 0.0f) << "counter " << counter << " line " << k;
    }
    // A tone above the filter's lines is not heard; a low line above the high one is lowered.
    e.filterHigh = 12;
    e.counter = 5;
    Spectrum s(256, 0.0f);
    fqAddToneE(s.data(), &e);
    EXPECT_EQ(s, Spectrum(256, 0.0f));
    e.toneLow = 50;
    fqAddToneE(s.data(), &e);
    // The call writes the corrected value, toneHigh - 1, back into the caller's struct.
    EXPECT_EQ(e.toneLow, 29u);
}

TEST_F(FDAEffects, LimiterClipsThenRaises)
{
    fqEffect e;
    e.filterHigh = 256;
    e.limiterLevel = 0.25f;
    Spectrum s(256, 0.0f);
    s[1] = 20000, s[2] = -9000, s[3] = 100;
    fqLimitE(s.data(), &e);
    // The clip level is 32767 * 0.25 = 8191.75, and the gain afterwards is 1 / (3 * level). Quiet
    // lines are therefore raised too: 100 becomes about 133.3.
    const float g = 1.0f / (3.0f * 0.25f);
    EXPECT_EQ(g, 1.3333334f);
    EXPECT_EQ(s[1], 8191.75f * g);
    EXPECT_EQ(s[2], -8191.75f * g);
    EXPECT_EQ(s[3], 100.0f * g);
    EXPECT_EQ(s[4], 0.0f);
    // A level of 0 has no finite gain, and the expected result is silence rather than infinities.
    e.limiterLevel = 0.0f;
    fqLimitE(s.data(), &e);
    EXPECT_EQ(s, Spectrum(256, 0.0f));
}

TEST_F(FDAEffects, DefaultFrequenciesGiveEmptyRangesAndAWholePitchShift)
{
    // A sound whose filter and tone frequencies stay at -1: every line 0.
    fqEffect e;
    // Ranges exclude their upper line, so 0 to 0 holds no line at all.
    e.filterLow = fqFreqToLine(-1);
    e.filterHigh = fqFreqToLine(-1);
    e.toneLow = fqFreqToLine(-1);
    e.toneHigh = fqFreqToLine(-1);
    e.toneDuration = 4, e.toneSteps = 2, e.toneLevel = 3;
    e.breakRate = 5, e.breakLength = 1;
    e.noiseLevel = 100;
    e.limiterLevel = 0.1f;
    e.pitchShift = 2.0f;
    pRandF = &ScriptedRandom;
    // The break draws 4 and 0: 3 mod (4 mod 5 + 1) = 3 is above 0 mod 1 = 0, so the break does
    // fire, and just the empty range protects the spectrum.
    gScripted = {4, 0, 1000, 2000};
    e.counter = 3;
    Spectrum s = Ramp();
    fqAddToneE(s.data(), &e);
    fqAddBreakE(s.data(), &e);
    fqAddNoiseE(s.data(), &e);
    fqLimitE(s.data(), &e);
    fqFilterE(s.data(), &e);
    EXPECT_EQ(s, Ramp()) << "tone, breaks, noise, limiter and filter over no lines";
    fqPitchShiftE(s.data(), &e);
    EXPECT_EQ(s[10], 21.0f) << "the pitch shift covers every line";
    EXPECT_EQ(s[200], 0.0f);
}

TEST_F(FDAEffects, BreaksAndNoiseDrawFromTheRandomSource)
{
    pRandF = &ScriptedRandom;
    fqEffect e;
    e.filterLow = 2;
    e.filterHigh = 6;
    e.breakRate = 10;
    e.breakLength = 4;
    struct Case {
        uint32_t counter;
        int r1, r2;
        bool zeroed;
    };
    // m = counter mod (r1 mod 10 + 1) against r2 mod 4.
    const Case cases[] = {{7, 9, 0, true}, {7, 9, 3, true}, {7, 3, 3, false}, {10, 9, 1, false}, {5, 19, 6, true}};
    for (const Case& c : cases) {
        gScripted = {c.r1, c.r2};
        e.counter = c.counter;
        Spectrum s = Ramp();
        fqAddBreakE(s.data(), &e);
        EXPECT_TRUE(gScripted.empty()) << "two draws on every call";
        for (int k = 0; k < 10; ++k) {
            const bool inside = k >= 2 && k < 6;
            EXPECT_EQ(s[static_cast<size_t>(k)], c.zeroed && inside ? 0.0f : k + 1.0f)
                << "counter " << c.counter << " line " << k;
        }
    }
    // The noise: pairs drawn until inside the unit disc; the second value is kept for the next line.
    e.noiseLevel = 10;
    e.filterLow = 0;
    e.filterHigh = 2;
    gScripted = {32767, 32767, 16383, 0};  // (1, 1) refused; then v = (16383/32767 - .5) * 2, u = -1
    Spectrum s(256, 0.0f);
    fqAddNoiseE(s.data(), &e);
    const float v = (16383.0f / 32767.0f - 0.5f) * 2.0f;
    EXPECT_EQ(s[0], -10.0f);
    EXPECT_EQ(s[1], v * 10.0f);
    EXPECT_EQ(s[2], 0.0f);
}

}  // namespace
