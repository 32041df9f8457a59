#include "Source/Render/GL/DebugRender.h"

#include "Source/Engine/StandIn.h"

void DebugRender::Clear(const char*, float, uint32_t mask) { StandIn::record("DebugRender::Clear", mask); }
