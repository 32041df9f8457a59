// The effects' random generator: the draws that rings, beams and sprays vary by. Display only: no
// simulation value may ever come from it.
#pragma once

// U: one draw as a fraction from 0 to 1 inclusive (a draw of 0 to 32767 over 32767).
float FXRandomUnit();
// Puts the generator in a known state (tests, tools).
void FXRandomSeed(unsigned seed);
