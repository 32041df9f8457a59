#include "Source/Engine/iffLMIP.h"

// Read by the model files' LMIP reader (ParentMesh), set by the command line.
bool gQuickLoad_SkipIffHandleLMIP = false;
