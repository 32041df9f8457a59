#include "Source/Engine/imageLowTex.h"

namespace {

// Read by the image loading when it comes; only the choice is kept for now.
bool sLowTex = false;

}  // namespace

// stand-in: qv_engine_app_prevel
void imageEnableLowTex() { sLowTex = true; }

bool imageLowTexEnabled() { return sLowTex; }
