// The legacy effect manager without a device: the update's steps, lazy updating of unseen effects,
// spawned effects and dead parents; creation's flags and refusals; the display's culling, size
// fades, far mode, render order and the renderer state it sets and restores (through the
// recording renderer table); the statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Source/Camera/CameraUtil.h"
#include "Source/Render/FxGL/FXManagerData.h"
#include "Source/Render/FxGL/FXShader.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"

namespace {

using FxKit::Fixed;
using FxKit::Log;
using FxKit::StepType;
using Cache = FXManager::FXCache;

// ManagerFixture's constructor shuts the manager down and starts it again. Since gtest builds a
// new fixture per test, no type or object passes from one test to the next, and a test has to
// define the types it places.
class LegacyEffectUpdate : public ::testing::Test, public FxKit::ManagerFixture {};
// Adds a recording renderer table and a camera to the fresh manager. Tests place effects and call
// Frame(), then read the draw lines from Log() and the renderer calls from RglKit.
class LegacyEffectDisplay : public ::testing::Test, public FxKit::ManagerFixture {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        table = RglKit::MakeTable();
        // The pointer goes to the fixture's own member, so a test can still replace an entry of
        // table after SetUp and the display will use it.
        FXGL::m_gl = &table;
    }
    // Display with the kit's camera after one update that gives every object its sphere.
    void Frame()
    {
        // A new effect is updated once even when no time passes, so a zero step is enough here and
        // leaves its age alone.
        fx().Update(0, 0.0f);
        // Both records are emptied between update and display. Tests that compare the whole log or
        // count renderer calls depend on this, as otherwise the update lines would be among them.
        Log().clear();
        RglKit::Calls().clear();
        fx().Display(0, view.frustum, &view.camera);
    }
    rndTable table{};
    FxKit::ViewKit view;
};

// Finds the entry by a linear search on the handle. The result refers into the manager's table, so
// the tests read it at once and look it up again after later updates.
const Cache& EntryOf(FXManager& fx, const FXManager::Handle& h)
{
    for (const Cache& entry : fx.Table())
        if (entry.handle == h)
            return entry;
    // Static because the function returns a reference, which must outlive the call. ADD_FAILURE
    // marks the test as failed yet lets it run on, and unlike FAIL it may stand in a function that
    // returns a value.
    static const Cache none;
    ADD_FAILURE() << "no entry for the handle";
    return none;
}

// ---- Update ------------------------------------------------------------------------------------

TEST_F(LegacyEffectUpdate, FrameTimesAreCutIntoTenthsAndCappedAtOneSecond)
{
    // Expected update lines for one frame time. 0.35 gives three steps of 0.1 and a rest of 0.05;
    // 5.0 is first cut to 1.0, hence ten steps. A negative time makes no step, not even the first
    // update that a new effect gets from a time of zero.
    struct Case {
        float dt;
        std::vector<std::string> steps;
    };
    const std::string s1 = "update step 0.1000";
    const Case cases[] = {
        {0.35f, {s1, s1, s1, "update step 0.0500"}},
        {0.1f, {s1}},
        {0.05f, {"update step 0.0500"}},
        {5.0f, {s1, s1, s1, s1, s1, s1, s1, s1, s1, s1}},
        {-0.5f, {}},
    };
    Define("step", 0.0f, 1.0f);
    for (const Case& c : cases) {
        // Destroys the objects but keeps the type, which is defined once before the loop. A new
        // object per case means that no time or state carries over from the case before.
        fx().ObjectDestroyAll();
        Place("step", 0.0f, 0.0f, -100.0f);
        Log().clear();
        fx().Update(0, c.dt);
        EXPECT_EQ(Lines("update"), c.steps) << "dt " << c.dt;
    }
}

TEST_F(LegacyEffectUpdate, HiddenEffectsCatchUpASecondAtATimeAFewPerCall)
{
    Define("hidden", 0.0f, 1.0f);
    std::vector<FXManager::Handle> handles;
    for (int i = 0; i < 16; ++i) {
        handles.push_back(Place("hidden", 0.0f, 0.0f, -100.0f));
        fx().ObjectSetVisible(handles.back(), false);
    }
    // Every new effect is updated once, whatever it shows.
    fx().Update(0, 0.1f);
    EXPECT_EQ(Lines("update").size(), 16u);
    FXManager::Stats stats{};
    fx().StatsGet(stats);
    EXPECT_EQ(stats.updated, 16u);

    // Hidden effects wait until they have a second to catch up; then 16 / 8 + 1 = 3 of them go,
    // each with all its time.
    std::vector<size_t> perCall;
    // Ten calls of 0.1 add up to the second. Float sums may land just below 1, so the loop leaves
    // room for two more calls, and the bound of 0.9999 below allows for the same error. If nothing
    // is updated in twelve calls, the last count is 0 and the check for 3 fails.
    for (int call = 0; call < 12; ++call) {
        Log().clear();
        fx().Update(0, 0.1f);
        perCall.push_back(Lines("update").size());
        if (perCall.back() != 0)
            break;
    }
    ASSERT_GE(perCall.size(), 10u) << "updated before a second had gathered";
    ASSERT_EQ(perCall.back(), 3u);
    // The gathered time arrives as one update of about a second, not as ten steps of a tenth:
    // three effects give three lines.
    for (const std::string& line : Lines("update"))
        EXPECT_GE(std::stof(line.substr(std::string("update hidden ").size())), 0.9999f);
    fx().StatsGet(stats);
    EXPECT_EQ(stats.updated, 3u);
    // The peak stays at the 16 of the first call, while updated describes the latest call.
    EXPECT_EQ(stats.updatedMax, 16u);

    // The next call takes the next three (those updated have started again from nothing).
    Log().clear();
    // With no time added, the three effects just served cannot have a second again, so these lines
    // come from the 13 still waiting.
    fx().Update(0, 0.0f);
    EXPECT_EQ(Lines("update").size(), 3u);

    // A shown effect in view is updated every call.
    fx().ObjectSetVisible(handles[0], true);
    Log().clear();
    fx().Update(0, 0.1f);
    // Searches the log instead of comparing it whole, because waiting hidden effects may be
    // updated in the same call. Those log a second or more, so a line of 0.1000 can only be the
    // shown effect's.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "update hidden 0.1000"), Log().end());
}

TEST_F(LegacyEffectUpdate, SpawnedEffectsUpdateInTheSameFrameByTheirOffset)
{
    StepType* parent = Define("parent", 0.0f, 1.0f);
    Define("child", 0.0f, 1.0f);
    // StepObject links this child during its own first update, so the child type has to be defined
    // before the manager is updated. The child's own spawn name is empty, which ends the chain
    // there.
    parent->spawn = "child";
    parent->spawnOffset = 0.25f;
    const FXManager::Handle h = Place("parent", 0.0f, 0.0f, -100.0f);
    fx().Update(0, 0.1f);
    // The child's first step is its offset of 0.25, neither the frame's 0.1 nor cut into tenths.
    // It follows the parent's line because the parent's update creates it.
    EXPECT_EQ(Lines("update"), (std::vector<std::string>{"update parent 0.1000", "update child 0.2500"}));
    ASSERT_EQ(fx().ObjectChildren(h).size(), 1u);
    const Cache& child = EntryOf(fx(), fx().ObjectChildren(h)[0]);
    EXPECT_NE(child.flags & Cache::kForceUpdate, 0u) << "its forced update stays for the next collection";
}

// An offset of -3 is raised to 0 and the child still gets its first update. The text must match
// exactly, so a negative zero, printed as -0.0000, would fail.
TEST_F(LegacyEffectUpdate, NegativeOffsetsStartAtZero)
{
    StepType* parent = Define("parent", 0.0f, 1.0f);
    Define("child", 0.0f, 1.0f);
    parent->spawn = "child";
    parent->spawnOffset = -3.0f;
    Place("parent", 0.0f, 0.0f, -100.0f);
    fx().Update(0, 0.1f);
    EXPECT_EQ(Lines("update child"), std::vector<std::string>{"update child 0.0000"});
}

TEST_F(LegacyEffectUpdate, ADeadParentWaitsForItsLastChild)
{
    Define("short", 0.2f, 1.0f);
    Define("long", 0.0f, 1.0f);
    const FXManager::Handle parent = Place("short", 0.0f, 0.0f, -100.0f);
    const FXManager::Handle child = fx().ObjectCreateLink("long", nullptr, parent, 0.0f);
    ASSERT_NE(child, FXManager::InvalidHandle);
    // Ten calls make one second, well past the parent's life of 0.2. The child's type has a life
    // of 0, which does not run out here.
    for (int i = 0; i < 10; ++i)
        fx().Update(0, 0.1f);
    EXPECT_FALSE(fx().ObjectIsDead(parent)) << "dead, but its child lives";
    EXPECT_NE(EntryOf(fx(), parent).flags & Cache::kFinished, 0u);
    FXManager::Stats stats{};
    fx().StatsGet(stats);
    EXPECT_GE(stats.destroyed, 1u) << "queued on the destroy list every call";

    fx().ObjectStop(child);
    int calls = 0;
    // The test does not fix how many updates a stopped child and its waiting parent need to go.
    // The limit of five keeps a parent that never dies from hanging the run.
    while (!fx().ObjectIsDead(parent) && calls < 5) {
        fx().Update(0, 0.1f);
        ++calls;
    }
    EXPECT_TRUE(fx().ObjectIsDead(child));
    EXPECT_TRUE(fx().ObjectIsDead(parent));
    EXPECT_EQ(fx().LiveCount(), 0u);
}

// ---- Creation ----------------------------------------------------------------------------------

TEST_F(LegacyEffectUpdate, CreationFlagsFollowTheTypeAndTheMode)
{
    StepType* plain = Define("plain", 0.0f, 1.0f);
    StepType* never = Define("never", 0.0f, 1.0f);
    never->SetNeverDistanceCulled(true);
    StepType* unseen = Define("unseen", 0.0f, 1.0f);
    unseen->SetVisibleType(false);
    (void)plain;
    struct Case {
        const char* name;
        bool far;
        uint32_t flags;
    };
    // Written as numbers, so renumbering a flag fails this test. The base is 0x0e, which makes the
    // four cases 0x1e, 0x0e, 0x2e and 0x5e. An unseen type has 0x20 and lacks 0x10, just as the
    // never-culled type lacks it.
    const uint32_t base = 0x02 | 0x04 | 0x08;
    const Case cases[] = {
        {"plain", false, base | 0x10},
        {"never", false, base},
        {"unseen", false, base | 0x20},
        {"plain", true, base | 0x10 | 0x40},
    };
    for (const Case& c : cases) {
        const FXManager::Handle h = Place(c.name, 0.0f, 0.0f, -10.0f, c.far);
        EXPECT_EQ(EntryOf(fx(), h).flags, c.flags) << c.name << (c.far ? " far" : "");
    }
    // A child of a far-mode effect is far-mode too, and joins its parent's list.
    const FXManager::Handle far = Place("plain", 0.0f, 0.0f, -10.0f, true);
    // The link call has no argument for the mode, so the 0x40 bit can only come from the parent.
    const FXManager::Handle child = fx().ObjectCreateLink("plain", nullptr, far, 0.0f);
    EXPECT_NE(EntryOf(fx(), child).flags & 0x40u, 0u);
    EXPECT_EQ(fx().ObjectChildren(far), std::vector<FXManager::Handle>{child});
}

TEST_F(LegacyEffectUpdate, RefusalsGiveTheInvalidHandle)
{
    StepType* light = Define("light", 0.0f, 1.0f);
    light->SetStyle(FXManager::STYLE_Light);
    // The limit starts at -1, which refuses the light; raising it to 0 lets the same call succeed.
    EXPECT_EQ(fx().GetMaxLightPriority(), -1);
    EXPECT_EQ(fx().ObjectCreate("light", nullptr, 0), FXManager::InvalidHandle) << "no lights while negative";
    fx().SetMaxLightPriority(0);
    EXPECT_NE(fx().ObjectCreate("light", nullptr, 0), FXManager::InvalidHandle);

    // A linked creation whose parent is gone.
    Define("plain", 0.0f, 1.0f);
    const FXManager::Handle gone = fx().ObjectCreate("plain", nullptr, 0);
    // No update runs before the link attempt, so a destroyed handle must be refused as a parent
    // straight away.
    fx().ObjectDestroy(gone);
    EXPECT_EQ(fx().ObjectCreateLink("plain", nullptr, gone, 0.0f), FXManager::InvalidHandle);
}

TEST_F(LegacyEffectUpdate, ASpentPoolRefusesCreationAndKeepsTheTableWhole)
{
    Define("plain", 0.0f, 1.0f);
    // With room for three objects, the fourth and fifth creations fail. The table must then hold
    // exactly three entries, since a refused creation may not leave one without an object for the
    // next update to meet.
    fx().SetObjectLimitForTesting(3);
    std::vector<FXManager::Handle> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(fx().ObjectCreate("plain", nullptr, 0));
    EXPECT_NE(made[2], FXManager::InvalidHandle);
    EXPECT_EQ(made[3], FXManager::InvalidHandle);
    EXPECT_EQ(made[4], FXManager::InvalidHandle);
    EXPECT_EQ(fx().LiveCount(), 3u);
    EXPECT_EQ(fx().Table().size(), 3u);
    fx().Update(0, 0.1f);
    // A block given back serves the next creation.
    fx().ObjectDestroy(made[0]);
    // The block is free again as soon as ObjectDestroy returns, with no update in between.
    EXPECT_NE(fx().ObjectCreate("plain", nullptr, 0), FXManager::InvalidHandle);
}

TEST_F(LegacyEffectUpdate, CollisionRadiusNeverFallsBelowAHundredth)
{
    Define("plain", 0.0f, 1.0f);
    const FXManager::Handle h = fx().ObjectCreate("plain", nullptr, 0);
    FXManager::Object* object = const_cast<FXManager::Object*>(fx().ObjectGet(h));
    // Pairs of the radius set and the radius read back. Values under 0.01, negative ones included,
    // become 0.01; 0.01 itself and larger ones stay as they are.
    const float cases[][2] = {{-4.0f, 0.01f}, {0.0f, 0.01f}, {0.01f, 0.01f}, {0.02f, 0.02f}, {7.5f, 7.5f}};
    for (const auto& c : cases) {
        object->SetCollisionRadius(c[0]);
        EXPECT_FLOAT_EQ(object->GetCollisionRadius(), c[1]) << c[0];
    }
}

// ---- Display -----------------------------------------------------------------------------------

// The radius whose sphere at the depth covers the share of the kit's view.
float RadiusForArea(float area, float depth)
{
    // Solves area = pi * (r / (depth * tan 35))^2 for r. The 35 degrees are half the camera's 70,
    // so depth * tan 35 is half the view's height at that depth. An area of 0.3 at depth 100 gives
    // 0.309 * 70.02, a radius of about 21.6.
    return std::sqrt(area / 3.1415927f) * depth * std::tan(35.0f * 0.017453292f);
}

TEST_F(LegacyEffectDisplay, SmallEffectsFadeByTheirShareOfTheView)
{
    struct Case {
        float area;
        float fade;  // negative: not drawn
    };
    // Fade rises linearly from 0 at an area of 2.5e-5 to 1 at 1e-4. So 4e-5 gives 1.5 / 7.5 = 0.2
    // and 7e-5 gives 0.6, while 1e-5 lies below the range and is culled.
    const Case cases[] = {
        {1.0e-5f, -1.0f},
        {4.0e-5f, (4.0e-5f - 2.5e-5f) / 7.5e-5f},
        {7.0e-5f, (7.0e-5f - 2.5e-5f) / 7.5e-5f},
        {2.0e-4f, 1.0f},
        {0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        // The radius belongs to the type, so the type itself must go before the same name can be
        // defined with another radius.
        fx().TypeDestroyAll();
        Define("fx", 0.0f, RadiusForArea(c.area, 100.0f));
        const FXManager::Handle h = Place("fx", 0.0f, 0.0f, -100.0f);
        Frame();
        const std::vector<std::string> draws = Lines("draw");
        FXManager::Stats stats{};
        fx().StatsGet(stats);
        if (c.fade < 0.0f) {
            EXPECT_TRUE(draws.empty()) << c.area;
            EXPECT_EQ(stats.distCull, 1u) << c.area;
        } else {
            ASSERT_EQ(draws.size(), 1u) << c.area;
            const float drawn = std::stof(draws[0].substr(std::string("draw fx ").size()));
            const vector3 at(0.0f, 0.0f, -100.0f);
            const float a = cameraCalculateArea(&view.camera, at, EntryOf(fx(), h).cullingRadius);
            // Two checks of the same fade. This one starts from the area of the radius the entry
            // really holds, so its tolerance mostly covers the log's four decimals. The one
            // against the case's own figure is looser, as that area went through a radius and back
            // in floats.
            const float expected = a < 1e-4f ? (a - 2.5e-5f) / 7.5e-5f : 1.0f;
            EXPECT_NEAR(drawn, expected, 1e-4f) << c.area;
            EXPECT_NEAR(drawn, c.fade, 2e-3f) << c.area;
            EXPECT_EQ(stats.distCull, 0u);
        }
    }
}

TEST_F(LegacyEffectDisplay, ZeroRadiusAndNeverCulledTypes)
{
    Define("zero", 0.0f, 0.0f);
    // At depth 100 this radius covers an area of about 6e-12, far below the 2.5e-5 where other
    // effects vanish.
    StepType* never = Define("never", 0.0f, 0.0001f);
    never->SetNeverDistanceCulled(true);
    Place("zero", 0.0f, 0.0f, -100.0f);
    Place("never", 0.0f, 0.0f, -100.0f);
    Frame();
    EXPECT_EQ(Lines("draw"), std::vector<std::string>{"draw never 1.0000"})
        << "a tiny effect exempt from fading draws at full strength; a radius of 0 never draws";
    FXManager::Stats stats{};
    fx().StatsGet(stats);
    EXPECT_EQ(stats.distCull, 1u);
    EXPECT_EQ(stats.rendered, 1u);
}

TEST_F(LegacyEffectDisplay, CullingSetsTheInViewBitAndFarModeDrawsOnlyFarEffects)
{
    Define("near", 0.0f, 5.0f);
    Define("farfx", 0.0f, 5.0f);
    StepType* unseen = Define("unseen", 0.0f, 5.0f);
    unseen->SetVisibleType(false);
    const FXManager::Handle inside = Place("near", 0.0f, 0.0f, -100.0f);
    // The camera looks down -z, so a positive z lies behind it and outside the frustum.
    const FXManager::Handle behind = Place("near", 0.0f, 0.0f, 100.0f);
    const FXManager::Handle far = Place("farfx", 0.0f, 0.0f, -100.0f, true);
    ASSERT_NE(far, FXManager::InvalidHandle);
    const FXManager::Handle unseenIn = Place("unseen", 0.0f, 0.0f, -100.0f);
    const FXManager::Handle unseenOut = Place("unseen", 0.0f, 0.0f, 100.0f);
    const FXManager::Handle hidden = Place("near", 0.0f, 0.0f, -50.0f);
    fx().ObjectSetVisible(hidden, false);

    Frame();
    // Outside far mode, far effects are drawn along with the others. Neither type has a sort
    // order, so their names decide and farfx precedes near, although near was placed first.
    EXPECT_EQ(Lines("draw"), (std::vector<std::string>{"draw farfx 1.0000", "draw near 1.0000"}));
    EXPECT_NE(EntryOf(fx(), inside).flags & Cache::kInView, 0u);
    EXPECT_EQ(EntryOf(fx(), behind).flags & Cache::kInView, 0u);
    EXPECT_EQ(EntryOf(fx(), hidden).flags & Cache::kInView, 0u);
    EXPECT_NE(EntryOf(fx(), unseenIn).flags & Cache::kInView, 0u);
    EXPECT_EQ(EntryOf(fx(), unseenOut).flags & Cache::kInView, 0u);

    // Nothing moves between the two frames. The effect at inside therefore loses its bit through
    // the mode alone, which shows that the display decides the bit anew.
    fx().SetFarMode(true);
    Frame();
    EXPECT_EQ(Lines("draw"), std::vector<std::string>{"draw farfx 1.0000"});
    EXPECT_EQ(EntryOf(fx(), inside).flags & Cache::kInView, 0u) << "not drawn in far mode";
    EXPECT_NE(EntryOf(fx(), unseenIn).flags & Cache::kInView, 0u) << "never-drawn types still get their bit";
}

TEST_F(LegacyEffectDisplay, SortOrderedTypesComeFirstAndEachRunIsBracketedOnce)
{
    StepType* late = Define("late", 0.0f, 5.0f);
    late->SetSortOrder(7);
    StepType* early = Define("early", 0.0f, 5.0f);
    early->SetSortOrder(-2);
    // No sort order is set on these two, and they come after the type with 7 instead of counting
    // as 0 between -2 and 7. Among themselves they go by name, not by order of definition or
    // placement.
    Define("bplain", 0.0f, 5.0f);
    Define("aplain", 0.0f, 5.0f);
    const char* order[] = {"bplain", "late", "aplain", "early", "late", "bplain", "early"};
    for (const char* name : order)
        Place(name, 0.0f, 0.0f, -100.0f);
    Frame();
    const std::vector<std::string> expected = {
        "begin early", "draw early 1.0000", "draw early 1.0000", "end early",
        "begin late", "draw late 1.0000", "draw late 1.0000", "end late",
        "begin aplain", "draw aplain 1.0000", "end aplain",
        "begin bplain", "draw bplain 1.0000", "draw bplain 1.0000", "end bplain",
    };
    EXPECT_EQ(Log(), expected);
}

TEST_F(LegacyEffectDisplay, RendererStateIsSetAndRestoredAroundTheList)
{
    Define("fx", 0.0f, 5.0f);
    Place("fx", 0.0f, 0.0f, -100.0f);
    Frame();
    // The recording table answers every cap as off: lighting off and smooth on for the list, then
    // the four caps back to off and the vertex colour back.
    const std::vector<std::vector<double>> setCaps = RglKit::CallsOf("setCap");
    // Pairs of cap and value: 4 is lighting, 5 smooth shading, 6 blending, 8 texturing. The first
    // two pairs prepare the list and the last four restore. Fog, cap 23, was off and so is never
    // set.
    const std::vector<std::vector<double>> expected = {{4, 0}, {5, 1}, {6, 0}, {8, 0}, {4, 0}, {5, 0}};
    EXPECT_EQ(setCaps, expected);
    EXPECT_EQ(RglKit::CallsOf("getCap").size(), 5u) << "fog and the four caps are read";
    EXPECT_EQ(RglKit::CallsOf("getVertexColour").size(), 1u);
    EXPECT_EQ(RglKit::CallsOf("setVertexColour").size(), 1u);
    EXPECT_EQ(RglKit::CallsOf("setMatrixMode"), (std::vector<std::vector<double>>{{0x101}, {0x100}}));
}

TEST_F(LegacyEffectDisplay, FogAndCapsThatWereOnAreOnAgainAfterTheList)
{
    Define("fx", 0.0f, 5.0f);
    Place("fx", 0.0f, 0.0f, -100.0f);
    // Fog, blending and lighting on before the effects; texturing and smooth shading off.
    table.getCap = [](BooleanCap cap) { return cap == 23 || cap == 6 || cap == 4; };
    // The replacement getCap gives the same answers throughout and records nothing, so this test
    // checks the caps that are set, not the reads.
    Frame();
    // Fog goes off before the other changes and is the first to come back. Blending and lighting
    // return to on, texturing and smooth shading to off, matching the answers above.
    const std::vector<std::vector<double>> expected = {{23, 0}, {4, 0}, {5, 1}, {23, 1},
                                                       {6, 1},  {8, 0}, {4, 1}, {5, 0}};
    EXPECT_EQ(RglKit::CallsOf("setCap"), expected);
}

TEST_F(LegacyEffectDisplay, AnEmptyListTouchesNoRendererState)
{
    Define("fx", 0.0f, 5.0f);
    Place("fx", 0.0f, 0.0f, 100.0f);  // behind the camera
    Frame();
    EXPECT_TRUE(Lines("draw").empty());
    EXPECT_TRUE(RglKit::CallsOf("setCap").empty());
    // The effect is alive but culled, so an empty draw list is what counts, not an empty manager.
    // Even reading the old state is skipped.
    EXPECT_TRUE(RglKit::CallsOf("getCap").empty());
    EXPECT_TRUE(RglKit::CallsOf("setVertexColour").empty());
}

TEST_F(LegacyEffectDisplay, FrameGlobalsComeFromTheCamera)
{
    Define("fx", 0.0f, 5.0f);
    // Set before Frame(), because the display works out the alternate matrix. No effect is placed,
    // so the globals must be filled even when there is nothing to draw.
    fx().SetAlternateFOV(30.0f);
    Frame();
    vector3 forward;
    view.camera.getNormalVector(forward);
    EXPECT_FLOAT_EQ(FXGL::m_forward.z, forward.z);
    EXPECT_FLOAT_EQ(FXGL::m_position.z, view.camera.getPosition().z);
    Camera narrow;
    narrow.setVerticalFOV(30.0f);
    // The projection is read after update(), which has to follow the change of angle. In the
    // common perspective form, element 5 is the cotangent of half the angle: about 3.73 for 30
    // degrees against 1.43 for 70.
    narrow.update();
    EXPECT_FLOAT_EQ(FXGL::m_alternateProjectionMatrix.m[5], narrow.getProjectionMatrix().m[5]);
    EXPECT_NE(FXGL::m_alternateProjectionMatrix.m[5], view.camera.getProjectionMatrix().m[5]);
}

TEST_F(LegacyEffectDisplay, StatisticsCountTypesObjectsAndApplications)
{
    Define("fx", 0.0f, 5.0f);
    Define("other", 0.0f, 5.0f);
    Place("fx", 0.0f, 0.0f, -100.0f);
    Place("fx", 0.0f, 0.0f, -100.0f);
    Frame();
    FXManager::Stats stats{};
    fx().StatsGet(stats);
    // Counts defined types, so "other" is included although it has no object.
    EXPECT_EQ(stats.types, 2u);
    EXPECT_EQ(stats.live, 2u);
    EXPECT_EQ(stats.liveMax, 2u);
    EXPECT_EQ(stats.rendered, 2u);
    EXPECT_EQ(stats.shaderApply, 0u) << "the recording style binds no shader";
    fx().ObjectDestroyAll();
    // The live count drops without another update, while the peak of 2 remains.
    fx().StatsGet(stats);
    EXPECT_EQ(stats.live, 0u);
    EXPECT_EQ(stats.liveMax, 2u);
}

}  // namespace
