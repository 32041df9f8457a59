// The effects' frame: the update in steps with background objects throttled, children updated in
// the frame that makes them, the screen-size fade, the render list's order, the beams and the
// deferred transforms. Device-free: drawing calls the stub style, whose log is the witness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"
#include "tests/Support/GL/Workspace.h"

namespace {

using FxTest::Log;
using FxTest::Stub;
using FxTest::StubType;
using FxTest::ValuesOf;

// The rendering workspace laid out device-free with one scene sub-view, for the drawing walk.
[[nodiscard]] QvTest::WorkspaceGoesLast Layout()
{
    gG3WS.Init();
    GFX_displaySetDeviceDims(800, 600);
    gG3WS.subviews.lastLayout[0] = -1;
    gG3WS.subviews.setupViews(800, 600, 0, 0);
    // The caller must keep the returned object in a named local. It then lives until the test body
    // ends and goes before TearDown runs; an unnamed result would be destroyed before the next
    // statement.
    return {};
}

// Each test gets a new fixture, and SetUp asks for a fresh manager, so the tests can read
// Table()[0] and Table()[1] as the first and second objects they created.
class EffectFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx = FxTest::FreshManager();
        FxTest::OneView();
    }
    void TearDown() override { FxTest::Finish(); }
    StubType* Add(const char* name, int style = FXManager::STYLE_None)
    {
        // The pointer is kept so that a test can still set the stub's behaviour after registering
        // it. Objects are created by name, so a type must be added before the first Place that
        // names it.
        StubType* type = new StubType(name, style, 6);
        fx->TypeAdd(type);
        return type;
    }
    // An object at (0, 0, -distance) with its culling radius, updated once so its entry knows it.
    FXManager::Handle Place(const char* type, float distance, float radius)
    {
        // The view looks down -Z, so a negative distance puts the object behind the eye. The
        // zero-length Update runs on the whole manager, not just on this object, so tests that
        // count events clear the log after their last Place.
        const FXManager::Handle h = fx->ObjectCreate(type, nullptr, 2);
        matrix4 m = matrix4::ident;
        m.PutVector3InRow(3, vector3(0.0f, 0.0f, -distance));
        fx->ObjectSetTransform(h, m);
        Stub(h)->SetCullingRadius(radius);
        // Its first (forced) update gives its entry the radius.
        fx->Update(0, 0.0f);
        return h;
    }
    FXManager* fx = nullptr;
};

TEST_F(EffectFrame, ThreeSecondsAreTenStepsOfATenth)
{
    Add("spark");
    Place("spark", 10.0f, 1.0f);
    fx->Display_Pre(0);  // shown and in view: updated at every step
    Log().clear();
    fx->Update(0, 3.0f);
    const std::vector<float> steps = ValuesOf("update spark", -1);
    // Count and step length are checked together: without the limit, 3 s would give thirty steps
    // of 0.1 s, or ten of 0.3 s.
    ASSERT_EQ(steps.size(), 10u) << "limited to a second, then ten steps and nothing more";
    for (const float t : steps)
        EXPECT_NEAR(t, 0.1f, 1e-5f);
    // The log is not cleared here, so a count still at 10 proves that no further update ran.
    fx->Update(0, -1.0f);
    EXPECT_EQ(ValuesOf("update spark", -1).size(), 10u) << "a negative time does nothing";
}

TEST_F(EffectFrame, AHiddenObjectWaitsUntilASecondHasGathered)
{
    Add("spark");
    const FXManager::Handle h = fx->ObjectCreate("spark", nullptr, 2);
    fx->ObjectSetVisible(h, false);
    // Zero time uses up the forced update and leaves nothing gathered, so the counting below
    // starts from 0 s.
    fx->Update(0, 0.0f);  // the forced first update
    Log().clear();
    fx->Update(0, 0.1f);
    for (int i = 0; i < 4; ++i)
        fx->Update(0, 0.1f);
    EXPECT_TRUE(ValuesOf("update spark", -1).empty()) << "0.5 s gathered";
    // Five more calls bring the total from 0.5 s to 1.0 s. The object then gets one update
    // carrying all the gathered time, not ten small ones.
    for (int i = 0; i < 5; ++i)
        fx->Update(0, 0.1f);
    const std::vector<float> steps = ValuesOf("update spark", -1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0], 1.0f, 1e-5f);
}

TEST_F(EffectFrame, AtMostAnEighthOfTheLiveObjectsPlusOneComeFromTheBackground)
{
    Add("spark");
    // The updates inside Place pass no time, so all 17 objects have gathered the same amount,
    // none, when the loop ends. That is what makes them fall due in the same frame later.
    for (int i = 0; i < 17; ++i)
        Place("spark", -100.0f, 1.0f);  // behind the eye
    fx->Display_Pre(0);
    // A forced or visible object would be updated without waiting and spoil the counts below, so
    // this stops the test early if the setup did not produce pure background objects.
    for (const FXManager::FXCache& entry : fx->Table())
        ASSERT_EQ(entry.flags & (FXManager::FXCache::kForceUpdate | FXManager::FXCache::kInView), 0u);
    Log().clear();
    // Runs up to the first frame that updates anything, without relying on how ten additions of
    // 0.1f round. The bound of 20 keeps a failure from looping forever.
    for (int i = 0; i < 20 && ValuesOf("update spark", -1).empty(); ++i)
        fx->Update(0, 0.1f);
    EXPECT_EQ(ValuesOf("update spark", -1).size(), 3u) << "all due at once: 17 / 8 = 2, plus 1";
    Log().clear();
    // Fourteen objects are still overdue after the first three, yet the ration holds again: the
    // backlog is worked off over several frames.
    fx->Update(0, 0.1f);
    EXPECT_EQ(ValuesOf("update spark", -1).size(), 3u) << "the next three";
}

TEST_F(EffectFrame, AChildMadeInAnUpdateRunsInTheSameFrame)
{
    StubType* parent = Add("parent");
    parent->m_spawns = Add("child");
    fx->ObjectCreate("parent", nullptr, 2);
    fx->Update(0, 0.05f);
    ASSERT_EQ(ValuesOf("update child", -1).size(), 1u);
    // The frame lasts only 0.05 s, so 0.25 cannot be the frame's time passed on to the child.
    EXPECT_FLOAT_EQ(ValuesOf("update child", -1)[0], 0.25f) << "its age, not reset";
    EXPECT_NE(fx->Table()[1].flags & FXManager::FXCache::kForceUpdate, 0u) << "its forced update stays set";
}

TEST_F(EffectFrame, AFinishedParentWaitsForItsChildren)
{
    StubType* type = Add("node");
    const FXManager::Handle parent = fx->ObjectCreate("node", nullptr, 2);
    const FXManager::Handle child = fx->ObjectCreateLink(type, nullptr, parent, 0.0f);
    Stub(parent)->finishNow = true;
    fx->Update(0, 0.1f);
    EXPECT_FALSE(fx->ObjectIsDead(parent)) << "its child lives";
    EXPECT_NE(fx->Table()[0].flags & FXManager::FXCache::kFinished, 0u);
    Stub(child)->finishNow = true;
    // Display_Pre never runs in this test, so nothing is marked as in view, and 0.1 s is too
    // little for a background update. Without the force the child would not get to report that it
    // has finished.
    fx->ObjectForceUpdate(child);
    fx->Update(0, 0.1f);
    EXPECT_TRUE(fx->ObjectIsDead(child));
    EXPECT_FALSE(fx->ObjectIsDead(parent)) << "tried again at the next frame";
    fx->Update(0, 0.1f);
    EXPECT_TRUE(fx->ObjectIsDead(parent));
}

// Dynamics that ask to stop at once.
class StoppingDynamics : public FXManager::Dynamics {
public:
    // A heap copy does not depend on the lifetime of the prototype, which the test below keeps on
    // its stack.
    Dynamics* Clone() const override { return new StoppingDynamics(*this); }
    void InitialPosition(const vector3&) override {}
    void InitialVelocity(const vector3&) override {}
    void InitialDrag(float) override {}
    // Returning true is the request to stop. The log entry lets the test see where the move falls
    // relative to the stub's own events.
    bool MoveObject(FXManager::Object*, float) override
    {
        Log().push_back({"move", -1, 0.0f});
        return true;
    }
};

TEST_F(EffectFrame, DynamicsThatStopTheObjectComeBeforeItsUpdate)
{
    Add("spark");
    StoppingDynamics prototype;
    fx->ObjectCreate("spark", &prototype, 2);
    fx->Update(0, 0.1f);
    // Guards the three indexed reads below; later events may follow, so the size is not compared
    // exactly.
    ASSERT_GE(Log().size(), 3u);
    EXPECT_EQ(Log()[0].what, "move");
    EXPECT_EQ(Log()[1].what, "stop");
    EXPECT_EQ(Log()[2].what, "update spark");
}

struct FadeCase {
    float distance;
    float radius;
    float fade;  // < 0: not drawn
};

// Each radius is solved from the wanted area: r = d * sqrt(A / pi), about 0.40, 0.80 and 0.18 at
// distance 100. Between the two limits the fade is linear: (5e-5 - 2.5e-5) / (1e-4 - 2.5e-5) =
// 1/3.
TEST_F(EffectFrame, TheScreenSizeFadeFollowsTheProjectedArea)
{
    // A = pi (r / d)^2: 5e-5 fades to a third; below 2.5e-5 nothing; 1e-4 and above in full.
    const float third = std::sqrt(5e-5f / 3.14159265f) * 100.0f;
    const float full = std::sqrt(2e-4f / 3.14159265f) * 100.0f;
    const float tiny = std::sqrt(1e-5f / 3.14159265f) * 100.0f;
    // The last case is close to the eye but still too small: pi * (0.0001 / 0.5)^2 is about
    // 1.3e-7, far below the lower limit.
    const FadeCase cases[] = {{100.0f, third, 1.0f / 3.0f}, {100.0f, full, 1.0f}, {100.0f, tiny, -1.0f},
                              {100.0f, 0.0f, -1.0f}, {0.5f, 0.0001f, -1.0f}};
    Add("spark");
    for (const FadeCase& c : cases) {
        Log().clear();
        // Leaves only the current case's object, so the list holds one entry or none.
        fx->ObjectDestroyAll();
        Place("spark", c.distance, c.radius);
        fx->Update(0, 0.0f);
        fx->Display_Pre(0);
        if (c.fade < 0.0f) {
            EXPECT_TRUE(fx->RenderList().empty()) << c.distance << " " << c.radius;
            continue;
        }
        ASSERT_EQ(fx->RenderList().size(), 1u) << c.radius;
        EXPECT_NEAR(fx->RenderList()[0].fade, c.fade, 1e-3f) << c.radius;
    }
}

TEST_F(EffectFrame, TypesWithASortOrderDrawFirstInTheirOrder)
{
    const QvTest::WorkspaceGoesLast workspace = Layout();
    // Registration and creation order both differ from the expected drawing order, so neither can
    // pass the test by accident. The two plain objects are created apart, yet must share one
    // begin/end pair.
    StubType* plain = Add("plain");
    StubType* second = Add("second");
    StubType* first = Add("first");
    second->SetSortOrder(2);
    first->SetSortOrder(1);
    plain->m_neverCulled = true;
    Place("plain", 10.0f, 1.0f);
    Place("second", 10.0f, 1.0f);
    Place("first", 10.0f, 1.0f);
    Place("plain", 10.0f, 1.0f);
    fx->Update(0, 0.0f);
    fx->Display_Pre(0);
    Log().clear();
    fx->Display_Post();
    std::vector<std::string> order;
    for (const FxTest::Event& e : Log())
        order.push_back(e.what);
    EXPECT_EQ(order, (std::vector<std::string>{"begin first", "display first", "end first", "begin second",
                                               "display second", "end second", "begin plain", "display plain",
                                               "display plain", "end plain"}));
    EXPECT_TRUE(fx->RenderList().empty()) << "emptied after drawing";
}

TEST_F(EffectFrame, FarModeShowsOnlyTheObjectsMadeForIt)
{
    Add("spark");
    Place("spark", 10.0f, 1.0f);
    // Same place and radius as the ordinary object, so only the way it was created can decide
    // which one is listed. Place cannot be used because it calls ObjectCreate.
    const FXManager::Handle far = fx->ObjectCreateFarMode("spark", nullptr, 2);
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(3, vector3(0.0f, 0.0f, -10.0f));
    fx->ObjectSetTransform(far, m);
    Stub(far)->SetCullingRadius(1.0f);
    fx->Update(0, 0.0f);
    // Must come before Display_Pre, which builds the list.
    fx->SetFarMode(true);
    fx->Display_Pre(0);
    ASSERT_EQ(fx->RenderList().size(), 1u);
    EXPECT_EQ(fx->RenderList()[0].handle, far);
}

TEST_F(EffectFrame, AnObjectDestroyedAfterThePreparationIsSkipped)
{
    const QvTest::WorkspaceGoesLast workspace = Layout();
    Add("spark");
    const FXManager::Handle gone = Place("spark", 10.0f, 1.0f);
    Place("spark", 10.0f, 1.0f);
    fx->Display_Pre(0);
    // Both objects were in view when the list was built, so drawing has to cope with a handle that
    // died in between.
    fx->ObjectDestroy(gone);
    Log().clear();
    fx->Display_Post();
    EXPECT_EQ(ValuesOf("display spark", -1).size(), 1u);
}

TEST_F(EffectFrame, ADuplicateBeamKeepsTheLargerElement15)
{
    StubType* weak = Add("weak", FXManager::STYLE_Beam);
    StubType* strong = Add("strong", FXManager::STYLE_Beam);
    StubType* other = Add("other", FXManager::STYLE_Beam);
    // weak and strong start out identical, while every element of other is 100 higher, so it can
    // never count as their duplicate.
    for (int i = 0; i < 16; ++i) {
        weak->m_beam[i] = static_cast<float>(i);
        strong->m_beam[i] = static_cast<float>(i);
        other->m_beam[i] = static_cast<float>(i) + 100.0f;
    }
    weak->m_beam[15] = 1.0f;
    strong->m_beam[15] = 9.0f;
    strong->m_beam[4] = 77.0f;  // not compared
    Place("weak", 10.0f, 1.0f);
    Place("strong", 10.0f, 1.0f);
    Place("other", 10.0f, 1.0f);
    fx->Display_Pre(0);
    // A beam record fills four vector4, so this has room for four records, more than three beams
    // can produce.
    vector4 out[16];
    const int count = fx->ExposeBeams(out, 2048);
    ASSERT_EQ(count, 2);
    // The order of the records is not assumed: element 0 is 0 in the merged record and 100 in the
    // other. Element 15 is then kept[3].w, and element 4 is kept[1].x.
    const bool strongFirst = out[0].x == 0.0f;
    const vector4* kept = strongFirst ? out : out + 4;
    EXPECT_EQ(kept[3].w, 9.0f);
    EXPECT_EQ(kept[1].x, 77.0f) << "the whole record is the stronger one's";
    EXPECT_EQ(fx->ExposeBeams(out, 1), 1) << "the walk stops at the limit";
}

// Records are compared exactly: a NaN in a compared element never matches, so two such beams stay
// two records.
TEST_F(EffectFrame, BeamsWithANaNAreNeverMerged)
{
    for (const char* name : {"first", "second"}) {
        StubType* type = Add(name, FXManager::STYLE_Beam);
        for (int i = 0; i < 16; ++i)
            type->m_beam[i] = static_cast<float>(i);
        // Both types get the same NaN, so a bytewise comparison would call the records equal and
        // return 1. Comparing as floats keeps them apart, because NaN is unequal even to itself.
        type->m_beam[12] = std::nanf("");
        Place(name, 10.0f, 1.0f);
    }
    fx->Display_Pre(0);
    vector4 out[8];
    EXPECT_EQ(fx->ExposeBeams(out, 2048), 2);
}

TEST_F(EffectFrame, DeferredTransformsApplyBeforeAnyDrawing)
{
    Add("spark");
    const FXManager::Handle h = Place("spark", 10.0f, 1.0f);
    fx->Display_Pre(0);
    FXManager::DeferConfig();
    matrix4 moved = matrix4::ident;
    moved.PutVector3InRow(3, vector3(5.0f, 0.0f, -10.0f));
    fx->SetBusy(true);
    fx->DeferObjectTransform(h, moved);
    // An invalid handle is queued like any other and counted; it must drop out when the queue is
    // applied, without disturbing the valid entry.
    fx->DeferObjectTransform(FXManager::InvalidHandle, moved);
    // m[12] is the x of the translation row, still 0 from Place.
    EXPECT_EQ(Stub(h)->transform.m[12], 0.0f) << "queued, not applied";
    EXPECT_EQ(FXManager::DeferredCount(), 2u);
    fx->Display_Post();
    fx->SetBusy(false);
    EXPECT_EQ(Stub(h)->transform.m[12], 5.0f);
    // The table entry's culling centre must move along with the object, or culling would go on
    // using the old position.
    EXPECT_EQ(fx->Table()[0].cullingCentre.x, 5.0f);
    EXPECT_EQ(FXManager::DeferredCount(), 0u);
}

}  // namespace
