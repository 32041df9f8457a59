// A mixed-radix complex FFT in single precision: Y[k] = sum x[n] e^(-2 pi j n k / n_total), without
// normalisation, from separate real and imaginary arrays into separate output arrays. Lengths
// factor into the radices 10, 8, 5, 4, 3 and 2 and odd primes up to 37. The codec uses lengths
// 32, 64 and 128.
//
// Each thread keeps the plans (factors and rotation tables) of the lengths it has transformed, so
// a length's first transform on a thread allocates and later ones do not.
#pragma once

// The largest prime factor a length may have.
constexpr int kFftMaxPrime = 37;

// 0, or -1 (nothing written) for a length below 1 or with a prime factor above kFftMaxPrime.
int fft(int n, const float* inReal, const float* inImag, float* outReal, float* outImag);

// The length's factors in the order the transform uses them (at most 32), or -1 as `fft` refuses.
int factorize(int n, int* factors);
