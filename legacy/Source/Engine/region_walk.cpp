// The legacy region walk: regions with a 32-bit user value and no name, no hit test and no wheel,
// the cursor and keys of the legacy input, accelerators of up to seven keys, dirty marks, deletion
// and excision deferred while a region is walked, and the update task that polls the mouse.
#include "Source/Engine/region.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/region_state.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace {

// Key numbers of the legacy input.
constexpr int kLeftButton = 1, kRightButton = 2, kCentreButton = 4;
constexpr int kLeftDouble = 6, kRightDouble = 7, kCentreDouble = 248;
constexpr int kShiftKey = 16, kControlKey = 17, kAltKey = 18;
// Every event allowed.
constexpr uint32_t kAllEvents = 0xFFFFFFFFu;

// regProcessKeyEvent indexes this table with a sequence's kind, so its order must follow the
// values of INKE_KeyDown, INKE_KeyUp and INKE_KeyRepeat.
const uint32_t kKeyEventBits[3] = {RegionEvent::KeyPressed, RegionEvent::KeyReleased, RegionEvent::KeyRepeated};
const uint32_t kKeysAllowed = RegionEvent::AllKeys;

// The regions that alone take mouse events while the list is not empty.
std::vector<region*> gMouseFocus;

bool IsKeyDown(int key)
{
    const InputInterface* input = InputInterface::i();
    return input != nullptr && input->keyIsDown(key);
}

// Only clears the links and frees nothing, so the children must be gone already: regStartup runs
// regShutdown first when the module is up. With a zero mask the root takes no key or mouse events
// of its own and only carries the walk to its children.
void ResetRoot()
{
    RegionTree::gRoot.x = RegionTree::gRoot.y = RegionTree::gRoot.width = RegionTree::gRoot.height = 0.0f;
    RegionTree::gRoot.drawFunction = regNULLRenderFunction;
    RegionTree::gRoot.processFunction = regNULLProcessFunction;
    RegionTree::gRoot.luaFunction = nullptr;
    RegionTree::gRoot.parent = RegionTree::gRoot.child = RegionTree::gRoot.previous = RegionTree::gRoot.next = nullptr;
    RegionTree::gRoot.mask = 0;
    RegionTree::gRoot.flags = RF_Visible;
    RegionTree::gRoot.keySeqs.clear();
    RegionTree::gRoot.keyQueue.clear();
    RegionTree::gRoot.userData = 0;
    RegionTree::gRoot.lastQueuedFrame = 0;
    RegionTree::gRoot.keysEnabled = true;
}

void SetDirtySubtree(region* r)
{
    r->flags |= RF_Dirty;
    for (region* c = r->child; c != nullptr; c = c->next)
        SetDirtySubtree(c);
}

// Drops the key focus when the region takes keys, disables its subtree and marks it.
void MarkPending(region* r, uint32_t pending)
{
    r->flags |= pending;
    if ((r->mask & RegionEvent::AllKeys) != 0 && RegionTree::gFocus != nullptr) {
        RegionTree::gFocus->flags &= ~RF_KeyFocus;
        RegionTree::gFocus = nullptr;
    }
    // The subtree stays linked until the parent's walk reaches it; disabling it makes
    // regFunctionCall refuse its events until then, apart from Key.
    regRecursiveDisable(r, true);
}

// Frees a region already unlinked: its accelerators and the region itself.
void FreeRegion(region* r)
{
    // The input was given this region as callback data, so the keys are unregistered while the
    // pointer is still good.
    regRemoveAllAccelaratorSequences(r);
    // A freed pointer left in the list would keep it non-empty and shut the other regions out of
    // mouse events.
    regMouseFocusSet(r, false);
    delete r;
}

}  // namespace

int RegionTree::RegUpdateTask::taskFunction(float dt)
{
    regUpdate(dt);
    return 0;
}

// The interface screens over the queued regions' drawing, once the interface runs.
void RegionTree::DrawScreens()
{
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing())
        if (screens->IsCreated())
            UI::NewUIScreenManager::DrawFunction();
}

namespace {

// The screens' update and input sweep after the tree has delivered its input.
void UpdateScreens(float dt)
{
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing())
        if (screens->IsCreated())
            screens->UpdateFunction(dt);
}

}  // namespace

uint32_t regNULLProcessFunction(region*, int32_t, uint32_t, int32_t, uint32_t) { return 0; }

bool regStartup()
{
    if (RegionTree::gModuleInit)
        regShutdown();
    RegionTree::gDrawTask = new RegionTree::RegDrawTask(RegionTree::kDrawQueueCapacity);
    RegionTree::gDrawCount = 0;
    ResetRoot();
    RegionTree::gUpdateTask = new RegionTree::RegUpdateTask(&RegionTree::gRoot);
    RegionTree::gModuleInit = true;
    for (region*& holder : RegionTree::gClicked)
        holder = nullptr;
    RegionTree::gFocus = nullptr;
    if (InputInterface* input = InputInterface::i())
        input->setGenericKeyFunc(regGenericKeyHandler, nullptr);
    return true;
}

bool regShutdown()
{
    // The loop ends because each call unlinks the head child. That holds only outside a walk: a
    // region being walked is merely marked and stays at the head.
    while (RegionTree::gRoot.child != nullptr)
        regRegionDelete(RegionTree::gRoot.child);
    gMouseFocus.clear();
    regTasksStop();
    delete RegionTree::gUpdateTask;
    RegionTree::gUpdateTask = nullptr;
    delete RegionTree::gDrawTask;
    RegionTree::gDrawTask = nullptr;
    RegionTree::gModuleInit = false;
    if (InputInterface* input = InputInterface::i())
        input->removeGenericKeyFunc(regGenericKeyHandler);
    return true;
}

region* regChildAlloc(region* parent, int32_t userData, float x, float y, float width, float height, int32_t,
                      uint32_t mask, bool exclusive)
{
    region* r = new region;
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    // Both functions start as do-nothing ones because regFunctionCall calls the process function,
    // and the walk queues the draw function, without a null test.
    r->drawFunction = regNULLRenderFunction;
    r->processFunction = regNULLProcessFunction;
    r->mask = mask;
    r->flags = RF_NewRegion;
    r->userData = userData;
    r->keysEnabled = true;
    if (parent == nullptr)
        parent = &RegionTree::gRoot;
    if (exclusive)
        regChildInsertExclusive(r, parent);
    else
        regChildInsert(r, parent);
    return r;
}

// Outside a walk the children go first and the region last. The root is refused because it is not
// allocated with new. During a walk regRegionProcess still reads the region after its process
// function returns, so the memory must outlive that call; the mark leaves the freeing to the
// parent's loop.
void regRegionDelete(region* r)
{
    if (r == nullptr || r == &RegionTree::gRoot)
        return;
    if (r->flags & RF_InWalk) {
        MarkPending(r, RF_DeletePending);
        return;
    }
    while (r->child != nullptr)
        regRegionDelete(r->child);
    regLinkRemove(r);
    FreeRegion(r);
}

void regRegionExcise(region* r)
{
    if (r == nullptr || r == &RegionTree::gRoot)
        return;
    if (r->flags & RF_InWalk) {
        MarkPending(r, RF_ExcisePending);
        return;
    }
    region* parent = r->parent != nullptr ? r->parent : &RegionTree::gRoot;
    region* children = r->child;
    r->child = nullptr;
    regLinkRemove(r);
    for (region* c = children; c != nullptr;) {
        // Read before the insert, which relinks the child into the parent's list.
        region* next = c->next;
        regChildInsert(c, parent);
        c = next;
    }
    FreeRegion(r);
}

void regRecursiveDisable(region* r, bool disable)
{
    regSetDisabled(r, disable);
    for (region* c = r->child; c != nullptr; c = c->next)
        regRecursiveDisable(c, disable);
}

void regDirtyChildren(region* r)
{
    for (region* c = r->child; c != nullptr; c = c->next)
        c->flags |= RF_Dirty;
}

// The mark is used up at the start of the region's next walk, before its children are visited, so
// children added until then are marked dirty too.
void regRecursiveSetDirty(region* r) { r->flags |= RF_NeedsRecursiveDirty; }

void regMouseFocusSet(region* r, bool focus)
{
    const auto found = std::find(gMouseFocus.begin(), gMouseFocus.end(), r);
    if (focus && found == gMouseFocus.end())
        gMouseFocus.push_back(r);
    else if (!focus && found != gMouseFocus.end())
        gMouseFocus.erase(found);
}

int32_t regAddAccSeqArray(region* r, KeyEvent kind, int32_t a, int32_t b, int32_t count, const int32_t* keys,
                          const std::string& luaFunction)
{
    KeySeq seq;
    // The sequence holds seven keys: a longer list is cut there rather than written past them.
    const int32_t kept = count < 0 ? 0 : count > 7 ? 7 : count;
    // Nine keys are cut to the first seven, which makes the seventh the firing key; a negative
    // count gives an empty sequence, which IsComboKeyPressed refuses.
    seq.count = static_cast<uint8_t>(kept);
    for (int32_t i = 0; i < kept; ++i)
        seq.keys[i] = static_cast<uint8_t>(keys[i]);
    seq.kind = kind;
    seq.a = a;
    seq.b = b;
    seq.luaFunction = luaFunction;
    r->keySeqs.push_back(seq);
    // The held keys are registered as well as the firing one. Their events also reach the region's
    // queue, but they do not match as the last key of this sequence.
    if (InputInterface* input = InputInterface::i())
        for (int32_t i = 0; i < kept; ++i)
            input->setKeyFunc(seq.keys[i], regKeyHandler, r);
    return static_cast<int32_t>(r->keySeqs.size()) - 1;
}

void regRemoveAllAccelaratorSequences(region* r)
{
    if (InputInterface* input = InputInterface::i())
        for (const KeySeq& seq : r->keySeqs)
            for (int i = 0; i < seq.count; ++i)
                input->removeKeyFunc(seq.keys[i]);
    r->keySeqs.clear();
}

bool regMouseInRegion(region* r)
{
    const InputInterface* input = InputInterface::i();
    if (input == nullptr)
        return false;
    float x = 0.0f, y = 0.0f;
    input->getCursorPosition(x, y);
    // With y 0.5 and height 0.25, a cursor at 0.5 is tested as 0.4999 and falls outside, while one
    // at 0.75 is tested as 0.7499 and falls inside. The x test has no such shift: the left edge is
    // inside and the right edge outside.
    return x >= r->x && y - 0.0001f >= r->y && x < r->x + r->width && y - 0.0001f < r->y + r->height;
}

bool regFunctionCall(region* r, uint32_t event, int32_t a, uint32_t b, const uint32_t* allowed)
{
    if ((r->flags & (RF_DeletePending | RF_ExcisePending)) != 0)
        return false;
    if ((r->flags & RF_Disabled) != 0 && event != RegionEvent::Key)
        return false;
    const uint32_t pass = allowed != nullptr ? *allowed : kAllEvents;
    if ((event & pass) != event || (event & r->mask) != event)
        return false;
    const uint32_t result = r->processFunction(r, r->userData, event, a, b);
    // The region is read again after its process function. If that function deletes its own region
    // during a walk, the region is only marked, so it still exists here.
    if (result & kRegionResultDirty)
        r->flags |= RF_Dirty;
    return true;
}

bool IsComboKeyPressed(const KeySeq& seq, const RegionKeyEvent& event)
{
    // For keys {17, 83} only an event of key 83 passes, and then key 17 must be down. The count is
    // tested first because an empty sequence has no last key to read.
    if (seq.count == 0 || seq.keys[seq.count - 1] != event.key)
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
        // The longest match wins: with {83} and {17, 83} both satisfied, the two-key sequence is
        // chosen. Between equal lengths the one added first stays.
        for (const KeySeq& seq : p->keySeqs)
            if (seq.kind == INKE_KeyDown && IsComboKeyPressed(seq, event) &&
                (chosen == nullptr || seq.count > chosen->count))
                chosen = &seq;
        if (chosen != nullptr && chosen->count == 1) {
            const int k = chosen->keys[0];
            // A modifier counts as held during its own press, so without the exemption a sequence
            // of Shift alone could not fire. Digits fire with or without a modifier.
            const bool exempt = (k >= '0' && k <= '9') || k == kShiftKey || k == kControlKey || k == kAltKey;
            // A modifier held turns a plain key into another command, which this sequence is not.
            if (!exempt && (IsKeyDown(kShiftKey) || IsKeyDown(kControlKey) || IsKeyDown(kAltKey)))
                chosen = nullptr;
        }
    } else if (event.event == INKE_KeyUp) {
        for (const KeySeq& seq : p->keySeqs)
            if (seq.kind == INKE_KeyUp && seq.count == 1 && seq.keys[0] == event.key)
                chosen = &seq;
    }
    KeySeq made;
    // An event without a sequence, which includes each repeat, goes only to the focus region, as a
    // made-up sequence carrying the key number in both parameters.
    if (chosen == nullptr) {
        if (p != RegionTree::gFocus)
            return;
        made.count = 1;
        made.keys[0] = static_cast<uint8_t>(event.key);
        made.kind = event.event;
        made.a = made.b = event.key;
        chosen = &made;
    }
    // The sequence may go with the region during the call: keep what is needed.
    const KeySeq seq = *chosen;
    if (!seq.luaFunction.empty()) {
        if ((p->flags & (RF_DeletePending | RF_ExcisePending)) == 0 && p->luaFunction != nullptr)
            p->luaFunction(p, seq.luaFunction);
    } else if (seq.kind >= INKE_KeyDown && seq.kind <= INKE_KeyRepeat) {
        // The range test above guards the table index. The walk has already decided whether this
        // region may have keys, so only its own mask and flags are left to decide here.
        regFunctionCall(p, kKeyEventBits[seq.kind], seq.a, static_cast<uint32_t>(seq.b), &kKeysAllowed);
    }
}

void regKeyHandler(int key, KeyEvent kind, void* user)
{
    // While a region has the key focus, regGenericKeyHandler queues the key for it; dropping it
    // here keeps one key press from being queued twice.
    if (RegionTree::gFocus != nullptr || user == nullptr)
        return;
    static_cast<region*>(user)->keyQueue.push_back(RegionKeyEvent{key, kind});
}

void regGenericKeyHandler(int key, KeyEvent kind, void*)
{
    if (RegionTree::gFocus != nullptr)
        RegionTree::gFocus->keyQueue.push_back(RegionKeyEvent{key, kind});
}

// Allowed bits flow through the children in list order and then to the region itself, so a child
// gets its input before its parent. The return value is what remains for later siblings and the
// parent. RF_InWalk covers the whole visit, so deletions asked for by callbacks are deferred.
uint32_t regRegionProcess(region* p, uint32_t allowed)
{
    p->flags |= RF_InWalk;
    if (p->flags & RF_NeedsRecursiveDirty) {
        SetDirtySubtree(p);
        p->flags &= ~RF_NeedsRecursiveDirty;
    }
    uint32_t running = allowed;
    for (region* c = p->child; c != nullptr;) {
        running = regRegionProcess(c, running);
        // Read after the child's visit, since its callbacks may change the list, and before the
        // child can be freed. The child's own visit has cleared its RF_InWalk, so the delete or
        // excise below takes effect at once.
        region* next = c->next;
        if (c->flags & RF_DeletePending) {
            regRegionDelete(c);
        } else if (c->flags & RF_ExcisePending) {
            // The excised region's children join the end of this list and are walked after it.
            regRegionExcise(c);
        }
        c = next;
    }
    // The region's own events are tested against running, while what it takes is cut from result.
    // A press of one button therefore does not block its other buttons in the same visit.
    uint32_t result = running;

    // All four key bits are needed, both in the mask and in what the children left; a mask with
    // KeyPressed alone gets no keys. The focus region skips this test, so it receives keys even
    // behind a modal region.
    if ((((running & RegionEvent::AllKeys) == RegionEvent::AllKeys &&
          (p->mask & RegionEvent::AllKeys) == RegionEvent::AllKeys && p->keysEnabled) ||
         p == RegionTree::gFocus)) {
        // The size is read again on each round and the event is copied, because a callback may add
        // to the queue and move its storage.
        for (size_t i = 0; i < p->keyQueue.size(); ++i) {
            const RegionKeyEvent event = p->keyQueue[i];
            regProcessKeyEvent(p, event);
            if (RegionTree::gInputCB != nullptr)
                RegionTree::gInputCB(event.key, event.event);
        }
    }
    // Cleared even when nothing was delivered, so keys refused now do not fire in a later walk.
    p->keyQueue.clear();

    bool free = (p->mask & RegionEvent::AllMouse) != 0;
    if (free && !gMouseFocus.empty() && std::find(gMouseFocus.begin(), gMouseFocus.end(), p) == gMouseFocus.end())
        free = false;
    // A region holding one of the six button slots shuts the others out of all cursor and button
    // events, so a drag that leaves it still belongs to it.
    for (region* holder : RegionTree::gClicked)
        if (holder != nullptr && holder != p)
            free = false;
    if (free) {
        // Slots 0 to 2 are the single presses and 3 to 5 the double presses of the same buttons.
        bool down[6] = {IsKeyDown(kLeftButton), IsKeyDown(kRightButton), IsKeyDown(kCentreButton), false, false, false};
        const int doubleKeys[3] = {kLeftDouble, kRightDouble, kCentreDouble};
        for (int b = 0; b < 3; ++b) {
            if (!IsKeyDown(doubleKeys[b]))
                continue;
            // A double press goes to the double slot only if the mask asks for it; otherwise it
            // counts as a plain press, so a region without double presses still reacts to the
            // second click.
            if (p->mask & RegionTree::kButtons[3 + b].press)
                down[3 + b] = true;
            else
                down[b] = true;
        }
        const bool inside = regMouseInRegion(p);
        if (inside && (p->flags & RF_CursorInside) == 0) {
            // The flag changes whether or not the event gets through, so each crossing is offered
            // once.
            p->flags |= RF_CursorInside;
            regFunctionCall(p, RegionEvent::Enter, 0, 0, &running);
        } else if (!inside && (p->flags & RF_CursorInside) != 0) {
            p->flags &= ~RF_CursorInside;
            regFunctionCall(p, RegionEvent::Exit, 0, 0, &running);
        }
        for (int b = 0; b < 6; ++b) {
            const RegionTree::Button& button = RegionTree::kButtons[b];
            // The cursor position is not tested here: a hold goes on outside the region until the
            // button comes up.
            if (down[b] && (p->flags & button.holding) != 0) {
                if (RegionTree::gClicked[b] == p)
                    regFunctionCall(p, button.hold, 0, 0, &running);
            } else if (down[b] && inside) {
                RegionTree::gClicked[b] = p;
                if (regFunctionCall(p, button.press, 0, 0, &running)) {
                    p->flags |= button.holding;
                    // From 0xFFFFFFFF this leaves 0xFE0781FF: the press and release bits, single
                    // and double, are gone, while enter, exit, hold and key bits stay for the
                    // regions after this one.
                    result &= RegionEvent::HeldPassMask;
                }
            } else if (!down[b]) {
                if (RegionTree::gClicked[b] == p)
                    RegionTree::gClicked[b] = nullptr;
                // The holding bit is set only by a delivered press, so a release follows only such
                // a press, wherever the cursor is. It is cleared after the call, so the process
                // function still sees it.
                if (p->flags & button.holding) {
                    regFunctionCall(p, button.release, 0, 0, &running);
                    p->flags &= ~button.holding;
                    result &= RegionEvent::HeldPassMask;
                }
            }
        }
    }

    p->flags &= ~RF_InWalk;
    RegionTree::QueueSubtree(p);
    // MouseEvent can walk the tree again between two draws; comparing with the draw count queues
    // the draw function only once per draw pass.
    if (p->lastQueuedFrame < RegionTree::gDrawCount) {
        p->lastQueuedFrame = RegionTree::gDrawCount;
        RegionTree::FunctionAdd(p->drawFunction, p);
    }
    p->flags &= ~RF_Dirty;
    // A modal region that is not disabled leaves no bits at all, so regFunctionCall refuses mouse
    // events for its later siblings and its parent. The test uses the bits the region was given,
    // not those its children left.
    if ((p->flags & RF_Disabled) == 0 && (allowed & RegionEvent::Modal) != 0 && (p->mask & RegionEvent::Modal) != 0)
        return 0;
    return result;
}

void regUpdate(float dt)
{
    // The mouse is polled before the walk, which reads buttons and cursor from the input. When the
    // input is not active the poll is skipped, but the walk still runs so that marked regions are
    // freed and drawing is queued.
    if (InputInterface* input = InputInterface::i())
        if (input->getActive())
            input->pollMouse();
    region* start = RegionTree::gUpdateTask != nullptr ? RegionTree::gUpdateTask->start : &RegionTree::gRoot;
    regRegionProcess(start, kAllEvents);
    UpdateScreens(dt);
}

void Region::MouseEvent(unsigned int)
{
    // Before regStartup, or after regShutdown, the root has no tree to serve, so the call does
    // nothing.
    if (!RegionTree::gModuleInit)
        return;
    if (InputInterface* input = InputInterface::i())
        input->pollMouse();
    regRegionProcess(&RegionTree::gRoot, kAllEvents);
}
