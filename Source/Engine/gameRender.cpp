#include "Source/Engine/gameRender.h"

#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxMatrix.h"

namespace {
Background* gBackground = nullptr;
}

void Background::updateSim(float) { StandIn::record("Background::updateSim"); }

void Background::setupFilters()
{
    // The first frame has no previous one: it moves nowhere.
    static bool kept = false;
    static matrix4 lastView, lastProjection;
    const CameraInfo& camera = Camera::m_primaryCam;
    if (!kept) {
        lastView = camera.view;
        lastProjection = camera.projection;
        kept = true;
    }
    const matrixType previous = GFX_matrixSetType(MATRIX_Spare8);
    GFX_matrixSet(camera.view);
    GFX_matrixSetType(MATRIX_Spare9);
    GFX_matrixSet(camera.projection);
    GFX_matrixSetType(MATRIX_LastCamera);
    GFX_matrixSet(lastView);
    GFX_matrixSetType(MATRIX_LastCameraProj);
    GFX_matrixSet(lastProjection);
    GFX_matrixSetType(previous);
    lastView = camera.view;
    lastProjection = camera.projection;
}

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
