// The legacy renderer's own options, read before the engine's.
#include "Source/Engine/rendererOptions.h"

// stand-in: qv_engine_app_prevel
void gameRendererCommandLineSetup() {}
