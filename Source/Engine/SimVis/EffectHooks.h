// The effects' side of the simulation's hooks (Source/Engine/SimHooks/Effects.h): the effects the
// simulation starts, made through EffectCreate and the effect manager, and the environment's own
// effects by the numbers the simulation keeps. Installed with the rest of the view's hooks at the
// application's start-up (SimView::install). Game thread only.
#pragma once

// Every member of SimHooks::effects().
void installEffectHooks();
