// The current edition's region walk: regions allocated with a name, a pointer of user data and a
// number core input's callbacks carry, the cursor's frame position and the hit test, the wheel,
// accelerators of up to four keys that core input resolves as combinations, deletion, and the
// update task's work with the interface screens.
#include "Source/Engine/region.h"

#include <cstdint>
#include <vector>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/region_state.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Key ids of core input.
constexpr int32_t kLeftButton = 1, kRightButton = 2, kWheelUp = 3, kCentreButton = 4, kWheelDown = 5;
// A double press arrives from core input as a key of its own beside the three plain buttons;
// regRegionProcess turns it back into a plain press for regions that do not ask for double ones.
constexpr int32_t kLeftDouble = 6, kRightDouble = 7, kCentreDouble = 248;
constexpr int32_t kShiftKey = 16, kControlKey = 17, kAltKey = 18;

// Region numbers for core input's int-sized callback data: index + 1; 0 is the root.
std::vector<region*> gHandles;

// Indexed by a sequence's kind, so the order must stay that of the key codes: press 0, release 1,
// repeat 2.
const uint32_t kKeyEvent2RegEvent[3] = {RegionEvent::KeyPressed, RegionEvent::KeyReleased, RegionEvent::KeyRepeated};

// Without core input every key reads as up, so the walk then finds no button, wheel step or
// modifier.
bool IsKeyDown(int32_t key)
{
    const CoreInput* input = CoreInput::i();
    return input != nullptr && input->KeyStateGet(key).down;
}

// The root is a static object that regChildAlloc never fills, so each field is put back here. Its
// links are dropped without freeing anything, which is why the old tree has to be emptied first.
// With a mask of 0 the root takes no button or cursor events itself and only carries the walk to
// its children.
void ResetRoot()
{
    RegionTree::gRoot.x = RegionTree::gRoot.y = RegionTree::gRoot.width = RegionTree::gRoot.height = 0.0f;
    RegionTree::gRoot.drawFunction = regNULLRenderFunction;
    RegionTree::gRoot.processFunction = regNULLProcessFunction;
    RegionTree::gRoot.hitTest = nullptr;
    RegionTree::gRoot.luaFunction = nullptr;
    RegionTree::gRoot.name = "RootRegion";
    RegionTree::gRoot.parent = RegionTree::gRoot.child = RegionTree::gRoot.previous = RegionTree::gRoot.next = nullptr;
    RegionTree::gRoot.mask = 0;
    RegionTree::gRoot.flags = RF_Visible;
    RegionTree::gRoot.keySeqs.clear();
    RegionTree::gRoot.keyQueue.clear();
    RegionTree::gRoot.userData = nullptr;
    RegionTree::gRoot.lastQueuedFrame = 0;
    RegionTree::gRoot.keysEnabled = true;
    RegionTree::gRoot.handle = 0;
}

// Number 1 is gHandles[0]. The number of a deleted region finds the null left by ReleaseHandle, so
// a late callback is dropped instead of reaching freed memory.
region* FromHandle(int handle)
{
    if (handle == 0)
        return &RegionTree::gRoot;
    if (handle < 0 || static_cast<size_t>(handle) > gHandles.size())
        return nullptr;
    return gHandles[static_cast<size_t>(handle) - 1];
}

// Every bit of status must be in both the pass mask and the region's own mask. With PressLeft
// (0x200) and a region mask of 0x1200 the call goes through, until a region earlier in the walk
// has taken 0x200 out of the pass mask. The return value says that the process function was
// called, not what it answered; the walk gives a region the hold only on true.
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
    // Left and bottom edges belong to the region, right and top edges do not, so neighbours never
    // share a cursor. With x 0.25 and width 0.5, a cursor at 0.25 is inside and one at 0.75 is
    // outside. Lowering y by 0.0001 lets a cursor at the very top, 1.0, still fall in a region
    // that ends there.
    const bool inside = cx >= r->x && cy - 0.0001f >= r->y && cx < r->x + r->width && cy - 0.0001f < r->y + r->height;
    if (!inside)
        return false;
    // The hit test runs only for a cursor already inside the rectangle, so it can narrow the
    // region but not widen it.
    if (r->hitTest != nullptr) {
        hitData = r->hitTest(r, r->userData, cx, cy);
        return hitData != nullptr;
    }
    return true;
}

// The order of the keys matters: {17, 65} matches the event of key 65 while 17 is down, but not
// the event of key 17 while 65 is down. An empty sequence matches nothing.
bool IsComboKeyPressed(const KeySeq& seq, int32_t key)
{
    if (seq.count == 0 || seq.keys[seq.count - 1] != key)
        return false;
    for (int i = 0; i + 1 < seq.count; ++i)
        if (!IsKeyDown(seq.keys[i]))
            return false;
    return true;
}

// Picks at most one sequence for the event and makes at most one call for it, either the Lua
// function or the process function. Repeat events are compared with no stored sequence, so they
// reach only the focus region.
void regProcessKeyEvent(region* p, const RegionKeyEvent& event)
{
    const KeySeq* chosen = nullptr;
    if (event.event == INKE_KeyDown) {
        // The longest matching sequence wins, and of equal ones the earliest added. With {83} and
        // {17, 83} both stored, pressing 83 while 17 is down picks the second.
        for (const KeySeq& seq : p->keySeqs)
            if (seq.kind == INKE_KeyDown && IsComboKeyPressed(seq, event.key) &&
                (chosen == nullptr || seq.count > chosen->count))
                chosen = &seq;
        if (chosen != nullptr && chosen->count == 1) {
            const int32_t k = chosen->keys[0];
            // Digits still fire under a modifier. The modifiers are exempt because a sequence made
            // of Shift alone would otherwise be cancelled by its own key being down.
            const bool exempt = (k >= 48 && k <= 57) || k == kShiftKey || k == kControlKey || k == kAltKey;
            // A modifier held turns a plain letter into another command, which this sequence is not.
            if (!exempt && (IsKeyDown(kControlKey) || IsKeyDown(kAltKey) || IsKeyDown(kShiftKey)))
                chosen = nullptr;
        }
    } else if (event.event == INKE_KeyUp) {
        // Releases match one-key sequences only, whatever modifiers are held, and here the last
        // one added wins.
        for (const KeySeq& seq : p->keySeqs)
            if (seq.kind == INKE_KeyUp && seq.count == 1 && seq.keys[0] == event.key)
                chosen = &seq;
    }
    KeySeq made;
    if (chosen == nullptr) {
        if (p != RegionTree::gFocus)
            return;
        // The focus region gets keys it has no sequence for as well, with the key number as both
        // id and value.
        made.count = 1;
        made.keys[0] = event.key;
        made.kind = static_cast<KeyEvent>(event.event);
        made.id = made.value = event.key;
        chosen = &made;
    }
    // The sequence may go with the region during the call: keep what is needed.
    const KeySeq seq = *chosen;
    // The combination is set only for the length of the call, so that code run by it can ask core
    // input which keys are being resolved; an empty one is put back afterwards.
    CoreInput* input = CoreInput::i();
    if (input != nullptr) {
        CIKeyCombo combo{};
        for (int i = 0; i < seq.count; ++i)
            combo.keys[i] = seq.keys[i];
        combo.count = seq.count;
        input->KeyComboSetResolving(combo);
    }
    // A sequence with a script text never falls back to an event, even when the region has no Lua
    // function.
    if (!seq.luaText.empty()) {
        if ((p->flags & RF_DeletePending) == 0 && p->luaFunction != nullptr)
            p->luaFunction(p, seq.luaText);
    } else if (seq.kind >= INKE_KeyDown && seq.kind <= INKE_KeyRepeat) {
        // The pass mask was already tested by regRegionProcess, or is waived for the focus region,
        // so only the region's own mask and flags decide here. The range check above keeps the
        // table index between 0 and 2.
        regFunctionCall(p, nullptr, kKeyEvent2RegEvent[seq.kind], seq.id, seq.value, RegionEvent::AllKeys);
    }
    if (input != nullptr)
        input->KeyComboSetResolving(CIKeyCombo{});
}

// Only takes bits away, from the region and all its descendants.
void SetSubtreeMask(region* r, uint32_t keep)
{
    r->mask &= keep;
    for (region* c = r->child; c != nullptr; c = c->next)
        SetSubtreeMask(c, keep);
}

void ReleaseHandle(region* r)
{
    // The slot is emptied, not erased: a region's number is its position, and erasing would
    // renumber all later regions.
    if (r->handle > 0 && static_cast<size_t>(r->handle) <= gHandles.size())
        gHandles[static_cast<size_t>(r->handle) - 1] = nullptr;
    r->handle = 0;
}

}  // namespace

int RegionTree::RegUpdateTask::taskFunction(float dt)
{
    regUpdate(dt);
    return 0;
}

void RegionTree::DrawScreens()
{
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->DrawFunction();
}

uint32_t regNULLProcessFunction(region*, void*, void*, int32_t, int32_t, int32_t) { return 0; }


// Starting twice is allowed: the earlier tree and tasks are torn down first, so neither task
// leaks.
bool regStartup()
{
    if (RegionTree::gModuleInit)
        regShutdown();
    RegionTree::gDrawTask = new RegionTree::RegDrawTask(RegionTree::kDrawQueueCapacity);
    RegionTree::gDrawTask->drawingEnabled = !CmdLine::Exist("noRender");
    // No draw pass has run yet: nothing is queued before the first one.
    RegionTree::gDrawCount = 0;
    ResetRoot();
    RegionTree::gUpdateTask = new RegionTree::RegUpdateTask(&RegionTree::gRoot);
    RegionTree::gModuleInit = true;
    for (region*& holder : RegionTree::gClicked)
        holder = nullptr;
    RegionTree::gFocus = nullptr;
    if (CoreInput* input = CoreInput::i())
        input->KeyGenericCBAdd(0, regGenericKeyHandler, 0);
    return true;
}

// Must run outside the walk: a region being walked is only marked by regRegionDelete and stays
// linked, so the loop would not end. The regions go before gHandles is cleared because each
// deletion empties its own slot.
bool regShutdown()
{
    while (RegionTree::gRoot.child != nullptr)
        regRegionDelete(RegionTree::gRoot.child);
    regTasksStop();
    delete RegionTree::gUpdateTask;
    RegionTree::gUpdateTask = nullptr;
    delete RegionTree::gDrawTask;
    RegionTree::gDrawTask = nullptr;
    RegionTree::gModuleInit = false;
    gHandles.clear();
    if (CoreInput* input = CoreInput::i())
        input->KeyGenericCBRemove(0, regGenericKeyHandler);
    return true;
}

// The tree owns the new region, and deleting it or an ancestor frees it; userData stays the
// caller's to free.
region* regChildAlloc(region* parent, void* userData, float x, float y, float width, float height, int32_t,
                      uint32_t mask, const char* name, bool exclusive)
{
    region* r = new region;
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    // The walk calls the process function without a null test, so a region starts with functions
    // that do nothing until its user sets others.
    r->drawFunction = regNULLRenderFunction;
    r->processFunction = regNULLProcessFunction;
    r->name = name != nullptr ? name : "";
    r->mask = mask;
    r->flags = RF_Visible;
    r->userData = userData;
    gHandles.push_back(r);
    r->handle = static_cast<int32_t>(gHandles.size());
    if (parent == nullptr)
        parent = &RegionTree::gRoot;
    if (exclusive)
        regChildInsertExclusive(r, parent);
    else
        regChildInsert(r, parent);
    return r;
}

void regRegionDelete(region* r)
{
    if (r == nullptr || r == &RegionTree::gRoot)
        return;
    // The region's walk is still on the call stack and will use it again, so it must not be freed
    // yet. The parent's loop in regRegionProcess calls this function again once RF_InWalk is
    // cleared.
    if (r->flags & RF_InWalk) {
        r->flags |= RF_DeletePending;
        if ((r->mask & RegionEvent::AllKeys) != 0 && RegionTree::gFocus != nullptr) {
            RegionTree::gFocus->flags &= ~RF_KeyFocus;
            RegionTree::gFocus = nullptr;
        }
        // Strips every input event from the subtree for the rest of the walk but keeps Modal, so a
        // dialog closed by its own button still shields the regions after it in this pass.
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

regHitTestFunction regHitTestSet(region* r, regHitTestFunction hitTest)
{
    const regHitTestFunction previous = r->hitTest;
    r->hitTest = hitTest;
    return previous;
}

// The count is held between 0 and 4. With six keys given the first four are kept, and the fourth
// becomes the one that fires. The result is the sequence's index in the region's list, which stays
// valid until the list is cleared.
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

// This handler is silent while a region has the focus and regGenericKeyHandler is silent while
// none has, so a key known to both is queued once. Queued events wait for the next walk.
void regKeyHandler(int keyId, int code, int regionHandle)
{
    if (RegionTree::gFocus != nullptr)
        return;
    if (region* r = FromHandle(regionHandle))
        r->keyQueue.push_back(RegionKeyEvent{keyId, code});
}

void regGenericKeyHandler(int keyId, int code, int)
{
    if (RegionTree::gFocus != nullptr)
        RegionTree::gFocus->keyQueue.push_back(RegionKeyEvent{keyId, code});
}

// Walks the children first and threads the pass mask through them: what a child takes is missing
// for its later siblings and then for this region, whose own result goes on to the regions after
// it.
uint32_t regRegionProcess(region* p, uint32_t passMask)
{
    p->flags |= RF_InWalk;
    for (region* c = p->child; c != nullptr;) {
        passMask = regRegionProcess(c, passMask);
        // Read after the child's walk, since its process functions may have changed the list, and
        // before the deletion, which frees c.
        region* next = c->next;
        if (c->flags & RF_DeletePending)
            regRegionDelete(c);
        c = next;
    }
    // Kept apart from passMask so that a press taken here is hidden from later regions but not
    // from this region's other buttons in the same pass.
    uint32_t result = passMask;

    // The focus region takes its keys whatever the masks say, even behind a modal region that has
    // set the pass mask to 0.
    if ((((passMask & p->mask & RegionEvent::AllKeys) == RegionEvent::AllKeys) && p->keysEnabled) ||
        p == RegionTree::gFocus) {
        // A call may queue further events and move the vector's storage, hence the index, the size
        // read anew each turn and the copied event.
        for (size_t i = 0; i < p->keyQueue.size(); ++i) {
            const RegionKeyEvent event = p->keyQueue[i];
            regProcessKeyEvent(p, event);
            if (RegionTree::gInputCB != nullptr)
                RegionTree::gInputCB(event.key, event.event);
        }
    }
    // Emptied even when the keys were not taken, so that keys pressed behind a modal region do not
    // fire later when it closes.
    p->keyQueue.clear();

    uint32_t wheel = 0;
    if (IsKeyDown(kWheelUp))
        wheel = RegionEvent::WheelUp;
    else if (IsKeyDown(kWheelDown))
        wheel = RegionEvent::WheelDown;
    // The wheel is not taken out of the result, so every region under the cursor that asks for it
    // gets the step, up to a modal one.
    if (wheel != 0) {
        void* hit = nullptr;
        if (regMouseInRegion(p, hit))
            regFunctionCall(p, hit, wheel, 0, 0, passMask);
    }

    // While another region holds any button, this one gets no button or cursor events at all, so a
    // drag that leaves its region stays with it.
    bool free = (p->mask & RegionEvent::AllMouse) != 0;
    for (region* holder : RegionTree::gClicked)
        if (holder != nullptr && holder != p)
            free = false;
    if (free) {
        bool down[6] = {IsKeyDown(kLeftButton), IsKeyDown(kRightButton), IsKeyDown(kCentreButton), false, false, false};
        const int32_t doubleKeys[3] = {kLeftDouble, kRightDouble, kCentreDouble};
        for (int b = 0; b < 3; ++b) {
            if (!IsKeyDown(doubleKeys[b]))
                continue;
            // A region that does not ask for double presses sees an ordinary press instead, so
            // fast clicking loses no clicks there.
            if (p->mask & RegionTree::kButtons[3 + b].press)
                down[3 + b] = true;
            else
                down[b] = true;
        }
        void* hit = nullptr;
        const bool inside = regMouseInRegion(p, hit);
        // The flag changes even when the call is refused: a region enabled while the cursor is
        // already inside gets no Enter until the cursor leaves and returns.
        if (inside && (p->flags & RF_CursorInside) == 0) {
            p->flags |= RF_CursorInside;
            regFunctionCall(p, hit, RegionEvent::Enter, 0, 0, passMask);
        } else if (!inside && (p->flags & RF_CursorInside) != 0) {
            p->flags &= ~RF_CursorInside;
            regFunctionCall(p, hit, RegionEvent::Exit, 0, 0, passMask);
        }
        for (int b = 0; b < 6; ++b) {
            const RegionTree::Button& button = RegionTree::kButtons[b];
            if (down[b] && (p->flags & button.holding) != 0) {
                if (RegionTree::gClicked[b] == p)
                    regFunctionCall(p, hit, button.hold, 0, 0, passMask);
            } else if (down[b] && inside) {
                // The holder first, so that the process function may hand the hold on.
                RegionTree::gClicked[b] = p;
                if (regFunctionCall(p, hit, button.press, 0, 0, passMask)) {
                    p->flags |= button.holding;
                    RegionTree::gClicked[b] = p;
                    result &= ~RegionEvent::AllPressRelease;
                }
            } else if (!down[b]) {
                if (RegionTree::gClicked[b] == p)
                    RegionTree::gClicked[b] = nullptr;
                // The release reaches the region that took the press even when the cursor has left
                // it; the hit data is then null.
                if (p->flags & button.holding) {
                    regFunctionCall(p, hit, button.release, 0, 0, passMask);
                    result &= ~RegionEvent::AllPressRelease;
                    p->flags &= ~button.holding;
                }
            }
        }
    }

    p->flags &= ~RF_InWalk;
    RegionTree::QueueSubtree(p);
    // Queues a region once per draw pass even if CoreEvent walks the tree again. With gDrawCount
    // at 5, the first walk finds 4, queues and stores 5; the next finds 5 and skips.
    if (p->lastQueuedFrame < RegionTree::gDrawCount) {
        p->lastQueuedFrame = RegionTree::gDrawCount;
        RegionTree::FunctionAdd(p->drawFunction, p);
    }
    // The regions after a modal one, its ancestors included, get no more events but are still
    // walked, so they are still drawn.
    if ((p->flags & RF_Disabled) == 0 && (p->mask & RegionEvent::Modal) != 0 && (passMask & RegionEvent::Modal) != 0)
        return 0;
    return result;
}

void regUpdate(float dt)
{
    // Cached before the walk, so that every region is tested against the same position.
    Cursor::cacheFramePos();
    region* start = RegionTree::gUpdateTask != nullptr ? RegionTree::gUpdateTask->start : &RegionTree::gRoot;
    regRegionProcess(start, 0xFFFFFFFFu);
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->UpdateFunction(dt);
}

void Region::CoreEvent(int, int, int)
{
    if (!RegionTree::gModuleInit)
        return;
    // Core input has put the cursor where this button's message was made: the regions hit-test
    // there, not at the place cached at the start of the frame, so that a press and a release
    // arriving in one pass each land where they happened.
    Cursor::cacheFramePos();
    regRegionProcess(&RegionTree::gRoot, 0xFFFFFFFFu);
}
