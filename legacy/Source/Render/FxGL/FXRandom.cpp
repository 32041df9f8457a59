// The effects run on the game thread in this edition, whose run-time generator the scripts'
// random function reads inside the tick: an effect drawing from it would change the game. They
// draw from a generator of their own instead, of the same algorithm and range (the MSVC linear
// congruential step, 15 bits), started as that one is.
#include "Source/Render/FxGL/FXRandom.h"

#include <cstdint>

namespace {

uint32_t gEffectSeed = 1;

}  // namespace

float FXRandomUnit()
{
    gEffectSeed = gEffectSeed * 214013u + 2531011u;
    const int draw = static_cast<int>((gEffectSeed >> 16) & 0x7FFF);
    return static_cast<float>(draw / 32767.0);
}

void FXRandomSeed(unsigned seed) { gEffectSeed = seed; }
