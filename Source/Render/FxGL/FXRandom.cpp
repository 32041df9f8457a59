// The effects draw from the run-time's generator on the thread they run on: in this edition the
// effect worker, whose draws nothing of the simulation reads.
#include "Source/Render/FxGL/FXRandom.h"

#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

float FXRandomUnit() { return static_cast<float>(rand_wincompatible() / 32767.0); }

void FXRandomSeed(unsigned seed) { srand_wincompatible(seed); }
