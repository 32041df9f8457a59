// The mission-script host's calls up to the view: the region tree's key callback, the main
// interface's fade, switches, selection and hot-key groups, the move disc, the key-binding list's
// key names, the battle scars, the engine glow and the ships' render distances. The host declares them here; the view
// installs them when it starts (Source/Saga/Graphics/SagaViewHooks.cpp), so the simulation floor
// never includes the view.
// Without them the host gets no key events and sees no fade. Game thread only.
#pragma once

class LuaConfig;
class Selection;
class Ship;
class vector4;

namespace SagaHooks {

typedef void (*InputFunction)(int key, int second);

struct Table {
    // Installs (or with null removes) the one key callback of the region tree; the previous one.
    InputFunction (*setInputCallback)(InputFunction callback) = nullptr;
    // When the screen fade is held at or moving toward a level: starts a fade back to 0 and
    // answers false; while a fade back runs, false; with no fade, true.
    bool (*fadeBack)() = nullptr;
    // Defines the key-name globals (key codes) of the key-binding list in a state.
    void (*bindKeyDefines)(LuaConfig& state) = nullptr;
    // The local interface's selection and hot-key group n (1 to 20; null for none).
    const Selection* (*interfaceSelection)() = nullptr;
    const Selection* (*hotKeyGroup)(int number) = nullptr;
    // The ships become the interface's selection; the selection and the selection of
    // uncontrollable objects are cleared.
    void (*selectShips)(const Selection& ships) = nullptr;
    void (*deselectAll)() = nullptr;
    // Fills every ship of the group with `count` scars of the type (the render models' scars).
    bool (*fillBattleScar)(const char* group, const char* scar, unsigned long count) = nullptr;
    // The ship's engine trails show `strength` (0 to 1) whatever the thrust (manual), or follow the
    // thrust again.
    void (*engineGlow)(Ship& ship, bool manual, float strength) = nullptr;
    // The renderer's nearest distance of the ship since its last reset: drawn closer than the
    // distance; back to never drawn.
    bool (*hasBeenRenderedAt)(const Ship& ship, float distance) = nullptr;
    void (*resetRenderedFlags)(Ship& ship) = nullptr;
    // The local interface's permissions: panning, mouse selection, mouse-over and cursor, then
    // all commands; the three clicks, then all right-click commands; mouse selection and the
    // selection commands (11, 12, 24); one command (the MUI_ ids).
    void (*allowPlayerOrders)(bool on) = nullptr;
    void (*allowClicks)(bool on) = nullptr;
    void (*allowSelect)(bool on) = nullptr;
    void (*enableCommand)(bool on, unsigned command) = nullptr;
    // The screen fade: to a level over a time; its colour.
    void (*fadeOut)(float level, float seconds) = nullptr;
    void (*fadeColour)(const vector4& colour) = nullptr;
    // The move disc: whether it exists and is on; locks it to (x, z) or frees it (false without a
    // disc); its target height above its origin (0 without a disc).
    bool (*movePadOn)() = nullptr;
    bool (*movePadLock)(bool on, float x, float z) = nullptr;
    float (*movePadHeight)() = nullptr;
};

void install(const Table& table);
// Back to no hooks.
void uninstall();
const Table& get();

}  // namespace SagaHooks
