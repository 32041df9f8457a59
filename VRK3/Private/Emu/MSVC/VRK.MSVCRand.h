// The MSVC random generator, number for number. The seed is per thread and starts at 1.
// A header of its own so that its users (the Lua library) need nothing else of the porting layer.
#pragma once

void srand_wincompatible(unsigned seed);
int rand_wincompatible();
