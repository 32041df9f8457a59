// The one door to the C library's transcendental functions.
//
// Everything the simulation computes with sines, cosines, arc functions or powers goes through
// these, so that one place decides (and can later pin) the bits every peer gets. They are out of
// line on purpose: a call the compiler can see through may be folded at compile time with a
// different rounding than the library gives at run time, and -O0 and -O2 builds would disagree.
#pragma once

float fmSin(float a);
float fmCos(float a);
float fmTan(float a);
float fmASin(float x);
float fmACos(float x);
float fmATan(float x);
float fmATan2(float y, float x);
float fmPow(float base, float exponent);
// Natural logarithm.
float fmLog(float x);

// Arc cosine of x clamped to [-1, 1], in radians.
float safeACos(float x);
