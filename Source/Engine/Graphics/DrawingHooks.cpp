/*
 * Connects the simulation's drawing hooks to the renderer. installDrawingHooks fills the shared
 * hook table with plain functions, and the small adapters here convert arguments where the two
 * sides differ. No state is kept in this code, so installing again merely writes the same
 * functions.
 */
#include "Source/Engine/Graphics/DrawingHooks.h"

#include <string>

#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

void BackgroundTick(float dt)
{
    // The background is looked up on every tick, so a replaced one is picked up, and without one
    // the tick does nothing.
    if (Background* background = gameRenderGetBackground())
        background->updateSim(dt);
}

bool DebugDrawing(int filter) { return DebugRender::FilterTest(static_cast<uint32_t>(filter)); }

// White in the default channel, lingering two seconds (fading over the last) so that a contact of
// one step can be read.
void DebugText3D(const vector3& position, const char* text)
{
    DebugRender::Text3D record;
    record.position = position;
    record.setText(text);
    record.colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    record.lifetime = 2.0f;
    DebugRender::Draw(record, "");
}

Texture* FindTexture(const std::string& fileName, int32_t reference, int32_t load, int32_t ignoreAlias,
                     const char* space)
{
    // The hook carries its switches as integers; any non-zero value counts as true.
    return TextureRegistry::find(fileName, reference != 0, load != 0, ignoreAlias != 0, space);
}

}  // namespace

void installDrawingHooks()
{
    SimHooks::Drawing& hooks = SimHooks::drawing();
    hooks.loadBackground = [](const char* name) { gameRenderLoadBackground(name); };
    hooks.backgroundTick = &BackgroundTick;
    hooks.debugDrawing = &DebugDrawing;
    hooks.debugText3D = &DebugText3D;
    hooks.findTexture = &FindTexture;
    hooks.registerTweaks = &gameRenderDebugRegisterTweaks;
    hooks.registerScriptFunctions = &engineTrailScriptingInit;
}
