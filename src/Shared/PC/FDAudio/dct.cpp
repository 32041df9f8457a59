/*
 * Fills a sine and cosine table and uses it twice per transform, to rotate the spectral lines
 * before a quarter-length FFT and to rotate its result afterwards. Initdct must therefore have run
 * for the same n before idct is called. The FFT yields only the even samples; symmetry supplies
 * the odd ones.
 */
#include "src/Shared/PC/FDAudio/dct.h"

#include <cmath>

#include "src/Shared/PC/FDAudio/mixfft.h"

int Initdct(float* table, int n)
{
    if (n < 8 || n > 512 || n % 4 != 0)
        return -1;
    const int quarter = n / 4;
    const float inverse = 1.0f / static_cast<float>(n);
    for (int i = 0; i < quarter; ++i) {
        const float theta = (static_cast<float>(i) + 0.125f) * 6.2831855f * inverse;
        table[i] = static_cast<float>(std::sin(static_cast<double>(theta)));
        table[quarter + i] = static_cast<float>(std::cos(static_cast<double>(theta)));
    }
    return 0;
}

int idct(const float* lines, float* out, const float* table, int n)
{
    constexpr int kMaxQuarter = 128;
    const int quarter = n / 4;
    if (quarter < 1 || quarter > kMaxQuarter)
        return -1;
    const int half = n / 2;
    float zr[kMaxQuarter], zi[kMaxQuarter], fr[kMaxQuarter], fi[kMaxQuarter];
    const float* sine = table;
    const float* cosine = table + quarter;
    for (int i = 0; i < quarter; ++i) {
        const float xr = 0.5f * lines[2 * i];
        const float xi = 0.5f * lines[half - 1 - 2 * i];
        zr[i] = xr * cosine[i] + xi * sine[i];
        zi[i] = xi * cosine[i] - xr * sine[i];
    }
    if (fft(quarter, zr, zi, fr, fi) != 0)
        return -1;
    const float gain = 8.0f / static_cast<float>(std::sqrt(static_cast<double>(n)));
    float t[512];
    for (int i = 0; i < quarter; ++i) {
        t[2 * i] = (fr[i] * cosine[i] + fi[i] * sine[i]) * gain;
        t[half + 2 * i] = (fi[i] * cosine[i] - fr[i] * sine[i]) * gain;
    }
    // n is even, so an odd k mirrors an even index already filled above: with n = 128, t[1] =
    // -t[126].
    for (int k = 1; k < n; k += 2)
        t[k] = -t[n - 1 - k];
    const int rotation = n / 4;
    for (int i = 0; i < 3 * rotation; ++i)
        out[i] = t[i + rotation];
    // The first quarter of t comes last with its sign turned: with n = 128, out[0] = t[32],
    // out[95] = t[127] and out[96] = -t[0].
    for (int i = 3 * rotation; i < n; ++i)
        out[i] = -t[i - 3 * rotation];
    return 0;
}
