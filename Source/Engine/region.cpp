#include "Source/Engine/region.h"

#include <cstdint>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/Task.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr int kDrawQueueCapacity = 512;

// Key ids of core input.
constexpr int32_t kLeftButton = 1, kRightButton = 2, kWheelUp = 3, kCentreButton = 4, kWheelDown = 5;
constexpr int32_t kLeftDouble = 6, kRightDouble = 7, kCentreDouble = 248;
constexpr int32_t kShiftKey = 16, kControlKey = 17, kAltKey = 18;

struct DrawEntry {
    regDrawFunction draw;
    region* owner;
};

// The draw task: one table allocated at start-up, so queueing and drawing allocate nothing.
class RegDrawTask : public Task {
public:
    explicit RegDrawTask(int capacity) : entries(new DrawEntry[capacity]), capacity(capacity) {}
    ~RegDrawTask() override { delete[] entries; }
    int taskFunction(float) override
    {
        regFunctionsDraw();
        return 0;
    }

    DrawEntry* entries;
    int count = 0;
    int capacity;
    bool drawingEnabled = true;
};

class RegUpdateTask : public Task {
public:
    explicit RegUpdateTask(region* start) : start(start) {}
    int taskFunction(float dt) override
    {
        regUpdate(dt);
        return 0;
    }
    region* start;
};

region gRoot;
region* gClicked[6] = {};
region* gFocus = nullptr;
regHookFunction gPredraw = nullptr;
regHookFunction gPostdraw = nullptr;
regInputFunction gInputCB = nullptr;
uint32_t gDrawCount = 0;
RegDrawTask* gDrawTask = nullptr;
RegUpdateTask* gUpdateTask = nullptr;
bool gModuleInit = false;
// Region numbers for core input's int-sized callback data: index + 1; 0 is the root.
std::vector<region*> gHandles;

struct Button {
    uint32_t holding;
    uint32_t press, hold, release;
};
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

const uint32_t kKeyEvent2RegEvent[3] = {RegionEvent::KeyPressed, RegionEvent::KeyReleased, RegionEvent::KeyRepeated};

bool IsKeyDown(int32_t key)
{
    const CoreInput* input = CoreInput::i();
    return input != nullptr && input->KeyStateGet(key).down;
}

void ResetRoot()
{
    gRoot.x = gRoot.y = gRoot.width = gRoot.height = 0.0f;
    gRoot.drawFunction = regNULLRenderFunction;
    gRoot.processFunction = regNULLProcessFunction;
    gRoot.hitTest = nullptr;
    gRoot.luaFunction = nullptr;
    gRoot.name = "RootRegion";
    gRoot.parent = gRoot.child = gRoot.previous = gRoot.next = nullptr;
    gRoot.mask = 0;
    gRoot.flags = RF_Visible;
    gRoot.keySeqs.clear();
    gRoot.keyQueue.clear();
    gRoot.userData = nullptr;
    gRoot.lastQueuedFrame = 0;
    gRoot.keysEnabled = true;
    gRoot.handle = 0;
}

region* FromHandle(int handle)
{
    if (handle == 0)
        return &gRoot;
    if (handle < 0 || static_cast<size_t>(handle) > gHandles.size())
        return nullptr;
    return gHandles[static_cast<size_t>(handle) - 1];
}

void NeutraliseQueued(region* r)
{
    if (gDrawTask == nullptr)
        return;
    for (int i = 0; i < gDrawTask->count; ++i)
        if (gDrawTask->entries[i].owner == r)
            gDrawTask->entries[i] = DrawEntry{regNULLRenderFunction, nullptr};
}

void FunctionAdd(regDrawFunction draw, region* r)
{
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
    for (region* c = p->child; c != nullptr; c = c->next) {
        QueueSubtree(c);
        if (c->lastQueuedFrame < gDrawCount) {
            c->lastQueuedFrame = gDrawCount;
            FunctionAdd(c->drawFunction, c);
        }
    }
}

bool regFunctionCall(region* r, void* hitData, uint32_t status, int32_t id, int32_t value, uint32_t passMask)
{
    if ((r->flags & (RF_DeletePending | RF_Disabled)) != 0)
        return false;
    if ((status & passMask) != status || (status & r->mask) != status)
        return false;
    r->processFunction(r, r->userData, hitData, static_cast<int32_t>(status), id, value);
    return true;
}

bool regMouseInRegion(region* r, void*& hitData)
{
    hitData = nullptr;
    const vector2 cursor = Cursor::getFramePos();
    const float cx = cursor.x, cy = cursor.y;
    const bool inside = cx >= r->x && cy - 0.0001f >= r->y && cx < r->x + r->width && cy - 0.0001f < r->y + r->height;
    if (!inside)
        return false;
    if (r->hitTest != nullptr) {
        hitData = r->hitTest(r, r->userData, cx, cy);
        return hitData != nullptr;
    }
    return true;
}

bool IsComboKeyPressed(const KeySeq& seq, int32_t key)
{
    if (seq.count == 0 || seq.keys[seq.count - 1] != key)
        return false;
    for (int i = 0; i + 1 < seq.count; ++i)
        if (!IsKeyDown(seq.keys[i]))
            return false;
    return true;
}

void regProcessKeyEvent(region* p, const RegionKeyEvent& event)
{
    const KeySeq* chosen = nullptr;
    if (event.event == INKE_KeyDown) {
        for (const KeySeq& seq : p->keySeqs)
            if (seq.kind == INKE_KeyDown && IsComboKeyPressed(seq, event.key) &&
                (chosen == nullptr || seq.count > chosen->count))
                chosen = &seq;
        if (chosen != nullptr && chosen->count == 1) {
            const int32_t k = chosen->keys[0];
            const bool exempt = (k >= 48 && k <= 57) || k == kShiftKey || k == kControlKey || k == kAltKey;
            // A modifier held turns a plain letter into another command, which this sequence is not.
            if (!exempt && (IsKeyDown(kControlKey) || IsKeyDown(kAltKey) || IsKeyDown(kShiftKey)))
                chosen = nullptr;
        }
    } else if (event.event == INKE_KeyUp) {
        for (const KeySeq& seq : p->keySeqs)
            if (seq.kind == INKE_KeyUp && seq.count == 1 && seq.keys[0] == event.key)
                chosen = &seq;
    }
    KeySeq made;
    if (chosen == nullptr) {
        if (p != gFocus)
            return;
        made.count = 1;
        made.keys[0] = event.key;
        made.kind = static_cast<KeyEvent>(event.event);
        made.id = made.value = event.key;
        chosen = &made;
    }
    // The sequence may go with the region during the call: keep what is needed.
    const KeySeq seq = *chosen;
    CoreInput* input = CoreInput::i();
    if (input != nullptr) {
        CIKeyCombo combo{};
        for (int i = 0; i < seq.count; ++i)
            combo.keys[i] = seq.keys[i];
        combo.count = seq.count;
        input->KeyComboSetResolving(combo);
    }
    if (!seq.luaText.empty()) {
        if ((p->flags & RF_DeletePending) == 0 && p->luaFunction != nullptr)
            p->luaFunction(p, seq.luaText);
    } else if (seq.kind >= INKE_KeyDown && seq.kind <= INKE_KeyRepeat) {
        regFunctionCall(p, nullptr, kKeyEvent2RegEvent[seq.kind], seq.id, seq.value, RegionEvent::AllKeys);
    }
    if (input != nullptr)
        input->KeyComboSetResolving(CIKeyCombo{});
}

void SetSubtreeMask(region* r, uint32_t keep)
{
    r->mask &= keep;
    for (region* c = r->child; c != nullptr; c = c->next)
        SetSubtreeMask(c, keep);
}

void ReleaseHandle(region* r)
{
    if (r->handle > 0 && static_cast<size_t>(r->handle) <= gHandles.size())
        gHandles[static_cast<size_t>(r->handle) - 1] = nullptr;
    r->handle = 0;
}

}  // namespace

void regNULLRenderFunction(region*) {}
uint32_t regNULLProcessFunction(region*, void*, void*, int32_t, int32_t, int32_t) { return 0; }

region* regRootRegion() { return &gRoot; }
uint32_t regRegionFrameDrawCount() { return gDrawCount; }
region* regKeyFocusRegion() { return gFocus; }

bool regStartup()
{
    if (gModuleInit)
        regShutdown();
    gDrawTask = new RegDrawTask(kDrawQueueCapacity);
    gDrawTask->drawingEnabled = !CmdLine::Exist("noRender");
    // No draw pass has run yet: nothing is queued before the first one.
    gDrawCount = 0;
    ResetRoot();
    gUpdateTask = new RegUpdateTask(&gRoot);
    gModuleInit = true;
    for (region*& holder : gClicked)
        holder = nullptr;
    gFocus = nullptr;
    if (CoreInput* input = CoreInput::i())
        input->KeyGenericCBAdd(0, regGenericKeyHandler, 0);
    return true;
}

bool regShutdown()
{
    while (gRoot.child != nullptr)
        regRegionDelete(gRoot.child);
    regTasksStop();
    delete gUpdateTask;
    gUpdateTask = nullptr;
    delete gDrawTask;
    gDrawTask = nullptr;
    gModuleInit = false;
    gHandles.clear();
    if (CoreInput* input = CoreInput::i())
        input->KeyGenericCBRemove(0, regGenericKeyHandler);
    return true;
}

bool regTasksStart()
{
    if (gUpdateTask == nullptr || gDrawTask == nullptr)
        return false;
    gUpdateTask->startTask("RegUpdate", 0.0f, TaskOncePerFrame);
    gDrawTask->startTask("RegDraw", 0.0f, TaskOncePerFrame);
    return true;
}

bool regTasksStop()
{
    if (gDrawTask != nullptr)
        gDrawTask->stopTask();
    if (gUpdateTask != nullptr)
        gUpdateTask->stopTask();
    return true;
}

region* regChildAlloc(region* parent, void* userData, float x, float y, float width, float height, int32_t,
                      uint32_t mask, const char* name, bool exclusive)
{
    region* r = new region;
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    r->drawFunction = regNULLRenderFunction;
    r->processFunction = regNULLProcessFunction;
    r->name = name != nullptr ? name : "";
    r->mask = mask;
    r->flags = RF_Visible;
    r->userData = userData;
    gHandles.push_back(r);
    r->handle = static_cast<int32_t>(gHandles.size());
    if (parent == nullptr)
        parent = &gRoot;
    if (exclusive)
        regChildInsertExclusive(r, parent);
    else
        regChildInsert(r, parent);
    return r;
}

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
    if (child->mask & RegionEvent::Modal)
        regSetDisabled(child, false);
}

void regChildInsertExclusive(region* child, region* parent)
{
    region* former = parent->child;
    parent->child = nullptr;
    child->parent = parent;
    child->previous = child->next = nullptr;
    parent->child = child;
    child->child = former;
    for (region* c = former; c != nullptr; c = c->next)
        c->parent = child;
    if (child->mask & RegionEvent::Modal)
        regSetDisabled(child, false);
}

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
    if (r->mask & RegionEvent::Modal)
        regSetDisabled(r, true);
    if (r->parent != nullptr && r->parent->child == r)
        r->parent->child = r->next;
    if (r->previous != nullptr)
        r->previous->next = r->next;
    if (r->next != nullptr)
        r->next->previous = r->previous;
    r->parent = r->previous = r->next = nullptr;
    for (region*& holder : gClicked)
        if (holder == r)
            holder = nullptr;
    if (gFocus == r) {
        r->flags &= ~RF_KeyFocus;
        gFocus = nullptr;
    }
    NeutraliseQueued(r);
}

void regRegionDelete(region* r)
{
    if (r == nullptr || r == &gRoot)
        return;
    if (r->flags & RF_InWalk) {
        r->flags |= RF_DeletePending;
        if ((r->mask & RegionEvent::AllKeys) != 0 && gFocus != nullptr) {
            gFocus->flags &= ~RF_KeyFocus;
            gFocus = nullptr;
        }
        SetSubtreeMask(r, 0xE0000000u);
        return;
    }
    while (r->child != nullptr)
        regRegionDelete(r->child);
    regLinkRemove(r);
    regRemoveAllAccelaratorSequences(r);
    ReleaseHandle(r);
    delete r;
}

regDrawFunction regDrawFunctionSet(region* r, regDrawFunction draw)
{
    const regDrawFunction previous = r->drawFunction;
    r->drawFunction = draw != nullptr ? draw : regNULLRenderFunction;
    return previous;
}

regProcessFunction regFunctionSet(region* r, regProcessFunction process)
{
    const regProcessFunction previous = r->processFunction;
    r->processFunction = process != nullptr ? process : regNULLProcessFunction;
    return previous;
}

regHitTestFunction regHitTestSet(region* r, regHitTestFunction hitTest)
{
    const regHitTestFunction previous = r->hitTest;
    r->hitTest = hitTest;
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
        NeutraliseQueued(r);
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
        a->keysEnabled = disable;
    }
}

void regKeyFocusRegionSet(region* r)
{
    if (gFocus != nullptr)
        gFocus->flags &= ~RF_KeyFocus;
    gFocus = r;
    if (r != nullptr)
        r->flags |= RF_KeyFocus;
}

void regClaimMousePress(region* r)
{
    for (int i = 0; i < 6; ++i) {
        region* holder = gClicked[i];
        if (holder == nullptr)
            continue;
        const bool held = (holder->flags & kButtons[i].holding) != 0;
        holder->flags &= ~kButtons[i].holding;
        gClicked[i] = r;
        if (r != nullptr && held)
            r->flags |= kButtons[i].holding;
    }
}

int32_t regAddAccSeqArray(region* r, KeyEvent kind, int32_t id, int32_t value, int32_t count, const int32_t* keys,
                          const std::string& luaText)
{
    KeySeq seq;
    seq.count = static_cast<uint8_t>(count < 0 ? 0 : count > 4 ? 4 : count);
    for (int i = 0; i < seq.count; ++i)
        seq.keys[i] = keys[i];
    seq.kind = kind;
    seq.id = id;
    seq.value = value;
    seq.luaText = luaText;
    r->keySeqs.push_back(seq);
    if (CoreInput* input = CoreInput::i())
        for (int i = 0; i < seq.count; ++i)
            input->KeyCBSet(seq.keys[i], regKeyHandler, r->handle);
    return static_cast<int32_t>(r->keySeqs.size()) - 1;
}

void regRemoveAllAccelaratorSequences(region* r)
{
    if (CoreInput* input = CoreInput::i())
        for (const KeySeq& seq : r->keySeqs)
            for (int i = 0; i < seq.count; ++i)
                input->KeyCBClear(seq.keys[i]);
    r->keySeqs.clear();
}

regHookFunction regSetPredrawFunction(regHookFunction fn)
{
    const regHookFunction previous = gPredraw;
    gPredraw = fn;
    return previous;
}

regHookFunction regSetPostdrawFunction(regHookFunction fn)
{
    const regHookFunction previous = gPostdraw;
    gPostdraw = fn;
    return previous;
}

regInputFunction regSetInputCB(regInputFunction fn)
{
    const regInputFunction previous = gInputCB;
    gInputCB = fn;
    return previous;
}

void regKeyHandler(int keyId, int code, int regionHandle)
{
    if (gFocus != nullptr)
        return;
    if (region* r = FromHandle(regionHandle))
        r->keyQueue.push_back(RegionKeyEvent{keyId, code});
}

void regGenericKeyHandler(int keyId, int code, int)
{
    if (gFocus != nullptr)
        gFocus->keyQueue.push_back(RegionKeyEvent{keyId, code});
}

uint32_t regRegionProcess(region* p, uint32_t passMask)
{
    p->flags |= RF_InWalk;
    for (region* c = p->child; c != nullptr;) {
        passMask = regRegionProcess(c, passMask);
        region* next = c->next;
        if (c->flags & RF_DeletePending)
            regRegionDelete(c);
        c = next;
    }
    uint32_t result = passMask;

    if ((((passMask & p->mask & RegionEvent::AllKeys) == RegionEvent::AllKeys) && p->keysEnabled) || p == gFocus) {
        for (size_t i = 0; i < p->keyQueue.size(); ++i) {
            const RegionKeyEvent event = p->keyQueue[i];
            regProcessKeyEvent(p, event);
            if (gInputCB != nullptr)
                gInputCB(event.key, event.event);
        }
    }
    p->keyQueue.clear();

    uint32_t wheel = 0;
    if (IsKeyDown(kWheelUp))
        wheel = RegionEvent::WheelUp;
    else if (IsKeyDown(kWheelDown))
        wheel = RegionEvent::WheelDown;
    if (wheel != 0) {
        void* hit = nullptr;
        if (regMouseInRegion(p, hit))
            regFunctionCall(p, hit, wheel, 0, 0, passMask);
    }

    bool free = (p->mask & RegionEvent::AllMouse) != 0;
    for (region* holder : gClicked)
        if (holder != nullptr && holder != p)
            free = false;
    if (free) {
        bool down[6] = {IsKeyDown(kLeftButton), IsKeyDown(kRightButton), IsKeyDown(kCentreButton), false, false, false};
        const int32_t doubleKeys[3] = {kLeftDouble, kRightDouble, kCentreDouble};
        for (int b = 0; b < 3; ++b) {
            if (!IsKeyDown(doubleKeys[b]))
                continue;
            if (p->mask & kButtons[3 + b].press)
                down[3 + b] = true;
            else
                down[b] = true;
        }
        void* hit = nullptr;
        const bool inside = regMouseInRegion(p, hit);
        if (inside && (p->flags & RF_CursorInside) == 0) {
            p->flags |= RF_CursorInside;
            regFunctionCall(p, hit, RegionEvent::Enter, 0, 0, passMask);
        } else if (!inside && (p->flags & RF_CursorInside) != 0) {
            p->flags &= ~RF_CursorInside;
            regFunctionCall(p, hit, RegionEvent::Exit, 0, 0, passMask);
        }
        for (int b = 0; b < 6; ++b) {
            const Button& button = kButtons[b];
            if (down[b] && (p->flags & button.holding) != 0) {
                if (gClicked[b] == p)
                    regFunctionCall(p, hit, button.hold, 0, 0, passMask);
            } else if (down[b] && inside) {
                // The holder first, so that the process function may hand the hold on.
                gClicked[b] = p;
                if (regFunctionCall(p, hit, button.press, 0, 0, passMask)) {
                    p->flags |= button.holding;
                    gClicked[b] = p;
                    result &= ~RegionEvent::AllPressRelease;
                }
            } else if (!down[b]) {
                if (gClicked[b] == p)
                    gClicked[b] = nullptr;
                if (p->flags & button.holding) {
                    regFunctionCall(p, hit, button.release, 0, 0, passMask);
                    result &= ~RegionEvent::AllPressRelease;
                    p->flags &= ~button.holding;
                }
            }
        }
    }

    p->flags &= ~RF_InWalk;
    QueueSubtree(p);
    if (p->lastQueuedFrame < gDrawCount) {
        p->lastQueuedFrame = gDrawCount;
        FunctionAdd(p->drawFunction, p);
    }
    if ((p->flags & RF_Disabled) == 0 && (p->mask & RegionEvent::Modal) != 0 && (passMask & RegionEvent::Modal) != 0)
        return 0;
    return result;
}

void regFunctionsDraw()
{
    if (gPredraw != nullptr)
        gPredraw();
    if (gDrawTask != nullptr && gDrawTask->drawingEnabled) {
        for (int i = gDrawTask->count - 1; i >= 0; --i) {
            const DrawEntry entry = gDrawTask->entries[i];
            if (entry.owner != nullptr)
                entry.draw(entry.owner);
        }
        ++gDrawCount;
        if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
            screens->DrawFunction();
    }
    if (gPostdraw != nullptr)
        gPostdraw();
    if (gDrawTask != nullptr)
        gDrawTask->count = 0;
}

bool regDrawingEnabled() { return gDrawTask != nullptr && gDrawTask->drawingEnabled; }

void regSetDrawingEnabled(bool enabled)
{
    if (gDrawTask != nullptr)
        gDrawTask->drawingEnabled = enabled;
}

int regDrawQueueCount() { return gDrawTask != nullptr ? gDrawTask->count : 0; }
int regDrawQueueCapacity() { return gDrawTask != nullptr ? gDrawTask->capacity : 0; }

void regUpdate(float dt)
{
    Cursor::cacheFramePos();
    regRegionProcess(gUpdateTask != nullptr ? gUpdateTask->start : &gRoot, 0xFFFFFFFFu);
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->UpdateFunction(dt);
}

void Region::CoreEvent(int, int, int)
{
    if (!gModuleInit)
        return;
    // Core input has put the cursor where this button's message was made: the regions hit-test
    // there, not at the place cached at the start of the frame, so that a press and a release
    // arriving in one pass each land where they happened.
    Cursor::cacheFramePos();
    regRegionProcess(&gRoot, 0xFFFFFFFFu);
}
