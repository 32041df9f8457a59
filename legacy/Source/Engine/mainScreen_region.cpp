// The main game region's input: its mouse events to the interface's facade and its bound keys'
// game events to the interface's commands or the hot keys (mainScreen_region.h).
#include "Source/Engine/mainScreen_region.h"

#include <bitset>
#include <map>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUI_region.h"
#include "Source/Engine/region.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The game events that run an interface command, and the command (MainUI::uiCommand's ids); the
// sensors key is listed twice, with the same command.
struct EventCommand {
    int32_t event;
    int32_t command;
};

constexpr EventCommand kEventCommands[] = {
    {27, 1},  {28, 3},  {30, 2},  {13, 4},  {16, 5},  {17, 6},  {9, 8},   {2, 9},   {31, 22}, {11, 15},
    {15, 14}, {35, 16}, {10, 17}, {14, 24}, {4, 25},  {54, 33}, {55, 34}, {68, 35}, {46, 26}, {48, 27},
    {49, 28}, {50, 29}, {51, 30}, {52, 31}, {53, 32}, {29, 21}, {26, 20}, {24, 18}, {25, 19}, {1, 0},
    {22, 10}, {23, 11}, {31, 22}, {69, 36}, {70, 37}, {71, 39}, {73, 41},
};

// The event-to-command map: empty from the program's start until the main screen fills it.
std::map<int32_t, int32_t> s_mainRegEventCommandMap;

std::map<int32_t, int32_t>& EventCommandMap() { return s_mainRegEventCommandMap; }

// One switch per game event, all on at start.
std::bitset<MainScreen::kGameEventCount> g_enabledGameEvents = std::bitset<MainScreen::kGameEventCount>().set();

std::vector<std::bitset<MainScreen::kGameEventCount>> g_savedGameEvents;

MainScreen::HotKeyHandler g_hotKeys = nullptr;

bool InRange(int32_t event) { return event >= 0 && event < MainScreen::kGameEventCount; }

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

void MainScreen::FillEventCommandMap()
{
    std::map<int32_t, int32_t>& map = EventCommandMap();
    map.clear();
    for (const EventCommand& row : kEventCommands)
        map[row.event] = row.command;
}

int32_t MainScreen::CommandOfEvent(int32_t event)
{
    // Before the first game's start the map is still to be filled; it holds constants only.
    if (EventCommandMap().empty())
        FillEventCommandMap();
    const auto found = EventCommandMap().find(event);
    return found != EventCommandMap().end() ? found->second : -1;
}

void MainScreen::MainRegionUserEvent(int32_t event, int32_t first, int32_t second)
{
    if (!InRange(event)) {
        dbTracefAux("MainScreen: game event %d has no switch; ignored", event);
        return;
    }
    if (!g_enabledGameEvents.test(static_cast<size_t>(event)))
        return;
    const int32_t command = CommandOfEvent(event);
    if (command >= 0) {
        MainUI::i()->uiCommand(static_cast<unsigned>(command), first, second);
        return;
    }
    if (MainUI::isCreated() && MainUI::i()->areAllCommandsDisabled())
        return;
    if (g_hotKeys != nullptr)
        g_hotKeys(event, first);
}

bool MainScreen::EnableGameEvent(int32_t event, bool enable)
{
    const bool previous = IsGameEventEnabled(event);
    if (InRange(event))
        g_enabledGameEvents.set(static_cast<size_t>(event), enable);
    return previous;
}

void MainScreen::EnableAllGameEvents(bool enable) { enable ? g_enabledGameEvents.set() : g_enabledGameEvents.reset(); }

bool MainScreen::IsGameEventEnabled(int32_t event)
{
    return InRange(event) && g_enabledGameEvents.test(static_cast<size_t>(event));
}

void MainScreen::SetHotKeyHandler(HotKeyHandler handler) { g_hotKeys = handler; }

void MainScreen::PushEnabledGameEvents() { g_savedGameEvents.push_back(g_enabledGameEvents); }

void MainScreen::PopEnabledGameEvents()
{
    if (g_savedGameEvents.empty())
        return;
    g_enabledGameEvents = g_savedGameEvents.back();
    g_savedGameEvents.pop_back();
}

void MainScreen::PopAllEnabledGameEvents()
{
    while (!g_savedGameEvents.empty())
        PopEnabledGameEvents();
}

size_t MainScreen::EnabledGameEventsSaved() { return g_savedGameEvents.size(); }
