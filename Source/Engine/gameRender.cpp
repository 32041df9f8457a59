#include "Source/Engine/gameRender.h"

#include <string>

#include "Source/Engine/StandIn.h"

namespace {
Background* gBackground = nullptr;
}

void Background::updateSim(float) { StandIn::record("Background::updateSim"); }

Background* gameRenderGetBackground() { return gBackground; }

void gameRenderSetBackground(Background* background) { gBackground = background; }

// stand-in: qv_gamerender
void gameRenderDebugRegisterTweaks() { StandIn::record("gameRenderDebugRegisterTweaks"); }

namespace {
std::string gLoadedBackground;
}

// stand-in: qv_gamerender
void gameRenderLoadBackground(const char* name)
{
    gLoadedBackground = name != nullptr ? name : "";
    StandIn::record("gameRenderLoadBackground");
}

const char* gameRenderLoadedBackground() { return gLoadedBackground.c_str(); }
