// The codec's synthesis and output: both frames of a block through the inverse transform, the sine
// window and overlap-add with the previous block, in one of three sizes; then conversion of the
// float samples to interleaved 16-bit frames.
//
// The windows and transform tables are shared and read-only once built; the first call of
// fqDecBlock with frame class 0 builds them (thread-safe), and later ones only clear the overlap.
#pragma once

#include <cstdint>

// Windows of N = 128, 256, 512 (w[n] = sin(n pi / N)) and transform tables of the same sizes.
extern float aWHBlock[128];
extern float aWBlock[256];
extern float aWDBlock[512];
extern float aCHBlock[64];
extern float aCBlock[128];
extern float aCDBlock[256];

// Frame class 0: zero `overlap` (512 floats) and build the tables. Frame classes 1, 2, 4 with the
// output class (1, 2, 4) choose the transform size and how often each sample is written (see the
// table in fqcodec.cpp). Returns -1 only when a table cannot be built.
int fqDecBlock(const float* a, const float* b, float* out, float* overlap, int frameClass, int outputClass);
// Both frames through the size-N transform, overlap-added with `overlap`; writes N samples.
int fqDecOver(const float* a, const float* b, float* out, float* overlap, const float* table, const float* window,
              int n);
// Interleaved 16-bit frames from `left` and `right` (left in both words below two channels), into
// up to two regions (a ring's wrap; a null or empty region is skipped), each taking floor(words/2)
// frames. Rounds to nearest, ties to even, and saturates. -1 when more than 512 frames are asked.
int fqWriteTBlock(const float* left, const float* right, int channels, int16_t* first, int firstWords,
                  int16_t* second, int secondWords);
