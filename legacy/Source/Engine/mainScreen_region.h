// The main game region's input as this edition's main screen takes it: the region's mouse events
// go to the interface's facade, its bound keys to the game events they name. Each of the 76 game
// events has a switch (all on at start); an event with an interface command runs it, any other
// its hot key through the handler the main screen installs. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct region;

// The main region's process function: hold, press, release and double-click events of the left,
// right and middle buttons become the facade's calls of the same names (the middle button has no
// release); a bound key's event becomes the game event `a` with the value `b`. Always 0.
uint32_t mainRegProcess(region* r, int32_t userData, uint32_t event, int32_t a, uint32_t b);

namespace MainScreen {

// The number of game events that have a switch (ids 0 to 75).
constexpr int32_t kGameEventCount = 76;

// A game event raised in the main region: nothing while its switch is off, or for an id without
// one (traced: bindings come from profile files); an event with an interface command runs that
// command with the two values; any other runs its hot key with the first value, unless the
// interface has all commands off.
void MainRegionUserEvent(int32_t event, int32_t first, int32_t second);

// The interface command a game event runs, or -1 for an event without one.
int32_t CommandOfEvent(int32_t event);
// Fills the event-to-command map again (the same pairs each time).
void FillEventCommandMap();

// One switch, returning its previous value (false for an id without one); all of them.
bool EnableGameEvent(int32_t event, bool enable);
void EnableAllGameEvents(bool enable);
bool IsGameEventEnabled(int32_t event);
// The switches saved on a stack (scripts switch events off around a sequence and back): push the
// present ones; pop the last saved back (nothing with none saved); pop every saved state in turn,
// so the oldest ends in force, leaving the stack empty; how many are saved.
void PushEnabledGameEvents();
void PopEnabledGameEvents();
void PopAllEnabledGameEvents();
size_t EnabledGameEventsSaved();

// The hot keys' handler (event, first value): null until the main screen installs its table.
typedef void (*HotKeyHandler)(int32_t event, int32_t value);
void SetHotKeyHandler(HotKeyHandler handler);

}  // namespace MainScreen
