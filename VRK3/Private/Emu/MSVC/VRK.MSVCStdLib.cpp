#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

#include <cstdint>

namespace {

thread_local uint32_t stWinRandSeed = 1;

}  // namespace

void srand_wincompatible(unsigned seed) { stWinRandSeed = seed; }

int rand_wincompatible()
{
    stWinRandSeed = stWinRandSeed * 214013u + 2531011u;
    return static_cast<int>((stWinRandSeed >> 16) & 0x7FFF);
}
