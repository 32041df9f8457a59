// The view's side of the simulation's hooks (Source/Engine/SimHooks): what the screen, the sound,
// the interface and the camera do when the simulation tells them something. The application's
// start-up installs every group for the program's life; tests that watch the view install them for
// their own (tests/Support/Sim: SimKit::WithView). Each group's installer is the part of the view
// that answers it; the objects' presentation answers the visuals. Game thread only.
#pragma once

namespace SimView {

// The visuals' members (SimViewVisuals.cpp) and the battle scars' (SimViewScars.cpp).
void installVisuals();
void installScars();
// Every group of the view's hooks: the visuals, then the effects (installEffectHooks), the game
// renderer's (installDrawingHooks), the interface's (installInterfaceHooks), the sound's
// (installSoundHooks) and the camera's (installCameraHooks).
void install();
// Every member install() installed back to its neutral form (the interface's icons and squadron
// overlay stay with their own installers).
void uninstall();

}  // namespace SimView
