// The codec's inverse transform: N/2 spectral lines to N samples (N = 128, 256 or 512),
//   y[n] = (4 / sqrt N) sum_k X[k] cos((2 pi / N)(n + 1/2 + N/4)(k + 1/2)),
// computed through one complex FFT of length N/4 with pre- and post-rotation. The steps keep a
// fixed order, which fixes the rounding.
#pragma once

// Builds the rotation table (N/2 floats: N/4 sines, then N/4 cosines) for size N.
int Initdct(float* table, int n);
// `lines` holds N/2 values, `out` receives N; -1 when the FFT refuses the length.
int idct(const float* lines, float* out, const float* table, int n);
