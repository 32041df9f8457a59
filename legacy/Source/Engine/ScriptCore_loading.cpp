// The legacy script runner leaves the loading screen alone: nothing happens before a data script
// runs.
#include "Source/Engine/ScriptCore_steps.h"

void sctBeforeChunk() {}
