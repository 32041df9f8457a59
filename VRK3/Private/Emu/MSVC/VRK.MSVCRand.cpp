// The MSVC random generator on its own, so that users such as the Lua library do not pull in the
// rest of the run-time extras. One definition, one per-thread seed for the whole program.
#include <cstdint>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace {

thread_local uint32_t stWinRandSeed = 1;

}  // namespace

void srand_wincompatible(unsigned seed) { stWinRandSeed = seed; }

int rand_wincompatible()
{
    stWinRandSeed = stWinRandSeed * 214013u + 2531011u;
    return static_cast<int>((stWinRandSeed >> 16) & 0x7FFF);
}
