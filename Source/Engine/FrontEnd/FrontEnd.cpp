/*
 * Each function here only reports its own name to StandIn; those returning bool pass on the answer
 * of StandIn::succeeds, so a caller's result is decided there.
 */
#include "Source/Engine/FrontEnd/FrontEnd.h"

#include "Source/Engine/StandIn.h"

bool ScriptedFE::s_active = false;

bool SpaghettiFrontEnd::StartupInGameFrontend() { return StandIn::succeeds("SpaghettiFrontEnd::StartupInGameFrontend"); }

bool SpaghettiFrontEnd::ShutdownInGameFrontend() { return StandIn::succeeds("SpaghettiFrontEnd::ShutdownInGameFrontend"); }

void SpaghettiFrontEnd::UnloadTransitionScreens() { StandIn::record("SpaghettiFrontEnd::UnloadTransitionScreens"); }

void LoadingScreenRenderer::UpdateCallback(int index, int, const wchar_t*)
{
    // Only the index is recorded, as unsigned: -1 would appear as 4294967295. The count and name
    // are ignored.
    StandIn::record("LoadingScreenRenderer::UpdateCallback", static_cast<uint32_t>(index));
}

void LoadingScreenRenderer::HideScreen() { StandIn::record("LoadingScreenRenderer::HideScreen"); }

bool MainScreen::Initialize() { return StandIn::succeeds("MainScreen::Initialize"); }

bool MainScreen::Denitialize() { return StandIn::succeeds("MainScreen::Denitialize"); }

void MainScreen::MainRegionUserEvent(int32_t event, int32_t, int32_t)
{
    // The event code is recorded; the other two arguments are dropped.
    StandIn::record("MainScreen::MainRegionUserEvent", static_cast<uint32_t>(event));
}
