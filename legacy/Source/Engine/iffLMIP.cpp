#include "Source/Engine/iffLMIP.h"

// The chunk handler that reads it comes with the legacy render objects.
// stand-in: qv_engine_app_prevel
bool gQuickLoad_SkipIffHandleLMIP = false;
