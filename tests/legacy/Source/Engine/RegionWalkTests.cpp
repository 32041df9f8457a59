// The legacy region tree's walk under a scripted legacy input: the platform's input interface with
// its keys pressed and released as the window procedure would and its cursor placed; each step of a
// script lists the process-function calls the walk from the root must make, in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"

namespace {

// Scripted cursor moves and key changes drive walks over a small region tree, and the tests
// compare the calls those walks make with a written list. The process functions append to one
// shared list instead of checking anything themselves, so order, missing calls and surplus calls
// show up in a single comparison. The fixture starts the input and then the region tree, and shuts
// them down in reverse. A script empties the list before each walk, but key, cursor and hover
// state carry over from step to step, so steps can't be reordered or removed on their own.
struct Call {
    int32_t user;
    uint32_t event;
    int32_t a;
    // Comparing two call lists with EXPECT_EQ relies on this, element by element and in order.
    bool operator==(const Call& other) const
    {
        return user == other.user && event == other.event && a == other.a;
    }
};
// gtest finds this by argument lookup when a comparison fails. The stream goes back to decimal
// after the event, otherwise the parameter would print in hex too.
std::ostream& operator<<(std::ostream& out, const Call& call)
{
    return out << "{" << call.user << ", 0x" << std::hex << call.event << std::dec << ", " << call.a << "}";
}

// The list is a function-local static, so it outlives a single test; SetUp and Run clear it so
// that no calls leak into the next comparison.
std::vector<Call>& Calls()
{
    static std::vector<Call> calls;
    return calls;
}

// Drops the last parameter, so scripts can't check it. The zero result carries no dirty bit,
// unlike that of MarksDirty.
uint32_t Recording(region*, int32_t user, uint32_t event, int32_t a, uint32_t)
{
    Calls().push_back(Call{user, event, a});
    return 0;
}

// Deletes its own region when the cursor enters it, and checks the region is still whole.
uint32_t DeletesItself(region* r, int32_t user, uint32_t event, int32_t a, uint32_t b)
{
    // The call is recorded before the deletion, so the script still expects an Enter from the
    // deleted region.
    Recording(r, user, event, a, b);
    if (event == RegionEvent::Enter) {
        regRegionDelete(r);
        // Reading r after deleting it is valid only because the walk that called this function is
        // still running and the freeing waits for it.
        EXPECT_NE(r->flags & RF_DeletePending, 0u) << "marked, not freed, while its walk runs";
        EXPECT_EQ(r->userData, user);
    }
    return 0;
}

// A region's Lua function: the name it was called with, as the call's parameter count.
void LuaRecording(region* r, const std::string& name)
{
    // Event 0 sets a Lua call apart from a process-function call. The name is checked by length
    // only: "OnKeyL" has six letters and is recorded as {5, 0, 6} for region 5.
    Calls().push_back(Call{r->userData, 0, static_cast<int32_t>(name.size())});
}

uint32_t MarksDirty(region* r, int32_t user, uint32_t event, int32_t a, uint32_t b)
{
    Recording(r, user, event, a, b);
    return kRegionResultDirty;
}

// One step of a script: the cursor, the keys that go down (positive) or up (negative), what the walk
// from the root calls.
struct Step {
    const char* what;
    float x, y;
    // Applied in order, all before the step's single walk, so {'B', -'B'} is a full press and
    // release seen by one walk. A key not lifted stays down for the following steps.
    std::vector<int> keys;
    std::vector<Call> expected;
};

class RegionWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gPlatSpawn(); }

    void SetUp() override
    {
        // The input must exist and be initialized before the region tree starts; SetUpTestSuite
        // has spawned the platform once for the whole suite by then.
        InputImpl* input = InputImpl::i();
        ASSERT_NE(input, nullptr);
        input->initialize();
        ASSERT_TRUE(regStartup());
        Calls().clear();
    }

    void TearDown() override
    {
        regShutdown();
        InputImpl::i()->denitialize();
    }

    // A null parent puts the region under the root. Siblings are walked in the order they were
    // added, so the order of Add calls in a test decides who is offered a press first.
    static region* Add(region* parent, int32_t user, float x, float y, float w, float h, uint32_t mask,
                       regProcessFunction process = Recording)
    {
        region* r = regChildAlloc(parent, user, x, y, w, h, 0, mask, false);
        regFunctionSet(r, process);
        return r;
    }

    static void Run(const std::vector<Step>& script)
    {
        InputImpl* input = InputImpl::i();
        for (const Step& step : script) {
            SCOPED_TRACE(step.what);
            input->setCursorPosition(step.x, step.y);
            for (int key : step.keys)
                input->key(key < 0 ? -key : key)->setDown(key > 0, true);
            // Cleared after the keys change and just before the walk, so the comparison covers
            // only calls made by the walk itself, accelerator calls included.
            Calls().clear();
            regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
            EXPECT_EQ(Calls(), step.expected);
        }
    }
};

constexpr uint32_t kMouse = RegionEvent::Enter | RegionEvent::Exit | RegionEvent::PressLeft | RegionEvent::HoldLeft |
                            RegionEvent::ReleaseLeft | RegionEvent::PressRight | RegionEvent::ReleaseRight;
constexpr uint32_t kDouble = RegionEvent::DoublePressLeft | RegionEvent::DoubleHoldLeft | RegionEvent::DoubleReleaseLeft;

TEST_F(RegionWalkTest, CursorEdgesButtonsHoldsAndDoublePressesUnderTheLegacyInput)
{
    // A, the left half, before B, the whole window, which alone asks for double presses.
    Add(nullptr, 1, 0.0f, 0.0f, 0.5f, 1.0f, kMouse);
    // B also covers A's half, so a press there shows that the earlier sibling takes it and B hears
    // nothing.
    Add(nullptr, 2, 0.0f, 0.0f, 1.0f, 1.0f, kMouse | kDouble);
    // E: a quarter in the middle, for its edges.
    Add(nullptr, 3, 0.25f, 0.25f, 0.5f, 0.5f, RegionEvent::Enter | RegionEvent::Exit);
    // The edge rules differ by axis: x includes the left edge and excludes the right, while y
    // excludes its start and includes its end. E spans 0.25 to 0.75 both ways, so y = 0.25 is
    // outside and y = 0.75 inside. B is entered once, in the first step, and never left, so no
    // later step expects another Enter from it.
    Run({
        {"on E's edge at y: outside E", 0.5f, 0.25f, {}, {{2, RegionEvent::Enter, 0}}},
        {"on E's edge at y + height: inside", 0.5f, 0.75f, {}, {{3, RegionEvent::Enter, 0}}},
        {"on E's right edge: outside", 0.75f, 0.5f, {}, {{3, RegionEvent::Exit, 0}}},
        {"on E's left edge: inside E, and inside A", 0.25f, 0.5f, {},
         {{1, RegionEvent::Enter, 0}, {3, RegionEvent::Enter, 0}}},
        {"left pressed over A: A holds it, B is passed over", 0.25f, 0.5f, {1}, {{1, RegionEvent::PressLeft, 0}}},
        {"held and moved out: A keeps it", 0.6f, 0.5f, {},
         {{1, RegionEvent::Exit, 0}, {1, RegionEvent::HoldLeft, 0}}},
        {"released: A alone hears it", 0.6f, 0.5f, {-1}, {{1, RegionEvent::ReleaseLeft, 0}}},
        {"pressed over B alone", 0.6f, 0.5f, {1}, {{2, RegionEvent::PressLeft, 0}}},
        {"released over B", 0.6f, 0.5f, {-1}, {{2, RegionEvent::ReleaseLeft, 0}}},
        {"a double press over A, which has no double bit: a plain press", 0.25f, 0.5f, {6},
         {{1, RegionEvent::Enter, 0}, {1, RegionEvent::PressLeft, 0}}},
        {"its release", 0.25f, 0.5f, {-6}, {{1, RegionEvent::ReleaseLeft, 0}}},
        {"a double press over B, which has the bit", 0.6f, 0.5f, {6},
         {{1, RegionEvent::Exit, 0}, {2, RegionEvent::DoublePressLeft, 0}}},
        {"held", 0.6f, 0.5f, {}, {{2, RegionEvent::DoubleHoldLeft, 0}}},
        {"released", 0.6f, 0.5f, {-6}, {{2, RegionEvent::DoubleReleaseLeft, 0}}},
    });
}

TEST_F(RegionWalkTest, AHeldButtonWithholdsThePressAndReleaseBitsFromLaterSiblings)
{
    // Processed directly instead of through the root, because the return value under test is the
    // event mask left over for the siblings that follow.
    region* a = Add(nullptr, 1, 0.0f, 0.0f, 1.0f, 1.0f, kMouse);
    InputImpl::i()->setCursorPosition(0.5f, 0.5f);
    struct Case {
        const char* what;
        std::vector<int> keys;
        uint32_t passed;
    };
    // 0xFE0781FF is all bits except 0x01F87E00, that is, bits 9 to 14 and 19 to 24 are withheld.
    // This happens on the walks that deliver the press and the release; the hold walk between them
    // passes everything. The cases run in order, since "held" relies on key 1 still being down
    // from the case before.
    const Case cases[] = {
        {"nothing pressed: everything passes", {}, 0xFFFFFFFFu},
        {"pressed and taken", {1}, 0xFE0781FFu},
        {"held", {}, 0xFFFFFFFFu},
        {"released", {-1}, 0xFE0781FFu},
        {"a press the region's mask lacks", {4}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int key : c.keys)
            InputImpl::i()->key(key < 0 ? -key : key)->setDown(key > 0, true);
        EXPECT_EQ(regRegionProcess(a, 0xFFFFFFFFu), c.passed);
    }
    // The last case leaves key 4 down, so it is lifted here before the input is torn down.
    InputImpl::i()->key(4)->setDown(false, true);
}

TEST_F(RegionWalkTest, AcceleratorsTakeTheLongestHeldSequenceAndAModifierSpoilsASingleKey)
{
    region* k = Add(nullptr, 5, 0.0f, 0.0f, 1.0f, 1.0f, RegionEvent::AllKeys);
    const int32_t a[] = {'A'};
    const int32_t controlA[] = {17, 'A'};
    const int32_t one[] = {'1'};
    const int32_t b[] = {'B'};
    // The number after the key event kind, here 10, is what the process function receives as its
    // parameter, so the scripts can tell which sequence matched.
    regAddAccSeqArray(k, INKE_KeyDown, 10, 0, 1, a, "");
    regAddAccSeqArray(k, INKE_KeyDown, 11, 0, 2, controlA, "");
    regAddAccSeqArray(k, INKE_KeyDown, 12, 0, 1, one, "");
    regAddAccSeqArray(k, INKE_KeyUp, 20, 0, 1, b, "");
    const int32_t l[] = {'L'};
    // A sequence with a Lua function name goes to the region's Lua function and not to its process
    // function, so the script expects one call and no KeyPressed with 30.
    regAddAccSeqArray(k, INKE_KeyDown, 30, 0, 1, l, "OnKeyL");
    regLuaFunctionSet(k, LuaRecording);
    // With 17 and 'A' down both 10 and 11 would fit, and only the longer one is called. Shift is
    // still down from the step before when '1' is pressed, and it is lifted before 'B' so that it
    // can't spoil that sequence.
    Run({
        {"A", 0.5f, 0.5f, {'A'}, {{5, RegionEvent::KeyPressed, 10}}},
        {"A released: no release sequence", 0.5f, 0.5f, {-'A'}, {}},
        {"control, then A: control-A", 0.5f, 0.5f, {17, 'A'}, {{5, RegionEvent::KeyPressed, 11}}},
        {"both released", 0.5f, 0.5f, {-'A', -17}, {}},
        {"shift and A: not A", 0.5f, 0.5f, {16, 'A'}, {}},
        {"shift and 1: a digit still matches", 0.5f, 0.5f, {-'A', '1'}, {{5, RegionEvent::KeyPressed, 12}}},
        {"B pressed and released", 0.5f, 0.5f, {-'1', -16, 'B', -'B'}, {{5, RegionEvent::KeyReleased, 20}}},
        {"L: its Lua function with the name", 0.5f, 0.5f, {'L', -'L'}, {{5, 0, 6}}},
    });
    // With key focus, every key goes to the focus region through the generic callback, an
    // accelerator's key only once; a key without a sequence comes as itself.
    regKeyFocusRegionSet(k);
    // 'A' arrives as its sequence's 10 and not a second time as the key itself, while 'Z', which
    // has no sequence, arrives as its own key code.
    Run({
        {"Z with focus", 0.5f, 0.5f, {'Z'}, {{5, RegionEvent::KeyPressed, 'Z'}}},
        {"Z released", 0.5f, 0.5f, {-'Z'}, {{5, RegionEvent::KeyReleased, 'Z'}}},
        {"A with focus", 0.5f, 0.5f, {'A'}, {{5, RegionEvent::KeyPressed, 10}}},
    });
    // Focus is dropped while k still exists, before TearDown shuts the tree down.
    regKeyFocusRegionSet(nullptr);
}

TEST_F(RegionWalkTest, AnAcceleratorOfMoreThanSevenKeysKeepsSeven)
{
    region* k = Add(nullptr, 5, 0.0f, 0.0f, 1.0f, 1.0f, RegionEvent::AllKeys);
    // The first seven entries end at 'D', so 'D' is the last key kept and 'H' is among those cut
    // off.
    const int32_t keys[12] = {16, 17, 18, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
    const int32_t index = regAddAccSeqArray(k, INKE_KeyDown, 1, 2, 12, keys, "");
    ASSERT_EQ(index, 0);
    ASSERT_EQ(k->keySeqs.size(), 1u);
    const KeySeq& seq = k->keySeqs[0];
    EXPECT_EQ(seq.count, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(seq.keys[i], keys[i]);
    EXPECT_EQ(seq.a, 1);
    EXPECT_EQ(seq.b, 2);
    // Seven keys hold the region's handler; the keys past them were never registered.
    InputImpl* input = InputImpl::i();
    EXPECT_EQ(input->key('D')->m_user, k);
    EXPECT_EQ(input->key('H')->m_user, nullptr);
    // Removing the sequences must also unhook the keys themselves, or they would keep a callback
    // for a region that no longer wants it.
    regRemoveAllAccelaratorSequences(k);
    EXPECT_TRUE(k->keySeqs.empty());
    EXPECT_EQ(input->key('D')->m_callback, nullptr);
}

TEST_F(RegionWalkTest, ARegionDeletedInItsOwnProcessFunctionIsFreedAfterItsWalk)
{
    Add(nullptr, 1, 0.0f, 0.0f, 1.0f, 1.0f, RegionEvent::Enter, DeletesItself);
    Add(nullptr, 2, 0.0f, 0.0f, 1.0f, 1.0f, RegionEvent::Enter);
    Run({{"entered: the first deletes itself, the second still walks", 0.5f, 0.5f, {},
          {{1, RegionEvent::Enter, 0}, {2, RegionEvent::Enter, 0}}}});
    // The walk is over by now, so the deleted region must be unlinked: the second region is the
    // root's first and only child.
    region* root = regRootRegion();
    ASSERT_NE(root->child, nullptr);
    EXPECT_EQ(root->child->userData, 2);
    EXPECT_EQ(root->child->next, nullptr);
}

TEST_F(RegionWalkTest, CallsReachDisabledRegionsOnlyForKeyEvents)
{
    // Every event but the modal bit.
    constexpr uint32_t kAll = 0x1FFFFFFFu;
    region* r = Add(nullptr, 7, 0.0f, 0.0f, 1.0f, 1.0f, kAll);
    region* dirty = Add(nullptr, 8, 0.0f, 0.0f, 1.0f, 1.0f, kAll, MarksDirty);
    struct Case {
        const char* what;
        uint32_t flags;
        uint32_t mask;
        uint32_t event;
        uint32_t allowed;
        bool called;
    };
    // Disabling blocks a press but lets a key event through, whereas a pending deletion blocks
    // even the key event. The last two cases have no blocking flag and fail on the caller's
    // allowed bits and on the region's own mask.
    const Case cases[] = {
        {"enabled, a press", 0, kAll, RegionEvent::PressLeft, 0xFFFFFFFFu, true},
        {"disabled, a press", RF_Disabled, kAll, RegionEvent::PressLeft, 0xFFFFFFFFu, false},
        {"disabled, a key event", RF_Disabled, kAll, RegionEvent::Key, 0xFFFFFFFFu, true},
        {"pending deletion, a key event", RF_DeletePending, kAll, RegionEvent::Key, 0xFFFFFFFFu, false},
        {"pending excision, a press", RF_ExcisePending, kAll, RegionEvent::PressLeft, 0xFFFFFFFFu, false},
        {"not allowed", 0, kAll, RegionEvent::PressLeft, RegionEvent::AllKeys, false},
        {"not in the mask", 0, RegionEvent::Enter, RegionEvent::PressLeft, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the visible bit survives from the previous case, so flags set by one case can't
        // affect the next.
        r->flags = (r->flags & RF_Visible) | c.flags;
        r->mask = c.mask;
        Calls().clear();
        EXPECT_EQ(regFunctionCall(r, c.event, 3, 4, &c.allowed), c.called);
        EXPECT_EQ(Calls().size(), c.called ? 1u : 0u);
    }
    r->flags &= RF_Visible;
    // A result with the dirty bit marks the region dirty; the walk clears the mark.
    dirty->flags &= ~RF_Dirty;
    // A null allowed pointer is accepted and restricts nothing. The dirty bit was cleared just
    // before because new regions start with it set, which would make the next check pass by
    // itself.
    EXPECT_TRUE(regFunctionCall(dirty, RegionEvent::Enter, 0, 0, nullptr));
    EXPECT_NE(dirty->flags & RF_Dirty, 0u);
    regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
    EXPECT_EQ(dirty->flags & RF_Dirty, 0u);
}

TEST_F(RegionWalkTest, ExcisingHandsTheChildrenToTheParent)
{
    region* parent = Add(nullptr, 1, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    region* middle = Add(parent, 2, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    Add(middle, 3, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    Add(middle, 4, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    // No walk is running, so the excision takes effect at once and the children can be checked
    // straight after it.
    regRegionExcise(middle);
    ASSERT_NE(parent->child, nullptr);
    // The children keep their order, 3 before 4, and their parent pointers must move along with
    // the sibling links.
    EXPECT_EQ(parent->child->userData, 3);
    ASSERT_NE(parent->child->next, nullptr);
    EXPECT_EQ(parent->child->next->userData, 4);
    EXPECT_EQ(parent->child->next->parent, parent);
    EXPECT_EQ(parent->child->next->next, nullptr);
    // A new region starts visible and dirty, with the key input on.
    region* fresh = Add(nullptr, 9, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    // The whole flag word is compared, the two bits 0x400 and 0x8, so any further flag set on a
    // new region fails here.
    EXPECT_EQ(fresh->flags, 0x408u);
    EXPECT_TRUE(fresh->keysEnabled);
}

}  // namespace
