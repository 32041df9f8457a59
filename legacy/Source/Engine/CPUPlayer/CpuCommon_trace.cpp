// The legacy program has no AI trace and no AI log: the computer player's trace lines go nowhere.
#include "Source/Engine/CPUPlayer/CpuCommon.h"

void CpuCommon::aiprintf(const char*, ...) {}
