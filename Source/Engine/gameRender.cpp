#include "Source/Engine/gameRender.h"

#include "Source/Engine/StandIn.h"

namespace {
Background* gBackground = nullptr;
}

void Background::updateSim(float) { StandIn::record("Background::updateSim"); }

Background* gameRenderGetBackground() { return gBackground; }

void gameRenderSetBackground(Background* background) { gBackground = background; }

void gameRenderDebugRegisterTweaks() { StandIn::record("gameRenderDebugRegisterTweaks"); }
