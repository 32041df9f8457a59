// Run-time functions of the MSVC library that the engine relies on, with their Windows results.
#pragma once

// The MSVC random generator, number for number. The seed is per thread and starts at 1.
void srand_wincompatible(unsigned seed);
int rand_wincompatible();
