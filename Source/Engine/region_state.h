// The region tree's module state and the helpers of its draw queue, shared by the tree's files:
// region.cpp (insertion, unlinking, visibility, disabling, key focus, the mouse claim, the hooks,
// the draw task and its queue) and region_walk.cpp (each edition's allocation, deletion, input and
// update walk). Not for the tree's users.
#pragma once

#include <cstdint>

#include "Source/Engine/Task.h"
#include "Source/Engine/region.h"

namespace RegionTree {

constexpr int kDrawQueueCapacity = 512;

struct DrawEntry {
    regDrawFunction draw;
    region* owner;
};

// The draw task: one table allocated at start-up, so queueing and drawing allocate nothing.
class RegDrawTask : public Task {
public:
    explicit RegDrawTask(int capacity) : entries(new DrawEntry[capacity]), capacity(capacity) {}
    ~RegDrawTask() override { delete[] entries; }
    int taskFunction(float) override;

    DrawEntry* entries;
    int count = 0;
    int capacity;
    bool drawingEnabled = true;
};

// The update task over `start` (the root); its work is each edition's (regUpdate).
class RegUpdateTask : public Task {
public:
    explicit RegUpdateTask(region* start) : start(start) {}
    int taskFunction(float dt) override;
    region* start;
};

// The holding bit and the events of one of the six buttons (left, right, centre and their double
// presses).
struct Button {
    uint32_t holding;
    uint32_t press, hold, release;
};
extern const Button kButtons[6];

extern region gRoot;
extern region* gClicked[6];
extern region* gFocus;
extern regHookFunction gPredraw;
extern regHookFunction gPostdraw;
extern regInputFunction gInputCB;
extern uint32_t gDrawCount;
extern RegDrawTask* gDrawTask;
extern RegUpdateTask* gUpdateTask;
extern bool gModuleInit;

// Empties the region's queued draws (a removed or disabled region is not drawn).
void NeutraliseQueued(region* r);
// Queues a visible region's draw function; a full queue or a second entry for the region is
// reported.
void FunctionAdd(regDrawFunction draw, region* r);
// Queues the descendants not yet queued in this draw pass, children before their parent.
void QueueSubtree(region* p);
// The interface screens drawn after the regions' functions (each edition's).
void DrawScreens();

}  // namespace RegionTree
