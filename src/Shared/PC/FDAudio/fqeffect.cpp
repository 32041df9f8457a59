/*
 * Alters spectra in place, one block per call, and sums them into accumulators. Loops and clamps
 * take their bound from nBSize, so fqSize must be set before a block is processed and stay
 * unchanged while delay lines are in use. The functions ending in E read their settings from an
 * fqEffect and, apart from fqFilterE, confine their changes to its filter band. They read its
 * counter without advancing it; the caller has to step it for tones and breaks to move on.
 */
#include "src/Shared/PC/FDAudio/fqeffect.h"

#include <cstring>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

const uint16_t aEQBlock[10] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256};
int nBSize = 256;
int (*pRandF)(int) = &rrand;
int nRandP = 0;

namespace {
constexpr float kLineHertz = 86.1328125f;
constexpr float kBlockMs = 11.609978f;
float gPending = 0;
bool gHavePending = false;

// Noise and breaks draw through this pointer, so replacing pRandF redirects both. The default
// rrand ignores its argument.
int EffectRandom() { return pRandF(nRandP); }

// Caps a line at nBSize, so a band's upper end can serve directly as an exclusive loop limit.
uint32_t Lower(uint32_t line) { return line < static_cast<uint32_t>(nBSize) ? line : static_cast<uint32_t>(nBSize); }

// The resampled spectrum of lines [from, to): line k takes the old spectrum at k x ratio.
void Resample(const float* spectrum, float ratio, uint32_t from, uint32_t to, float* out)
{
    const auto n = static_cast<uint32_t>(nBSize);
    for (uint32_t k = from; k < to; ++k) {
        const float q = static_cast<float>(k) * ratio;
        // Written as a negated test so that a NaN position also gives silence.
        if (!(q < static_cast<float>(n))) {
            out[k] = 0;
            continue;
        }
        // Negative positions (a negative ratio) read as 0, which is what the unsigned limit gives.
        uint32_t j = q > 0 ? static_cast<uint32_t>(q) : 0;
        if (j > n - 2)
            j = n - 2;
        out[k] = spectrum[j] + (spectrum[j + 1] - spectrum[j]) * (q - static_cast<float>(j));
    }
}
}  // namespace

int rrand(int) { return rand_wincompatible(); }

uint32_t fqFreqToLine(int32_t hz)
{
    if (hz <= 0)
        return 0;
    return static_cast<uint32_t>(static_cast<float>(hz) / kLineHertz);
}

int fqSize(int count)
{
    // The lower limit of 2 matters to Resample, which computes n - 2 in unsigned arithmetic and
    // reads two neighbouring lines.
    nBSize = count < 256 ? (count < 2 ? 2 : count) : 256;
    return 0;
}

int fqFreqToEQBand(int32_t hz)
{
    if (hz < 0)
        return 9;
    const auto line = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(hz) / kLineHertz));
    int i = 1;
    while (i < 10 && line > aEQBlock[i])
        ++i;
    return i - 1;
}

int fqAdd(float* destination, const float* source)
{
    for (int k = 0; k < nBSize; ++k) {
        if (destination[k] == 0)
            destination[k] = source[k];
        else if (source[k] != 0)
            destination[k] += source[k];
    }
    return 0;
}

int fqScale(float* spectrum, float factor)
{
    if (factor == 1.0f)
        return 0;
    // Clearing instead of multiplying also removes NaN and infinite values, which a product with
    // zero would keep as NaN.
    if (factor == 0.0f) {
        std::memset(spectrum, 0, sizeof(float) * static_cast<size_t>(nBSize));
        return 0;
    }
    for (int k = 0; k < nBSize; ++k)
        if (spectrum[k] != 0)
            spectrum[k] *= factor;
    return 0;
}

int fqMix(float* accumulator, const float* spectrum, float gain)
{
    if (gain == 0.0f)
        return 0;
    if (gain == 1.0f) {
        for (int k = 0; k < nBSize; ++k)
            accumulator[k] += spectrum[k];
        return 0;
    }
    for (int k = 0; k < nBSize; ++k)
        accumulator[k] += spectrum[k] * gain;
    return 0;
}

int fqPitchShift(float* spectrum, float ratio)
{
    if (ratio == 1.0f)
        return 0;
    float shifted[256];
    Resample(spectrum, ratio, 0, static_cast<uint32_t>(nBSize), shifted);
    std::memcpy(spectrum, shifted, sizeof(float) * static_cast<size_t>(nBSize));
    return 0;
}

// gains needs nine entries. Bands are cut at nBSize: with 100 lines, band 7 covers 64 to 99 and
// band 8 is not reached.
int fqEqualize(float* spectrum, const float* gains)
{
    for (int b = 0; b < 9; ++b) {
        const int first = aEQBlock[b];
        if (first >= nBSize)
            break;
        const int end = aEQBlock[b + 1] < nBSize ? aEQBlock[b + 1] : nBSize;
        const float g = gains[b];
        if (g == 1.0f)
            continue;
        for (int k = first; k < end; ++k)
            spectrum[k] = g == 0.0f ? 0.0f : spectrum[k] * g;
    }
    return 0;
}

// The line is a ring of 256-float slots, one per call, and index counts floats. Each call adds an
// old slot to the spectrum and then stores the sum scaled by gain, so an echo returns repeatedly,
// weaker each time when gain is below 1. A gain or time of 0 leaves ring and index as they are.
int fqDelay(float* spectrum, float gain, uint32_t time, float* line, int size, int* index)
{
    if (spectrum == nullptr) {
        if (size < 256 || line == nullptr || index == nullptr)
            return -1;
        std::memset(line, 0, sizeof(float) * static_cast<size_t>(size));
        *index = 0;
        return 0;
    }
    if (gain == 0.0f || time == 0 || size < 256)
        return 0;
    if (*index >= size || *index < 0)
        *index = 0;
    // The time in milliseconds is capped at the ring's length. A size of 2048 is 8 slots or 92 ms
    // after truncation: a time of 50 reads 4 slots back, and 200 is cut to 92 and reads 7 back.
    // read therefore needs at most one wrap.
    const auto longest = static_cast<uint32_t>(static_cast<float>(size) * 0.00390625f * kBlockMs);
    const uint32_t t = time < longest ? time : longest;
    const auto slots = static_cast<int>(static_cast<float>(t) / kBlockMs);
    int read = *index - slots * 256;
    if (read < 0)
        read += size;
    // A line whose size is no whole number of slots would put a slot across its end.
    if (read + nBSize > size)
        read = 0;
    // The echo has to be added before the copy below, otherwise it would sound once and not feed
    // back.
    fqAdd(spectrum, line + read);
    float* slot = line + *index;
    std::memcpy(slot, spectrum, sizeof(float) * static_cast<size_t>(nBSize));
    fqScale(slot, gain);
    *index += 256;
    return 0;
}

// Draws points in the square from -1 to 1, rejects those outside the unit circle and hands out the
// two coordinates on successive calls. The values are not shaped further, so they stay within -1
// to 1. The kept coordinate is shared by all callers.
float gaussian()
{
    if (gHavePending) {
        gHavePending = false;
        return gPending;
    }
    float u, v;
    do {
        const int b = EffectRandom();
        const int c = EffectRandom();
        u = (static_cast<float>(c % 32768) / 32767.0f - 0.5f) * 2.0f;
        v = (static_cast<float>(b % 32768) / 32767.0f - 0.5f) * 2.0f;
    } while (u * u + v * v > 1.0f);
    gPending = v;
    gHavePending = true;
    return u;
}

int fqPitchShiftE(float* spectrum, fqEffect* effect)
{
    if (effect->pitchShift == 1.0f)
        return 0;
    const uint32_t lo = Lower(effect->filterLow);
    // Here an upper limit of 0 means the whole spectrum. In the tone, break, noise and limiter
    // steps it gives an empty band, and they change nothing.
    uint32_t hi = Lower(effect->filterHigh);
    if (hi == 0)
        hi = static_cast<uint32_t>(nBSize);
    if (lo >= hi)
        return 0;
    float shifted[256];
    Resample(spectrum, effect->pitchShift, lo, hi, shifted);
    // Only lines lo to hi - 1 of shifted were filled, so only these may be copied. Their source
    // positions may lie outside the band.
    std::memcpy(spectrum + lo, shifted + lo, sizeof(float) * (hi - lo));
    return 0;
}

int fqAddToneE(float* spectrum, fqEffect* effect)
{
    if (effect->toneDuration == 0 || effect->toneSteps == 0 || effect->toneLevel == 0.0f)
        return 0;
    const uint32_t lo = Lower(effect->filterLow);
    const uint32_t hi = Lower(effect->filterHigh);
    // This correction is written back to the effect, so it persists after the call.
    if (effect->toneLow > effect->toneHigh - 1)
        effect->toneLow = effect->toneHigh - 1;
    const uint32_t phase = effect->counter % (effect->toneDuration + effect->toneMute);
    if (phase >= effect->toneDuration)
        return 0;
    const auto step = static_cast<uint32_t>(static_cast<float>(phase) / static_cast<float>(effect->toneDuration) *
                                            static_cast<float>(effect->toneSteps));
    const auto line = static_cast<uint32_t>(
        static_cast<float>((effect->toneHigh - effect->toneLow) * step) / static_cast<float>(effect->toneSteps) +
        static_cast<float>(effect->toneLow));
    if (line >= lo && line < hi)
        spectrum[line] += effect->toneLevel;
    return 0;
}

// Decides afresh on each call whether to silence the band. With breakRate 8, a draw of r1 = 5 and
// counter 10 give m = 10 % 6 = 4, and r2 = 2 then cuts the block. A larger breakLength allows
// larger r2 and so makes cuts rarer; a breakRate of 1 keeps m at 0 and never cuts.
int fqAddBreakE(float* spectrum, fqEffect* effect)
{
    if (effect->breakRate == 0 || effect->breakLength == 0)
        return 0;
    const uint32_t r1 = static_cast<uint32_t>(EffectRandom()) % effect->breakRate;
    const uint32_t m = effect->counter % (r1 + 1);
    const uint32_t r2 = static_cast<uint32_t>(EffectRandom()) % effect->breakLength;
    if (m > r2) {
        const uint32_t lo = Lower(effect->filterLow);
        const uint32_t hi = Lower(effect->filterHigh);
        for (uint32_t k = lo; k < hi; ++k)
            spectrum[k] = 0;
    }
    return 0;
}

int fqAddNoiseE(float* spectrum, fqEffect* effect)
{
    if (effect->noiseLevel == 0.0f)
        return 0;
    const uint32_t hi = Lower(effect->filterHigh);
    for (uint32_t k = Lower(effect->filterLow); k < hi; ++k)
        spectrum[k] += gaussian() * effect->noiseLevel;
    return 0;
}

int fqLimitE(float* spectrum, fqEffect* effect)
{
    const float level = effect->limiterLevel;
    if (level == 1.0f)
        return 0;
    const uint32_t lo = Lower(effect->filterLow);
    const uint32_t hi = Lower(effect->filterHigh);
    // Level 0 is handled apart because the gain below divides by the level.
    if (level == 0.0f) {
        for (uint32_t k = lo; k < hi; ++k)
            spectrum[k] = 0;
        return 0;
    }
    const float c = level * 32767.0f;
    for (uint32_t k = lo; k < hi; ++k) {
        if (spectrum[k] > c)
            spectrum[k] = c;
        else if (spectrum[k] < -c)
            spectrum[k] = -c;
    }
    // Make-up gain, applied only for levels below one third. Level 0.25 clips at 8191.75 and
    // multiplies by 1.333, for a peak near 10922; lower levels reach the same peak.
    const float g = 1.0f / (3.0f * level);
    if (g > 1.0f)
        for (uint32_t k = lo; k < hi; ++k)
            if (spectrum[k] != 0)
                spectrum[k] *= g;
    return 0;
}

int fqFilterE(float* spectrum, fqEffect* effect)
{
    // Both limits at 0 switch the filter off. Without this test, hi = 0 would clear every line.
    if (effect->filterLow == 0 && effect->filterHigh == 0)
        return 0;
    const uint32_t lo = Lower(effect->filterLow);
    const uint32_t hi = Lower(effect->filterHigh);
    for (uint32_t k = 0; k < lo; ++k)
        spectrum[k] = 0;
    for (uint32_t k = hi; k < static_cast<uint32_t>(nBSize); ++k)
        spectrum[k] = 0;
    return 0;
}
