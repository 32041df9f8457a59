#include "Source/Render/FxGL/FXManager.h"

#include "Source/Engine/StandIn.h"

void FXManager::TypePrecache(const char*) { StandIn::record("FXManager::TypePrecache"); }
