// The region tree's parts both editions share: the tree's links (insertion, exclusive insertion,
// moving to the front, unlinking), the functions a region carries, visibility, disabling, key
// focus, the mouse claim, the frame hooks and the input callback, and the draw task with its queue.
// Allocation, deletion, input and the update walk are each edition's (region_walk.cpp).
#include "Source/Engine/region.h"

#include <cstdint>

#include "Source/Engine/region_state.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace RegionTree {

region gRoot;
// The slot index is the row of kButtons, so gClicked[3] goes with the double left press. The
// pointers do not own their regions; regLinkRemove clears the slots of a region that leaves the
// tree.
region* gClicked[6] = {};
region* gFocus = nullptr;
regHookFunction gPredraw = nullptr;
regHookFunction gPostdraw = nullptr;
regInputFunction gInputCB = nullptr;
// Goes up once for each pass that really draws. QueueSubtree compares it with a region's
// lastQueuedFrame, so a region stamped 7 is not queued again until the count reaches 8.
uint32_t gDrawCount = 0;
RegDrawTask* gDrawTask = nullptr;
RegUpdateTask* gUpdateTask = nullptr;
bool gModuleInit = false;

const Button kButtons[6] = {
    {RF_HoldingLeft, RegionEvent::PressLeft, RegionEvent::HoldLeft, RegionEvent::ReleaseLeft},
    {RF_HoldingRight, RegionEvent::PressRight, RegionEvent::HoldRight, RegionEvent::ReleaseRight},
    {RF_HoldingCentre, RegionEvent::PressCentre, RegionEvent::HoldCentre, RegionEvent::ReleaseCentre},
    {RF_HoldingDoubleLeft, RegionEvent::DoublePressLeft, RegionEvent::DoubleHoldLeft, RegionEvent::DoubleReleaseLeft},
    {RF_HoldingDoubleRight, RegionEvent::DoublePressRight, RegionEvent::DoubleHoldRight,
     RegionEvent::DoubleReleaseRight},
    {RF_HoldingDoubleCentre, RegionEvent::DoublePressCentre, RegionEvent::DoubleHoldCentre,
     RegionEvent::DoubleReleaseCentre},
};

void NeutraliseQueued(region* r)
{
    // Entries are overwritten in place rather than removed, so the count and the order of the
    // others hold even when a draw function gets here while regFunctionsDraw is walking the queue
    // by index.
    if (gDrawTask == nullptr)
        return;
    for (int i = 0; i < gDrawTask->count; ++i)
        if (gDrawTask->entries[i].owner == r)
            gDrawTask->entries[i] = DrawEntry{regNULLRenderFunction, nullptr};
}

void FunctionAdd(regDrawFunction draw, region* r)
{
    // Only this region's own drawing is dropped when it is invisible: QueueSubtree has already
    // gone through its children, which are queued by their own flags.
    if (gDrawTask == nullptr || (r->flags & RF_Visible) == 0)
        return;
    RegDrawTask& task = *gDrawTask;
    if (task.count >= task.capacity) {
        dbFatalfAux("Tried to add render function 0x%x for region 0x%x.  All %d in use",
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(draw)),
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(r)), task.capacity);
        return;
    }
    for (int i = 0; i < task.count; ++i) {
        if (task.entries[i].owner == r) {
            dbFatalfAux("Tried to add a second time a region drawing callback 0x%x for region 0x%x.  ",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(draw)),
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(r)));
            break;
        }
    }
    task.entries[task.count++] = DrawEntry{draw, r};
}

// Queues the descendants not yet queued in this draw pass, children before their parent.
void QueueSubtree(region* p)
{
    // The region p itself is not queued here, only what lies below it.
    for (region* c = p->child; c != nullptr; c = c->next) {
        QueueSubtree(c);
        if (c->lastQueuedFrame < gDrawCount) {
            // Stamped before FunctionAdd tests visibility, so a region that is invisible now and
            // shown later in the same pass waits for the next one.
            c->lastQueuedFrame = gDrawCount;
            FunctionAdd(c->drawFunction, c);
        }
    }
}

int RegDrawTask::taskFunction(float)
{
    regFunctionsDraw();
    return 0;
}

}  // namespace RegionTree

void regNULLRenderFunction(region*) {}

region* regRootRegion() { return &RegionTree::gRoot; }
uint32_t regRegionFrameDrawCount() { return RegionTree::gDrawCount; }
region* regKeyFocusRegion() { return RegionTree::gFocus; }

bool regTasksStart()
{
    // Both tasks must exist before either is started, so a false result leaves nothing newly
    // running.
    if (RegionTree::gUpdateTask == nullptr || RegionTree::gDrawTask == nullptr)
        return false;
    RegionTree::gUpdateTask->startTask("RegUpdate", 0.0f, TaskOncePerFrame);
    RegionTree::gDrawTask->startTask("RegDraw", 0.0f, TaskOncePerFrame);
    return true;
}

bool regTasksStop()
{
    if (RegionTree::gDrawTask != nullptr)
        RegionTree::gDrawTask->stopTask();
    if (RegionTree::gUpdateTask != nullptr)
        RegionTree::gUpdateTask->stopTask();
    return true;
}

// Appends at the end of the parent's list, which puts the child behind its siblings when drawn.
// The child must not be linked elsewhere: its old links are overwritten without mending the
// neighbours. Its own children stay with it.
void regChildInsert(region* child, region* parent)
{
    child->parent = parent;
    child->previous = child->next = nullptr;
    if (parent->child == nullptr) {
        parent->child = child;
    } else {
        region* last = parent->child;
        while (last->next != nullptr)
            last = last->next;
        last->next = child;
        child->previous = last;
    }
    // Needs the parent link set above, because enabling a modal region walks up from its parent to
    // switch off the ancestors' keys.
    if (child->mask & RegionEvent::Modal)
        regSetDisabled(child, false);
}

// Puts the child between the parent and all its present children: a parent holding A and B ends up
// holding only the child, which holds A and B. The child's own child link is overwritten, so it
// should come without children.
void regChildInsertExclusive(region* child, region* parent)
{
    region* former = parent->child;
    parent->child = nullptr;
    child->parent = parent;
    child->previous = child->next = nullptr;
    parent->child = child;
    child->child = former;
    // Only the parent links change; the former children keep their sibling links and thus their
    // order.
    for (region* c = former; c != nullptr; c = c->next)
        c->parent = child;
    if (child->mask & RegionEvent::Modal)
        regSetDisabled(child, false);
}

// The front is the head of the sibling list, which is queued first and drawn last, over its
// siblings. A region without a parent, or already at the head, is left alone.
void regSiblingMoveToFront(region* r)
{
    region* parent = r->parent;
    if (parent == nullptr || parent->child == r)
        return;
    if (r->previous != nullptr)
        r->previous->next = r->next;
    if (r->next != nullptr)
        r->next->previous = r->previous;
    r->previous = nullptr;
    r->next = parent->child;
    parent->child->previous = r;
    parent->child = r;
}

void regLinkRemove(region* r)
{
    // Must run while the parent link still stands: disabling a modal region walks up that link to
    // give its ancestors their keys back.
    if (r->mask & RegionEvent::Modal)
        regSetDisabled(r, true);
    if (r->parent != nullptr && r->parent->child == r)
        r->parent->child = r->next;
    if (r->previous != nullptr)
        r->previous->next = r->next;
    if (r->next != nullptr)
        r->next->previous = r->previous;
    r->parent = r->previous = r->next = nullptr;
    for (region*& holder : RegionTree::gClicked)
        if (holder == r)
            holder = nullptr;
    if (RegionTree::gFocus == r) {
        r->flags &= ~RF_KeyFocus;
        RegionTree::gFocus = nullptr;
    }
    // The queue holds a bare pointer to the region, which could otherwise be drawn after its owner
    // has deleted it.
    RegionTree::NeutraliseQueued(r);
}

regDrawFunction regDrawFunctionSet(region* r, regDrawFunction draw)
{
    const regDrawFunction previous = r->drawFunction;
    // Null becomes the empty function, so the queue can call a region's draw function without
    // testing it.
    r->drawFunction = draw != nullptr ? draw : regNULLRenderFunction;
    return previous;
}

regProcessFunction regFunctionSet(region* r, regProcessFunction process)
{
    const regProcessFunction previous = r->processFunction;
    r->processFunction = process != nullptr ? process : regNULLProcessFunction;
    return previous;
}

regLuaFunction regLuaFunctionSet(region* r, regLuaFunction lua)
{
    const regLuaFunction previous = r->luaFunction;
    r->luaFunction = lua;
    return previous;
}

void regSetVisibility(region* r, bool visible)
{
    if (visible)
        r->flags |= RF_Visible;
    else
        r->flags &= ~RF_Visible;
}

void regSetDisabled(region* r, bool disable)
{
    if (disable) {
        r->flags |= RF_Disabled;
        r->keysEnabled = false;
        // Drawing already queued for this pass is withdrawn too, unlike in regSetVisibility, which
        // only affects later queuing.
        RegionTree::NeutraliseQueued(r);
    } else {
        r->flags &= ~RF_Disabled;
        r->keysEnabled = true;
    }
    if ((r->mask & RegionEvent::Modal) == 0)
        return;
    // A modal region cuts off the keys of its ancestors up to the next enabled modal one.
    for (region* a = r->parent; a != nullptr; a = a->parent) {
        if ((a->mask & RegionEvent::Modal) != 0 && (a->flags & RF_Disabled) == 0)
            break;
        // Enabling takes the keys away and disabling returns them. With enabled modal M above
        // plain B above modal N, enabling N switches off B and stops at M, whose own keys are
        // untouched.
        a->keysEnabled = disable;
    }
}

void regKeyFocusRegionSet(region* r)
{
    // The old flag is cleared before the new one is set, so at most one region gets RF_KeyFocus
    // from here and setting the same region again keeps it. Null drops the focus.
    if (RegionTree::gFocus != nullptr)
        RegionTree::gFocus->flags &= ~RF_KeyFocus;
    RegionTree::gFocus = r;
    if (r != nullptr)
        r->flags |= RF_KeyFocus;
}

// Hands r the buttons that some region already holds; free slots stay free. With null the holds
// are simply released.
void regClaimMousePress(region* r)
{
    for (int i = 0; i < 6; ++i) {
        region* holder = RegionTree::gClicked[i];
        if (holder == nullptr)
            continue;
        // Read before the flag is cleared, since the holder may be r itself and must then get its
        // flag back.
        const bool held = (holder->flags & RegionTree::kButtons[i].holding) != 0;
        holder->flags &= ~RegionTree::kButtons[i].holding;
        RegionTree::gClicked[i] = r;
        if (r != nullptr && held)
            r->flags |= RegionTree::kButtons[i].holding;
    }
}

regHookFunction regSetPredrawFunction(regHookFunction fn)
{
    const regHookFunction previous = RegionTree::gPredraw;
    RegionTree::gPredraw = fn;
    return previous;
}

regHookFunction regSetPostdrawFunction(regHookFunction fn)
{
    const regHookFunction previous = RegionTree::gPostdraw;
    RegionTree::gPostdraw = fn;
    return previous;
}

regInputFunction regSetInputCB(regInputFunction fn)
{
    const regInputFunction previous = RegionTree::gInputCB;
    RegionTree::gInputCB = fn;
    return previous;
}

void regFunctionsDraw()
{
    // Both hooks run even when drawing is disabled or there is no draw task.
    if (RegionTree::gPredraw != nullptr)
        RegionTree::gPredraw();
    if (RegionTree::gDrawTask != nullptr && RegionTree::gDrawTask->drawingEnabled) {
        // Walked from the end because children are queued before their parent: for P with children
        // A and B the queue is A, B, P and the drawing order P, B, A, leaving A on top.
        for (int i = RegionTree::gDrawTask->count - 1; i >= 0; --i) {
            const RegionTree::DrawEntry entry = RegionTree::gDrawTask->entries[i];
            if (entry.owner != nullptr)
                entry.draw(entry.owner);
        }
        ++RegionTree::gDrawCount;
        RegionTree::DrawScreens();
    }
    if (RegionTree::gPostdraw != nullptr)
        RegionTree::gPostdraw();
    // Emptied even when drawing is disabled, or the queue would fill up to its capacity. It comes
    // after the postdraw hook, which can still read this pass's count.
    if (RegionTree::gDrawTask != nullptr)
        RegionTree::gDrawTask->count = 0;
}

bool regDrawingEnabled() { return RegionTree::gDrawTask != nullptr && RegionTree::gDrawTask->drawingEnabled; }

void regSetDrawingEnabled(bool enabled)
{
    if (RegionTree::gDrawTask != nullptr)
        RegionTree::gDrawTask->drawingEnabled = enabled;
}

int regDrawQueueCount() { return RegionTree::gDrawTask != nullptr ? RegionTree::gDrawTask->count : 0; }

int regDrawQueueCapacity() { return RegionTree::gDrawTask != nullptr ? RegionTree::gDrawTask->capacity : 0; }

