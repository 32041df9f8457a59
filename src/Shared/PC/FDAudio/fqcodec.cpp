/*
 * Turns pairs of spectra into float samples and those into 16-bit stereo words. fqDecBlock picks a
 * transform size from the two classes, fqDecOver transforms and cross-fades, and fqWriteTBlock
 * rounds the result into the output buffer. The overlap buffer carries state from one block to the
 * next, so a stream needs its own buffer, cleared with frame class 0 first, and its blocks must be
 * decoded in order.
 */
#include "src/Shared/PC/FDAudio/fqcodec.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "src/Shared/PC/FDAudio/dct.h"

float aWHBlock[128];
float aWBlock[256];
float aWDBlock[512];
float aCHBlock[64];
float aCBlock[128];
float aCDBlock[256];

namespace {

void FqWindow(float* window, int n, float step)
{
    for (int i = 0; i < n; ++i)
        window[i] = static_cast<float>(std::sin(static_cast<double>(static_cast<float>(i) * step)));
}

// The result is static because the tables are built once: later calls skip the lambda and return
// the outcome of that first build. call_once also makes concurrent callers wait until the tables
// are complete.
int FqBuildTables()
{
    static std::once_flag once;
    static int result = 0;
    std::call_once(once, [] {
        // Each step is pi / n, so a window rises from 0 to 1 at n / 2 and falls again.
        FqWindow(aWHBlock, 128, 0.024543693f);
        FqWindow(aWBlock, 256, 0.012271847f);
        FqWindow(aWDBlock, 512, 0.0061359233f);
        if (Initdct(aCHBlock, 128) != 0 || Initdct(aCBlock, 256) != 0 || Initdct(aCDBlock, 512) != 0)
            result = -1;
    });
    return result;
}

// 1.5 x 2^52: adding it leaves the value rounded to an integer (ties to even) in the low bits.
int32_t FqRound(float value)
{
    // Far outside the 16-bit range the low word would wrap, and NaN has no value: both saturate
    // (NaN to silence) before the rounding.
    if (!(value > -65536.0f))
        value = value != value ? 0.0f : -65536.0f;
    else if (value > 65536.0f)
        value = 65536.0f;
    // At this size a double has a spacing of exactly 1, so the addition itself rounds: 2.5 becomes
    // 2 and 3.5 becomes 4. The extra half of 2^52 keeps negative values from borrowing out of the
    // leading bit, so the low 32 bits read as two's complement.
    const double shifted = static_cast<double>(value) + 6755399441055744.0;
    int64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    int32_t v = static_cast<int32_t>(static_cast<uint32_t>(bits & 0xFFFFFFFF));
    return v > 32767 ? 32767 : (v < -32768 ? -32768 : v);
}

}  // namespace

// After a call, the first half of overlap holds finished samples (the end of a faded into the
// start of b) and the second half holds the unwindowed end of b. The next call outputs the
// finished half and fades the other into its own a, so output lags the input by n / 2 samples.
int fqDecOver(const float* a, const float* b, float* out, float* overlap, const float* table, const float* window,
              int n)
{
    const int half = n / 2;
    float t[512];
    // This copy must come before the transform of b, which overwrites overlap. It moves 512 floats
    // whatever n is, so out and overlap both need that much room.
    std::memcpy(out, overlap, sizeof(float) * 512);
    if (idct(a, t, table, n) != 0 || idct(b, overlap, table, n) != 0)
        return -1;
    for (int i = 0; i < half; ++i) {
        out[half + i] = out[half + i] * window[half + i] + t[i] * window[i];
        overlap[i] = t[half + i] * window[half + i] + overlap[i] * window[i];
    }
    return 0;
}

// Output class:   frame class 1           frame class 2           frame class 4
//   4             N 128, 128 samples      N 128, 128 samples      N 128, 128 samples
//   2             N 256, 256 samples      N 256, 256 samples      N 128 twice, 256 samples
//   other         N 512, 512 samples      N 256 twice, 512        N 128 four times, 512
int fqDecBlock(const float* a, const float* b, float* out, float* overlap, int frameClass, int outputClass)
{
    if (frameClass == 0) {
        std::memset(overlap, 0, sizeof(float) * 512);
        return FqBuildTables();
    }
    if (FqBuildTables() != 0)
        return -1;
    const int samples = outputClass == 4 ? 128 : (outputClass == 2 ? 256 : 512);
    int n = frameClass == 4 ? 128 : (frameClass == 2 ? 256 : 512);
    // A transform never exceeds the output size. Frame class 1 with output class 4 runs at N = 128
    // and reads only the first 64 lines, so the higher ones are dropped.
    if (n > samples)
        n = samples;
    const float* table = n == 512 ? aCDBlock : (n == 256 ? aCBlock : aCHBlock);
    const float* window = n == 512 ? aWDBlock : (n == 256 ? aWBlock : aWHBlock);
    if (n == samples)
        return fqDecOver(a, b, out, overlap, table, window, n);
    float block[512];
    if (fqDecOver(a, b, block, overlap, table, window, n) != 0)
        return -1;
    // Each sample is held, not interpolated: frame class 4 with output class 1 gives repeat = 4,
    // and block[1] fills out[4] to out[7].
    const int repeat = samples / n;
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < repeat; ++r)
            out[i * repeat + r] = block[i];
    return 0;
}

int fqWriteTBlock(const float* left, const float* right, int channels, int16_t* first, int firstWords,
                  int16_t* second, int secondWords)
{
    int frame = 0;
    int16_t* regions[2] = {first, second};
    const int words[2] = {firstWords, secondWords};
    for (int r = 0; r < 2; ++r) {
        int16_t* out = regions[r];
        if (out == nullptr || words[r] <= 0)
            continue;
        // frame runs on across both regions while inRegion restarts, so the second region
        // continues where the first stopped. A region of 5 words takes 2 frames and its last word
        // stays untouched.
        for (int inRegion = 0; 2 * inRegion < words[r] - 1; ++inRegion, ++frame) {
            // By the time this fails, the first 512 frames have already been written.
            if (frame >= 512)
                return -1;
            const int32_t l = FqRound(left[frame]);
            // Below two channels right is not read, so it may be null.
            const int32_t rv = channels < 2 ? l : FqRound(right[frame]);
            out[2 * inRegion] = static_cast<int16_t>(l);
            out[2 * inRegion + 1] = static_cast<int16_t>(rv);
        }
    }
    return 0;
}
