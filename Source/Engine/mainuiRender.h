// The in-game interface's drawing: the main screen's frame, tuning values that other parts read,
// and the lens flares over the scene.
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

// The screenshot camera mode (the option "screenshotcam"): set once, never cleared.
void muiEnableScreenshotCameraMode();
bool muiScreenshotCameraMode();

// The scene's "PHASE_SceneBackSensors" step: in the sensors view the blobs' spheres, queued as
// interface meshes, then the debug drawing's channel set 272 (meshes, then their clearing), so the
// spheres are drawn here, behind the ships that the world draws next.
void muiDrawSensorsBackground();

// The main screen's frame, least form: the render interpolation moved on by the frame time; while
// a game runs (camera command and viewer) the world's camera and render lists (PreCamera,
// PostCamera), then the phases of the scene ("PHASE_SceneIn" with the targets cleared and "depthInfo" published,
// 3DSetup, "PHASE_SceneBackSensors" with the debug drawing's channel set 272, "PHASE_SceneENTPre",
// the world (gameRender3D), the lens flares in the world, "PHASE_SceneENTPreLens" (the filters),
// the flares at infinity, "PHASE_SceneENTPost", the debug drawing, "PHASE_SceneOut") and of the
// interface layer ("PHASE_UIPre", "PHASE_UIIn", "PHASE_UIOut"); the camera's cut flag is cleared.
// The interface's own 3D overlays and 2D layer come with its issue.
void muiDrawMainScreen();
