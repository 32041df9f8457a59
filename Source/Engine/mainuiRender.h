// The in-game interface's drawing: tuning values that other parts read, and the lens flares over
// the scene.
#pragma once

// Health fractions above which a bar shows the healthy (green) colour, and above which it shows
// the hurt (yellow) colour rather than the dying (red) one.
extern float muiHurtHealthValue;
extern float muiDyingHealthValue;

// Draws the lens flares of one pass (at infinity or in the world) for each output view, in the
// output's flare projection (centred on 0.5, 0.5, as wide as the output's aspect), when the flare
// power (option "CFG_LensFlare_Power", default 1, read once, never below 0) is above 0. The in-game
// frame calls it with false after the 3D scene and with true after "PHASE_SceneENTPreLens".
void gameRenderLensFlare(bool infinite);
