#include "Source/Engine/FrontEnd/MainScreen.h"

#include "Source/Engine/StandIn.h"

bool MainScreen::Initialize() { return StandIn::succeeds("MainScreen::Initialize"); }

bool MainScreen::Denitialize() { return StandIn::succeeds("MainScreen::Denitialize"); }

void MainScreen::MainRegionUserEvent(int32_t event, int32_t, int32_t)
{
    StandIn::record("MainScreen::MainRegionUserEvent", static_cast<uint32_t>(event));
}
