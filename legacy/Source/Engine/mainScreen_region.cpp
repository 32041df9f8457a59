// The main game region's input: its mouse events to the interface's facade and its bound keys'
// game events to the interface's commands (mainScreen_region.h).
#include "Source/Engine/mainScreen_region.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUI_region.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/region.h"

namespace {

// The game events that run an interface command, and the command (MainUI::uiCommand's ids).
struct EventCommand {
    int32_t event;
    int32_t command;
};

constexpr EventCommand kEventCommands[] = {
    {27, 1},  {28, 3},  {30, 2},  {13, 4},  {16, 5},  {17, 6},  {9, 8},   {2, 9},   {31, 22}, {11, 15},
    {15, 14}, {35, 16}, {10, 17}, {14, 24}, {4, 25},  {54, 33}, {55, 34}, {68, 35}, {46, 26}, {48, 27},
    {49, 28}, {50, 29}, {51, 30}, {52, 31}, {53, 32}, {29, 21}, {26, 20}, {24, 18}, {25, 19}, {1, 0},
    {22, 10}, {23, 11}, {69, 36}, {70, 37}, {71, 39}, {73, 41},
};

}  // namespace

uint32_t mainRegProcess(region*, int32_t, uint32_t event, int32_t a, uint32_t b)
{
    if (event == RegionEvent::KeyPressed || event == RegionEvent::KeyReleased || event == RegionEvent::KeyRepeated) {
        MainScreen::MainRegionUserEvent(a, static_cast<int32_t>(b), 0);
        return 0;
    }
    mainRegionButton(*MainUI::i(), event);
    return 0;
}

int32_t MainScreen::CommandOfEvent(int32_t event)
{
    for (const EventCommand& row : kEventCommands)
        if (row.event == event)
            return row.command;
    return -1;
}

// stand-in: qv_frontend_prevel
void MainScreen::MainRegionUserEvent(int32_t event, int32_t first, int32_t second)
{
    const int32_t command = CommandOfEvent(event);
    if (command >= 0) {
        MainUI::i()->uiCommand(static_cast<unsigned>(command), first, second);
        return;
    }
    // The hot keys' handlers (menus, pause, chat, the overlay) come with the in-game screens.
    if (!MainUI::i()->areAllCommandsDisabled())
        StandIn::record("MainScreen::MainRegionUserEvent", static_cast<uint32_t>(event));
}
