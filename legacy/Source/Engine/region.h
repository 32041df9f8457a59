// The legacy region tree: the rectangles of the window through which interface input and drawing
// pass. Each region has a draw function, a process function, an optional Lua function for key
// sequences that name one, an event mask, a 32-bit user value and an ordered list of children.
// The once-per-frame update task polls the legacy input's mouse and walks the tree (children
// before their parent, the head of a child list first): it frees or excises regions marked for
// it, delivers queued key events and accelerators, tracks the cursor entering and leaving each
// region and its button presses, holds, releases and double presses, and queues each visible
// region's draw function; the draw task then runs the frame-start hook, the queued draw functions
// and the frame-end hook. Input comes from the platform input interface. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Platform/PlatInterfaces.h"

struct region;

namespace RegionEvent {
enum : uint32_t {
    Enter = 0x1,
    Exit = 0x2,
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
    // The one event delivered to a disabled region.
    Key = 0x10000000,
    Modal = 0x40000000,
    // A region takes its key queue only when its mask holds all four key bits.
    AllKeys = 0x78000,
    // A region takes part in button and cursor events when its mask holds any of these.
    AllMouse = 0x0FF87FFF,
    // What a held button leaves for the later siblings: its own bits are cleared.
    HeldPassMask = 0xFE0781FF,
};
}  // namespace RegionEvent

// A process function's result bit that marks the region dirty.
constexpr uint32_t kRegionResultDirty = 0x2000;

// The kinds of key sequence: the legacy input's key events.
constexpr KeyEvent INKE_KeyDown = KeyPressed;
constexpr KeyEvent INKE_KeyUp = KeyReleased;
constexpr KeyEvent INKE_KeyRepeat = KeyRepeated;

typedef void (*regDrawFunction)(region* r);
// (region, user data, event: one RegionEvent bit, first and second parameter); the result's
// kRegionResultDirty marks the region dirty.
typedef uint32_t (*regProcessFunction)(region* r, int32_t userData, uint32_t event, int32_t a, uint32_t b);
typedef void (*regLuaFunction)(region* r, const std::string& name);
typedef void (*regHookFunction)();
typedef void (*regInputFunction)(int32_t key, int32_t event);

// An accelerator: up to seven keys, the last of which fires it while the others are down.
struct KeySeq {
    uint8_t count = 0;
    uint8_t keys[7] = {0, 0, 0, 0, 0, 0, 0};
    int32_t kind = INKE_KeyDown;
    int32_t a = 0;
    int32_t b = 0;
    // Empty for a sequence that sends an event; otherwise handed to the region's Lua function.
    std::string luaFunction;
};

struct RegionKeyEvent {
    int32_t key;
    int32_t event;
};

// Region status bits.
enum : uint32_t {
    RF_NeedsRecursiveDirty = 0x1,
    RF_Disabled = 0x4,
    RF_Dirty = 0x8,
    RF_ExcisePending = 0x20,
    RF_DeletePending = 0x40,
    RF_InWalk = 0x80,
    RF_Visible = 0x400,
    RF_CursorInside = 0x800,
    RF_KeyFocus = 0x1000,
    RF_HoldingLeft = 0x10000,
    RF_HoldingRight = 0x20000,
    RF_HoldingCentre = 0x40000,
    RF_HoldingDoubleLeft = 0x100000,
    RF_HoldingDoubleRight = 0x200000,
    RF_HoldingDoubleCentre = 0x400000,
    // What a new region starts with: visible and dirty.
    RF_NewRegion = RF_Visible | RF_Dirty,
};

struct region {
    // In fractions of the window, x from the left edge and y from the bottom edge.
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    regDrawFunction drawFunction = nullptr;
    regProcessFunction processFunction = nullptr;
    regLuaFunction luaFunction = nullptr;
    region* parent = nullptr;
    region* child = nullptr;
    region* previous = nullptr;
    region* next = nullptr;
    uint32_t mask = 0;
    uint32_t flags = 0;
    std::vector<KeySeq> keySeqs;
    std::vector<RegionKeyEvent> keyQueue;
    int32_t userData = 0;
    uint32_t lastQueuedFrame = 0;
    bool keysEnabled = true;
};

void regNULLRenderFunction(region* r);
uint32_t regNULLProcessFunction(region* r, int32_t userData, uint32_t event, int32_t a, uint32_t b);

// Start-up entry "Region": the draw task (512 entries), the update task over the root, the legacy
// input's generic key callback.
bool regStartup();
bool regShutdown();
// The basic-tasks entry: the update task then the draw task once per frame; stopped in reverse.
bool regTasksStart();
bool regTasksStop();

// A new region under `parent` (null: the root), normally or exclusively inserted. The int has no
// effect.
region* regChildAlloc(region* parent, int32_t userData, float x, float y, float width, float height, int32_t,
                      uint32_t mask, bool exclusive);
void regChildInsert(region* child, region* parent);
// The child becomes the parent's only child and takes over the parent's former children.
void regChildInsertExclusive(region* child, region* parent);
void regSiblingMoveToFront(region* r);
void regLinkRemove(region* r);
// Deletes the region and its subtree; while the region is being walked, only marks it (its subtree
// disabled), and its parent's walk frees it.
void regRegionDelete(region* r);
// As regRegionDelete, but the children go to the region's parent.
void regRegionExcise(region* r);

regDrawFunction regDrawFunctionSet(region* r, regDrawFunction draw);
regProcessFunction regFunctionSet(region* r, regProcessFunction process);
regLuaFunction regLuaFunctionSet(region* r, regLuaFunction lua);
void regSetVisibility(region* r, bool visible);
void regSetDisabled(region* r, bool disable);
// The region and its subtree disabled (or enabled).
void regRecursiveDisable(region* r, bool disable);
// Marks the children dirty; the recursive form marks the region to have its subtree marked on
// its next walk.
void regDirtyChildren(region* r);
void regRecursiveSetDirty(region* r);
void regKeyFocusRegionSet(region* r);
region* regKeyFocusRegion();
// While the mouse-focus list is not empty, only its regions take mouse events.
void regMouseFocusSet(region* r, bool focus);
void regClaimMousePress(region* r);
// Registers each key with the legacy input and appends the sequence (at most seven keys: more are
// dropped); its index.
int32_t regAddAccSeqArray(region* r, KeyEvent kind, int32_t a, int32_t b, int32_t count, const int32_t* keys,
                          const std::string& luaFunction);
void regRemoveAllAccelaratorSequences(region* r);
regHookFunction regSetPredrawFunction(regHookFunction fn);
regHookFunction regSetPostdrawFunction(regHookFunction fn);
regInputFunction regSetInputCB(regInputFunction fn);

// The cursor of the legacy input inside the rectangle: the top edge outside, the bottom edge
// inside (the cursor is taken 0.0001 lower).
bool regMouseInRegion(region* r);
// Calls the process function unless the region is pending deletion or excision, disabled (but for
// a key event), or the event is not in both `allowed` and the mask; a result with
// kRegionResultDirty marks the region dirty. Whether it called.
bool regFunctionCall(region* r, uint32_t event, int32_t a, uint32_t b, const uint32_t* allowed);
// Whether every key of the sequence but the last is held and the last is the event's key.
bool IsComboKeyPressed(const KeySeq& seq, const RegionKeyEvent& event);
void regProcessKeyEvent(region* r, const RegionKeyEvent& event);

// The legacy input's callbacks: a key of an accelerator (`user` is its region) and every key.
void regKeyHandler(int key, KeyEvent kind, void* user);
void regGenericKeyHandler(int key, KeyEvent kind, void* user);

// The update walk from `p`: returns the allowed bits for the regions after it.
uint32_t regRegionProcess(region* p, uint32_t allowed);

region* regRootRegion();
// Draw passes run so far.
uint32_t regRegionFrameDrawCount();
// The draw task's work of one frame: hooks and queued draw functions.
void regFunctionsDraw();
bool regDrawingEnabled();
void regSetDrawingEnabled(bool enabled);
int regDrawQueueCount();
int regDrawQueueCapacity();
// The update task's work of one frame: the mouse polled, the walk from the root, the interface.
void regUpdate(float dt);

namespace Region {
// The mouse's buttons: the mouse polled and a full walk from the root.
void MouseEvent(unsigned int);
}  // namespace Region
