// The region tree: the rectangles of the window through which all interface input and drawing pass.
// Each region has a draw function, an event-processing function, an optional hit test, an optional
// Lua function for key sequences that carry a script text, an event mask and an ordered list of
// children. The once-per-frame task "RegUpdate" walks the tree (children before their parent, the
// head of a child list first), turns the mouse buttons, the wheel and the queued key events into
// events for the process functions and queues the draw function of every visible region; "RegDraw"
// then runs the frame-start hook, the queued draw functions (last queued first, so a parent is
// painted before its children and the head of a list ends on top), the interface screens and the
// frame-end hook. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/KeyBinding.h"

struct region;

namespace RegionEvent {
enum : uint32_t {
    Enter = 0x1,
    Exit = 0x2,
    WheelUp = 0x10,
    WheelDown = 0x20,
    HoldLeft = 0x40,
    HoldRight = 0x80,
    HoldCentre = 0x100,
    PressLeft = 0x200,
    PressRight = 0x400,
    PressCentre = 0x800,
    ReleaseLeft = 0x1000,
    ReleaseRight = 0x2000,
    ReleaseCentre = 0x4000,
    KeyPressed = 0x8000,
    KeyReleased = 0x10000,
    KeyRepeated = 0x20000,
    KeyReserved = 0x40000,
    DoublePressLeft = 0x80000,
    DoublePressRight = 0x100000,
    DoublePressCentre = 0x200000,
    DoubleReleaseLeft = 0x400000,
    DoubleReleaseRight = 0x800000,
    DoubleReleaseCentre = 0x1000000,
    DoubleHoldLeft = 0x2000000,
    DoubleHoldRight = 0x4000000,
    DoubleHoldCentre = 0x8000000,
    Modal = 0x40000000,
    // A region takes its key queue only when its mask holds all four key bits.
    AllKeys = 0x78000,
    // A region takes part in button and cursor events when its mask holds any of these.
    AllMouse = 0x0FF87FFF,
    AllPressRelease = 0x01F87E00,
};
}  // namespace RegionEvent

// The kinds of key sequence (the key bindings' KeyEvent), numbered as core input's key codes
// (fresh press 0, release 1, repeat 2).
constexpr KeyEvent INKE_KeyDown = KeyDown;
constexpr KeyEvent INKE_KeyUp = KeyUp;
constexpr KeyEvent INKE_KeyRepeat = KeyRepeat;

typedef void (*regDrawFunction)(region* r);
// (region, user data, hit data, status: one RegionEvent bit, ID, value); the result is not used.
typedef uint32_t (*regProcessFunction)(region* r, void* userData, void* hitData, int32_t status, int32_t id,
                                       int32_t value);
// Refines the cursor-inside test: null means outside, anything else is the mouse events' hit data.
typedef void* (*regHitTestFunction)(region* r, void* userData, float x, float y);
typedef void (*regLuaFunction)(region* r, const std::string& text);
typedef void (*regHookFunction)();
typedef void (*regInputFunction)(int32_t key, int32_t event);

// An accelerator: up to four keys, the last of which fires it while the others are down.
struct KeySeq {
    uint8_t count = 0;
    int32_t keys[4] = {0, 0, 0, 0};
    KeyEvent kind = INKE_KeyDown;
    int32_t id = 0;
    int32_t value = 0;
    // Empty for a sequence that sends an event; otherwise handed to the region's Lua function.
    std::string luaText;
};

struct RegionKeyEvent {
    int32_t key;
    int32_t event;
};

// Region flag bits.
enum : uint32_t {
    RF_InWalk = 0x1,
    RF_Disabled = 0x2,
    RF_DeletePending = 0x4,
    RF_Visible = 0x8,
    RF_KeyFocus = 0x10,
    RF_CursorInside = 0x20,
    RF_HoldingLeft = 0x40,
    RF_HoldingRight = 0x80,
    RF_HoldingCentre = 0x100,
    RF_HoldingDoubleLeft = 0x200,
    RF_HoldingDoubleRight = 0x400,
    RF_HoldingDoubleCentre = 0x800,
};

struct region {
    // In fractions of the window, x from the left edge and y from the bottom edge.
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    regDrawFunction drawFunction = nullptr;
    regProcessFunction processFunction = nullptr;
    regHitTestFunction hitTest = nullptr;
    regLuaFunction luaFunction = nullptr;
    std::string name;
    region* parent = nullptr;
    region* child = nullptr;
    region* previous = nullptr;
    region* next = nullptr;
    uint32_t mask = 0;
    uint32_t flags = 0;
    std::vector<KeySeq> keySeqs;
    std::vector<RegionKeyEvent> keyQueue;
    void* userData = nullptr;
    uint32_t lastQueuedFrame = 0;
    bool keysEnabled = true;
    // Core input hands callbacks an int: the region's number in the tree's table.
    int32_t handle = 0;
};

void regNULLRenderFunction(region* r);
uint32_t regNULLProcessFunction(region* r, void* userData, void* hitData, int32_t status, int32_t id, int32_t value);

// Start-up entry "Region": the draw task (512 entries, drawing off under "noRender"), the update
// task, the generic key callback.
bool regStartup();
bool regShutdown();
// The basic-tasks entry: "RegUpdate" then "RegDraw" once per frame; stopped in reverse order.
bool regTasksStart();
bool regTasksStop();

// A new region under `parent` (null: the root). `reserved` has no effect.
region* regChildAlloc(region* parent, void* userData, float x, float y, float width, float height, int32_t reserved,
                      uint32_t mask, const char* name, bool exclusive);
void regChildInsert(region* child, region* parent);
// The child becomes the parent's only child and takes over the parent's former children.
void regChildInsertExclusive(region* child, region* parent);
void regSiblingMoveToFront(region* r);
void regLinkRemove(region* r);
// Deletes the region and its subtree; while the region is being walked, only marks it, and its
// parent's walk frees it.
void regRegionDelete(region* r);

regDrawFunction regDrawFunctionSet(region* r, regDrawFunction draw);
regProcessFunction regFunctionSet(region* r, regProcessFunction process);
regHitTestFunction regHitTestSet(region* r, regHitTestFunction hitTest);
regLuaFunction regLuaFunctionSet(region* r, regLuaFunction lua);
void regSetVisibility(region* r, bool visible);
void regSetDisabled(region* r, bool disable);
void regKeyFocusRegionSet(region* r);
region* regKeyFocusRegion();
void regClaimMousePress(region* r);
int32_t regAddAccSeqArray(region* r, KeyEvent kind, int32_t id, int32_t value, int32_t count, const int32_t* keys,
                          const std::string& luaText);
void regRemoveAllAccelaratorSequences(region* r);
regHookFunction regSetPredrawFunction(regHookFunction fn);
regHookFunction regSetPostdrawFunction(regHookFunction fn);
regInputFunction regSetInputCB(regInputFunction fn);

// Core input's callbacks.
void regKeyHandler(int keyId, int code, int regionHandle);
void regGenericKeyHandler(int keyId, int code, int data);

// The update walk from `p`: returns the pass mask for the regions after it.
uint32_t regRegionProcess(region* p, uint32_t passMask);

// The root of the tree (its children are the top-level regions).
region* regRootRegion();
// Draw passes run so far.
uint32_t regRegionFrameDrawCount();
// The draw task's work of one frame: hooks, queued draw functions, the interface screens.
void regFunctionsDraw();
// Whether the draw task calls the region draw functions (false under "noRender");
// msRenderToggle flips it.
bool regDrawingEnabled();
void regSetDrawingEnabled(bool enabled);
// Entries waiting in the draw queue, and its capacity.
int regDrawQueueCount();
int regDrawQueueCapacity();
// The per-frame work of "RegUpdate": the cursor's position for the frame, the walk from the root,
// the interface's update.
void regUpdate(float dt);

namespace Region {
// Core input's region callback: a full walk from the root for the key events core input routes to
// the tree.
void CoreEvent(int keyId, int code, int user);
}  // namespace Region
