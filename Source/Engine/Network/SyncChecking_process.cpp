// The sync checker's word of a frame: the level function's, its argument true.
#include "Source/Engine/Network/SyncChecking.h"

uint32_t SyncChecking::process() { return m_levelFunction != nullptr ? m_levelFunction(true) : 0; }
