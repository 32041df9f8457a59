// What the main screen's drawing calls once per frame, installed by the subsystems above the
// command interface that draw over the world or drive its camera: the subtitles after the world
// and the interface are drawn; the cinematics' frame step after the render interpolation step and
// before the camera update, their overlays after the letterbox bars and the fade, and their debug
// drawing in the 3D and 2D passes while the cinematic debug display is on. Null: nothing. Game
// thread only.
#pragma once

namespace MainScreenHooks {

extern void (*updateSubtitles)();
extern void (*cinematicsRenderTimeUpdate)(float dt);
extern void (*cinematicsRender2D)(float time);
extern void (*cinematicsVisualize3D)();
extern void (*cinematicsVisualize2D)();

}  // namespace MainScreenHooks
