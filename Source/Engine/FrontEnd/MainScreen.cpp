#include "Source/Engine/FrontEnd/MainScreen.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/region.h"

namespace {

region* gMainRegion = nullptr;

// The main game region draws the game's main screen, then ends the detail balance's frame.
void mainRegDraw(region*)
{
    MainUI::i()->drawMainScreen();
    AutoLOD::EndFrame();
}

// The key bindings' command events the main region turns into interface commands: the sensors
// view's key (event eSensorsManager) toggles the view (interface command 22). The rest of the
// translation comes with the in-game interface.
constexpr int32_t kSensorsManagerEvent = 31;
constexpr unsigned kSensorsManagerToggleCommand = 22;

uint32_t mainRegProcess(region*, void*, void*, int32_t status, int32_t id, int32_t)
{
    if (status == static_cast<int32_t>(RegionEvent::KeyPressed) && id == kSensorsManagerEvent)
        MainUI::i()->uiCommand(kSensorsManagerToggleCommand, 0, 0, 0);
    return 0;
}

}  // namespace

// The main screen's own set-up (its interface screen, commands and key bindings) comes with the
// front end's issue; the main game region, which draws the world, is made here.
// stand-in: qv_frontend
bool MainScreen::Initialize()
{
    if (!StandIn::succeeds("MainScreen::Initialize"))
        return false;
    if (gMainRegion == nullptr) {
        gMainRegion = regChildAlloc(nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x1FFFFFFF, "MainRegion", false);
        regDrawFunctionSet(gMainRegion, mainRegDraw);
        regFunctionSet(gMainRegion, mainRegProcess);
    }
    if (AppObj* app = AppObj::Instance())
        app->GetKeyBindingList().executeBindings(gMainRegion);
    return true;
}

// stand-in: qv_frontend
bool MainScreen::Denitialize()
{
    if (gMainRegion != nullptr) {
        regRegionDelete(gMainRegion);
        gMainRegion = nullptr;
    }
    return StandIn::succeeds("MainScreen::Denitialize");
}

void MainScreen::MainRegionUserEvent(int32_t event, int32_t, int32_t)
{
    StandIn::record("MainScreen::MainRegionUserEvent", static_cast<uint32_t>(event));
}
