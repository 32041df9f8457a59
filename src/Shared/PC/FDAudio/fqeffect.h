// Processing of spectra (256 lines, line k = k x 86.1328125 Hz) before they are mixed: pitch
// shifting by resampling the spectrum, nine octave-band equalising, a feedback delay, scaling and
// mixing, and the per-sound effect chain (band-limited pitch shift, stepped tone, breaks, noise,
// limiter, band filter). Every operation touches only the first n lines (fqSize).
//
// The line count, the random source and the noise's pending value are process-wide; the codec
// device sets them once and then uses them from its mixer thread only.
#pragma once

#include <cstdint>


// Equaliser band edges: band b covers lines edge[b] to edge[b+1] - 1.
extern const uint16_t aEQBlock[10];
// The processed line count.
extern int nBSize;
// The random source (argument nRandP) and its default, the run-time library's generator.
extern int (*pRandF)(int);
extern int nRandP;
int rrand(int);

// One device channel's effect settings, converted from a sound's effect set.
struct fqEffect {
    uint32_t counter = 0;
    uint32_t filterLow = 0, filterHigh = 0;
    uint32_t toneLow = 0, toneHigh = 0;
    uint32_t toneDuration = 0, toneMute = 0, toneSteps = 0;
    uint32_t breakRate = 0, breakLength = 0;
    uint32_t noiseRate = 0, noiseLength = 0;
    float scaleLevel = 1, noiseLevel = 0, toneLevel = 0, limiterLevel = 1, pitchShift = 1;
};

// The line of a frequency: truncation of hz / 86.1328125 (negative frequencies give line 0).
uint32_t fqFreqToLine(int32_t hz);

int fqSize(int count);
int fqFreqToEQBand(int32_t hz);
int fqAdd(float* destination, const float* source);
int fqScale(float* spectrum, float factor);
int fqMix(float* accumulator, const float* spectrum, float gain);
int fqPitchShift(float* spectrum, float ratio);
int fqEqualize(float* spectrum, const float* gains);
// Without a spectrum: clears the line (at least 256 floats, else -1) and the index.
int fqDelay(float* spectrum, float gain, uint32_t time, float* line, int size, int* index);
float gaussian();
int fqPitchShiftE(float* spectrum, fqEffect* effect);
int fqAddToneE(float* spectrum, fqEffect* effect);
int fqAddBreakE(float* spectrum, fqEffect* effect);
int fqAddNoiseE(float* spectrum, fqEffect* effect);
int fqLimitE(float* spectrum, fqEffect* effect);
int fqFilterE(float* spectrum, fqEffect* effect);
