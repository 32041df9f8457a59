// Tuning values of the in-game interface's drawing that other parts read.
#pragma once

// Health fractions above which a bar shows the healthy (green) colour, and above which it shows
// the hurt (yellow) colour rather than the dying (red) one.
extern float muiHurtHealthValue;
extern float muiDyingHealthValue;
