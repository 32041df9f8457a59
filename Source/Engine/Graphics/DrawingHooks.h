// The game renderer's side of the simulation's hooks (Source/Engine/SimHooks/Drawing.h): the
// level's background and its tick, debug drawing, the data loader's texture look-ups and the
// renderer's tuning values and script functions. Installed with the rest of the view's hooks at
// the application's start-up (SimView::install). Game thread only.
#pragma once

// Every member of SimHooks::drawing().
void installDrawingHooks();
