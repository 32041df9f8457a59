#include "Source/Engine/FrontEnd/MainScreen.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/region.h"

namespace {

region* gMainRegion = nullptr;

// The main game region draws the game's main screen, then ends the detail balance's frame.
void mainRegDraw(region*)
{
    MainUI::i()->drawMainScreen();
    AutoLOD::EndFrame();
}

// The key bindings' game events that are interface commands (event, command). A later row for
// the same event would replace an earlier one.
const struct {
    int32_t event;
    unsigned command;
} kEventCommands[] = {
    {1, 0},   {2, 9},   {4, 25},  {9, 8},   {10, 17}, {11, 15}, {13, 4},  {14, 24}, {15, 14}, {16, 5},
    {17, 6},  {22, 10}, {23, 11}, {24, 18}, {25, 19}, {26, 20}, {27, 1},  {28, 3},  {29, 21}, {30, 2},
    {31, 22}, {35, 16}, {46, 26}, {48, 27}, {49, 28}, {50, 29}, {51, 30}, {52, 31}, {53, 32}, {54, 33},
    {55, 34}, {68, 35}, {69, 36}, {70, 37}, {71, 39}, {73, 41}, {76, 42}, {80, 46}, {81, 44}, {82, 7},
    {86, 47},
};
// The zoom key's command: the camera takes the zoom from the key itself, so the event does nothing.
constexpr unsigned kZoomCommand = 21;
constexpr int32_t kHUDEvent = 36;
constexpr int32_t kChatEvent = 43;
constexpr int32_t kRenderToggleEvent = 66;
constexpr int32_t kFiltersToggleEvent = 72;
constexpr int32_t kLaunchManagerEvent = 20;
constexpr int32_t kBuildManagerEvent = 19;
constexpr int32_t kResearchManagerEvent = 12;
constexpr int32_t kGameEventCount = 87;

// Event -> interface command (none: -1), filled by Initialize.
int32_t gEventCommands[kGameEventCount];
bool gEventCommandsFilled = false;
// The game events' switches: an event switched off does nothing.
bool gEventEnabled[kGameEventCount];

void FillEventCommands()
{
    for (int32_t& command : gEventCommands)
        command = -1;
    for (const auto& row : kEventCommands)
        gEventCommands[row.event] = static_cast<int32_t>(row.command);
    for (bool& on : gEventEnabled)
        on = true;
    gEventCommandsFilled = true;
}

// The mouse's wheel, presses, holds and releases go to the in-game interface; key-binding events
// reach the region as key messages with the game event and the binding's value, and go on to the
// main screen's user event.
// stand-in: qv_frontend
uint32_t mainRegProcess(region*, void*, void*, int32_t status, int32_t id, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(status);
    if (bits == RegionEvent::KeyPressed || bits == RegionEvent::KeyReleased || bits == RegionEvent::KeyRepeated) {
        MainScreen::MainRegionUserEvent(id, value, 0);
        return 0;
    }
    MainUI* ui = MainUI::i();
    switch (bits) {
    case RegionEvent::WheelUp:
        ui->zoomCommand(true);
        break;
    case RegionEvent::WheelDown:
        ui->zoomCommand(false);
        break;
    case RegionEvent::PressLeft:
        ui->pressLeft();
        break;
    case RegionEvent::HoldLeft:
        ui->holdLeft();
        break;
    case RegionEvent::ReleaseLeft:
        ui->releaseLeft();
        break;
    case RegionEvent::PressRight:
        ui->pressRight();
        break;
    case RegionEvent::HoldRight:
        ui->holdRight();
        break;
    case RegionEvent::ReleaseRight:
        ui->releaseRight();
        break;
    case RegionEvent::PressCentre:
        ui->pressMiddle();
        break;
    case RegionEvent::DoublePressLeft:
        ui->doublePressLeft();
        break;
    case RegionEvent::DoubleReleaseLeft:
        ui->doubleReleaseLeft();
        break;
    default:
        break;
    }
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
    MainUI::i()->attachCurrentPlayer(universe != nullptr ? universe->getCurrentPlayer() : nullptr);
    FillEventCommands();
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

// The handlers of the events that are not interface commands come with the in-game screen; the
// taskbar's phase key, the chat key, the sensors legend's key, the launch menu's key and the render
// toggle are here, the others are reported.
// stand-in: qv_frontend
void MainScreen::MainRegionUserEvent(int32_t event, int32_t first, int32_t second)
{
    if (!gEventCommandsFilled)
        FillEventCommands();
    if (event < 0 || event >= kGameEventCount || !gEventEnabled[event])
        return;
    if (gEventCommands[event] >= 0) {
        if (static_cast<unsigned>(gEventCommands[event]) != kZoomCommand)
            MainUI::i()->uiCommand(static_cast<unsigned>(gEventCommands[event]), first, second, 0);
        return;
    }
    if (MainUI::isCreated() && MainUI::i()->areAllCommandsDisabled())
        return;
    switch (event) {
    case kHUDEvent:
        UI::NewTaskbar::Toggle();
        return;
    case kChatEvent:
        UI::ChatScreen::Toggle();
        return;
    case kRenderToggleEvent:
        msRenderToggle(first);
        return;
    case kFiltersToggleEvent:
        UI::SMFiltersMenu::Toggle();
        return;
    case kLaunchManagerEvent:
        // The key (1) or the taskbar (2) opens and closes the menu; other values step to the next ship.
        if (first == 1 || first == 2)
            UI::NewLaunchMenu::Toggle();
        else
            UI::NewLaunchMenu::ToggleNextShip();
        return;
    case kResearchManagerEvent:
        UI::NewResearchMenu::Toggle();
        return;
    case kBuildManagerEvent:
        if (first == 1 || first == 2)
            UI::FinalBuildMenu::Toggle();
        else
            UI::FinalBuildMenu::ToggleNextShip();
        return;
    default:
        break;
    }
    StandIn::record("MainScreen::MainRegionUserEvent", static_cast<uint32_t>(event));
}

bool MainScreen::EnableGameEvent(int32_t event, bool enable)
{
    if (!gEventCommandsFilled)
        FillEventCommands();
    if (event < 0 || event >= kGameEventCount)
        return false;
    const bool previous = gEventEnabled[event];
    gEventEnabled[event] = enable;
    return previous;
}

void MainScreen::EnableAllGameEvents(bool enable)
{
    if (!gEventCommandsFilled)
        FillEventCommands();
    for (bool& on : gEventEnabled)
        on = enable;
}

region* MainScreen::MainRegion() { return gMainRegion; }
