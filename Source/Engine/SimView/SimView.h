// The view's side of the simulation's hooks (Source/Engine/SimHooks.h): what the screen, the
// sound, the interface and the camera do when the simulation tells them something. The game
// renderer's start-up installs every group for the program's life; tests that watch the view
// install them for their own (tests/Support/Sim: SimKit::WithView). Game thread only.
#pragma once

namespace SimView {

// Each group of the view's hooks; install() installs them all.
void installVisuals();
// The battle scars a weapon hit leaves (SimViewScars.cpp).
void installScars();
void installEffects();
void installDrawing();
void installInterface();
void installSound();
void installCamera();
void install();
// Every view hook back to its neutral form.
void uninstall();

}  // namespace SimView
