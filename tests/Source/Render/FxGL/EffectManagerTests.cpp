// The effects manager: handles over pooled blocks, types by name, children, budgets, settings and
// the refusals of bad requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Render/FxGL/FXManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestProgram.h"

namespace {

using FxTest::Log;
using FxTest::StubType;
using FxTest::ValuesOf;

// The diagnostics' lines while it lives.
class Lines {
public:
    // Handler is static, so it finds its object through s_current, which is set before the handler
    // is registered. One Lines lives at a time: a second would take over the reports, and its
    // destructor would clear the pointer for both.
    Lines()
    {
        s_current = this;
        dbSilentErrors(true);
        dbOutputHandlerAdd(&Lines::Handler);
    }
    ~Lines()
    {
        // The handler is taken off before the pointer is cleared, the reverse of the constructor's
        // order.
        dbOutputHandlerRmv(&Lines::Handler);
        s_current = nullptr;
    }
    // Matches a part of a line, so a test can leave out what surrounds the text. Each piece handed
    // to Handler is an entry of its own, so a text split over two pieces is not found.
    bool contains(const std::string& text) const
    {
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static void Handler(const char** pieces, uint32_t count, uint32_t)
    {
        if (s_current != nullptr)
            for (uint32_t i = 0; i < count; ++i)
                s_current->m_lines.emplace_back(pieces[i]);
    }
    static Lines* s_current;
    std::vector<std::string> m_lines;
};
Lines* Lines::s_current = nullptr;

class EffectManager : public ::testing::Test {
protected:
    // A new manager for each test is what lets the tests count on the first serial being 1 and on
    // the first object standing at Table()[0].
    void SetUp() override { fx = FxTest::FreshManager(); }
    void TearDown() override { FxTest::Finish(); }
    // The manager is given the type and the test keeps a plain pointer to it, so nothing here
    // deletes it. The default budget class 6 is unlimited, which keeps the budgets out of tests
    // about other matters.
    StubType* Add(const char* name, int style = FXManager::STYLE_None, int budget = 6)
    {
        StubType* type = new StubType(name, style, budget);
        fx->TypeAdd(type);
        return type;
    }
    FXManager* fx = nullptr;
};

TEST_F(EffectManager, AHandleIsTheBlockWithTagDEAndItsSerial)
{
    Add("spark");
    const FXManager::Handle a = fx->ObjectCreate("spark", nullptr, 2);
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(a.tag(), 0xDE);
    EXPECT_EQ(a.serial(), 1);
    EXPECT_FALSE(fx->ObjectIsDead(a));
    EXPECT_TRUE(fx->ObjectIsDead(FXManager::InvalidHandle));
    // Every setter on the invalid handle does nothing and finds nothing.
    fx->ObjectSetScale(FXManager::InvalidHandle, 3.0f);
    fx->ObjectStop(FXManager::InvalidHandle);
    matrix4 m;
    EXPECT_FALSE(fx->ObjectGetTransform(FXManager::InvalidHandle, m));
    EXPECT_EQ(fx->ObjectGetGravfieldStrength(FXManager::InvalidHandle), 0.0f);
}

TEST_F(EffectManager, AnOldHandleNeverReachesTheObjectThatReusesItsBlock)
{
    Add("spark");
    const FXManager::Handle old = fx->ObjectCreate("spark", nullptr, 2);
    fx->ObjectDestroy(old);
    const FXManager::Handle fresh = fx->ObjectCreate("spark", nullptr, 2);
    // The reuse is a precondition of the rest: if the block were a different one, the stale handle
    // would fail for that reason and the serial would go untested.
    ASSERT_EQ(fresh.block, old.block) << "the freed block is taken first";
    EXPECT_NE(fresh.serial(), old.serial());
    EXPECT_TRUE(fx->ObjectIsDead(old));
    fx->ObjectSetScale(old, 7.0f);
    EXPECT_EQ(fx->ObjectGet(fresh)->scale, 1.0f) << "the stale handle changed nothing";
    // A second destroy through the old handle must end at the serial check. If only the block were
    // compared, it would take the new object with it.
    fx->ObjectDestroy(old);
    EXPECT_FALSE(fx->ObjectIsDead(fresh));
}

TEST_F(EffectManager, AHandleWithAnotherTagIsReportedAndTreatedAsDead)
{
    Add("spark");
    const FXManager::Handle live = fx->ObjectCreate("spark", nullptr, 2);
    FXManager::Handle forged = live;
    // Block and upper half of the word stay as they are and the low 16 bits become 0xAB instead of
    // 0xDE, so the tag alone tells the forged handle from the live one.
    forged.word = (live.word & 0xFFFF0000u) | 0xABu;
    // Both helpers stand ready before the forged handle is used, because the report comes from
    // inside ObjectIsDead.
    QvTest::FatalReportsExpected fatal;
    Lines lines;
    EXPECT_TRUE(fx->ObjectIsDead(forged));
    EXPECT_TRUE(lines.contains("FX -- Memory corruption in handle"));
    fx->ObjectDestroy(forged);
    EXPECT_FALSE(fx->ObjectIsDead(live)) << "the real object is untouched";
}

TEST_F(EffectManager, TypeNamesAreFoundWhateverTheirCase)
{
    StubType* type = Add("Engine_Flare");
    EXPECT_EQ(type->GetName(), "engine_flare");
    EXPECT_EQ(fx->TypeGet("ENGINE_FLARE", false), type);
    EXPECT_EQ(fx->TypeGet("engine_flare", false), type);
    Lines lines;
    fx->TypeAdd(new StubType("engine_FLARE"));
    EXPECT_TRUE(lines.contains("FX-Type already in list")) << "a second type of the name is refused";
    EXPECT_EQ(fx->TypeCount(), 1u);
}

TEST_F(EffectManager, NamesOf1024CharactersAndEmptyNamesAreRefused)
{
    const std::string longName(1024, 'a');
    // Stored in small letters and looked up in capitals, so the longest accepted name is checked
    // together with the folding of case.
    Add(std::string(1023, 'a').c_str());
    EXPECT_NE(fx->TypeGet(std::string(1023, 'A').c_str(), false), nullptr) << "1023 characters fit";
    EXPECT_EQ(fx->TypeGet(longName.c_str(), false), nullptr);
    EXPECT_EQ(fx->ObjectCreate(longName.c_str(), nullptr, 2), FXManager::InvalidHandle);
    EXPECT_EQ(fx->TypeGet("", false), nullptr);
    EXPECT_EQ(fx->TypeGet(nullptr, false), nullptr);
}

TEST_F(EffectManager, NoTypeLoadsWhileTheWorkerIsBusy)
{
    Lines lines;
    fx->SetBusy(true);
    // The name is not in the list, so creating it would mean a load. While busy, that ends in a
    // report and the invalid handle.
    EXPECT_EQ(fx->ObjectCreate("not_loaded_yet", nullptr, 2), FXManager::InvalidHandle);
    EXPECT_TRUE(lines.contains("Unsafe FX Load! not_loaded_yet"));
    fx->SetBusy(false);
    Add("known");
    fx->SetBusy(true);
    EXPECT_TRUE(fx->ObjectCreate("known", nullptr, 2).isValid()) << "a loaded type is used while busy";
}

TEST_F(EffectManager, AMissingTypeIsNamedUnderTheDebugOption)
{
    QvTest::Option debug("debug", "");
    Lines lines;
    EXPECT_EQ(fx->ObjectCreate("nowhere", nullptr, 2), FXManager::InvalidHandle);
    EXPECT_TRUE(lines.contains("FX type (nowhere) not found - returning NULL."));
}

// The limits expected for class 0 under one text of the option. At factor 1 they are 150 and 350,
// so 0.5 gives 75 and 175, 5 is held to 3 and gives 450 and 1050, and -2 is held to 0.
struct BudgetCase {
    const char* option;
    int sprayBase;
    int sprayTop;
};

TEST(EffectBudgets, TheOptionScalesEveryLimitClampedTo0To3)
{
    const BudgetCase cases[] = {{"0.5", 75, 175}, {"1", 150, 350}, {"5", 450, 1050}, {"-2", 0, 0}};
    for (const BudgetCase& c : cases) {
        // The factor is put back to -1 with the manager down, so that Initialize works from this
        // row's option and not from the factor of the row before.
        FXManager::Shutdown();
        FXManager::SetBudgetFactorForTesting(-1.0f);
        QvTest::Option option("fxBudget", c.option);
        FXManager::Initialize();
        EXPECT_EQ(FXManager::baseLimits[0], c.sprayBase) << c.option;
        EXPECT_EQ(FXManager::topLimits[0], c.sprayTop) << c.option;
        FXManager::Shutdown();
    }
}

TEST_F(EffectManager, BetweenTheLimitsTheShareFallsLinearlyWithACarry)
{
    StubType* spray = Add("spray", FXManager::STYLE_Spray, 0);
    fx->UpdateBudgets();
    // The slope is one over the distance between the limits: 350 - 150 = 200.
    EXPECT_FLOAT_EQ(FXManager::mulLimits[0], 1.0f / 200.0f);
    // The count is set by hand, with no objects behind it. At 250 the share is 1 - (250 - 150) /
    // 200 = 0.5, and half of 4 is 2.
    FXManager::popCounts[0] = 250;
    EXPECT_EQ(fx->BudgetForType(spray, 4), 2);
    EXPECT_EQ(fx->BudgetForType(spray, 4), 2) << "the half is carried, not lost";
    FXManager::popCounts[0] = 251;
    // 4 x (1 - 101/200) = 1.98: one now, the fraction kept for the next request.
    EXPECT_EQ(fx->BudgetForType(spray, 4), 1);
    // The 0.98 kept from the last request joins the new 1.98, which makes 2.96: two are granted
    // and 0.96 stays. The order of these requests therefore matters.
    EXPECT_EQ(fx->BudgetForType(spray, 4), 2);
    FXManager::popCounts[0] = 350;
    EXPECT_EQ(fx->BudgetForType(spray, 4), 0);
    FXManager::popCounts[0] = 150;
    EXPECT_EQ(fx->BudgetForType(spray, 4), 4);
    EXPECT_EQ(fx->BudgetForType(Add("light", FXManager::STYLE_Light, 6), 9), 9) << "class 6 is never limited";
    EXPECT_EQ(fx->BudgetForType(nullptr, 4), 0);
    EXPECT_EQ(fx->BudgetForType(spray, -1), 0);
    // The counts are static and outlive the manager's objects, so the made-up value is taken away
    // again.
    FXManager::popCounts[0] = 0;
}

TEST_F(EffectManager, LightEffectsWaitForALightPriority)
{
    Add("glow", FXManager::STYLE_Light, 6);
    EXPECT_EQ(fx->GetMaxLightPriority(), -1);
    EXPECT_EQ(fx->ObjectCreate("glow", nullptr, 2), FXManager::InvalidHandle);
    // Priority 0 is already enough; the starting value of -1 is what turned the effect away.
    fx->SetMaxLightPriority(0);
    EXPECT_TRUE(fx->ObjectCreate("glow", nullptr, 2).isValid());
}

TEST_F(EffectManager, ChildrenGoFirstAndAChildLeavesItsParentsList)
{
    StubType* child = Add("child");
    Add("parent");
    const FXManager::Handle parent = fx->ObjectCreateFarMode("parent", nullptr, 2);
    // The link can be made from a type pointer or from a name; both are used here. The entries
    // stand in order of creation: parent at 0, this child at 1, the next at 2.
    const FXManager::Handle a = fx->ObjectCreateLink(child, nullptr, parent, -1.0f);
    const FXManager::Handle b = fx->ObjectCreateLink("child", nullptr, parent, 0.5f);
    ASSERT_EQ(fx->ObjectChildren(parent), (std::vector<FXManager::Handle>{a, b}));
    EXPECT_NE(fx->Table()[2].flags & FXManager::FXCache::kFarMode, 0u) << "far mode is inherited";
    EXPECT_FLOAT_EQ(fx->Table()[2].accumulated, 0.5f) << "the age starts the accumulated time";
    EXPECT_FLOAT_EQ(fx->Table()[1].accumulated, 0.0f) << "a negative age counts as 0";
    fx->ObjectDestroy(a);
    EXPECT_EQ(fx->ObjectChildren(parent), (std::vector<FXManager::Handle>{b}));
    // Clears the entry left by destroying the first child, so the two that follow belong to the
    // parent's end alone.
    Log().clear();
    fx->ObjectDestroy(parent);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].what, "destroy child");
    EXPECT_EQ(Log()[1].what, "destroy parent");
    EXPECT_TRUE(fx->ObjectIsDead(b));
    EXPECT_EQ(fx->ObjectCreateLink(child, nullptr, parent, 0.0f), FXManager::InvalidHandle) << "the parent has gone";
    EXPECT_EQ(fx->LiveCount(), 0u);
}

TEST_F(EffectManager, StopReachesEveryDescendantAndVisibilityStopsAtTheCurrentValue)
{
    StubType* type = Add("node");
    const FXManager::Handle root = fx->ObjectCreate("node", nullptr, 2);
    const FXManager::Handle child = fx->ObjectCreateLink(type, nullptr, root, 0.0f);
    const FXManager::Handle grandchild = fx->ObjectCreateLink(type, nullptr, child, 0.0f);
    fx->ObjectStop(root);
    EXPECT_EQ(ValuesOf("stop", -1).size(), 3u);
    // A child hidden on its own is left alone by a call that finds the root already visible.
    fx->ObjectSetVisible(grandchild, false);
    // The root already has this value, so the call goes no further down and the grandchild stays
    // hidden. The next call does change the root and so reaches the child.
    fx->ObjectSetVisible(root, true);
    EXPECT_FALSE(fx->ObjectGet(grandchild)->IsVisible());
    fx->ObjectSetVisible(root, false);
    EXPECT_FALSE(fx->ObjectGet(child)->IsVisible());
    EXPECT_EQ(fx->Table()[1].flags & FXManager::FXCache::kVisible, 0u);
}

TEST_F(EffectManager, AdvanceTimeRunsStepsOfAtMostATenth)
{
    Add("spark");
    const FXManager::Handle h = fx->ObjectCreate("spark", nullptr, 2);
    // 0.25 is cut into 0.1, 0.1 and what is left. The last step comes out of subtractions, hence
    // the looser comparison below.
    fx->ObjectAdvanceTime(h, 0.25f);
    const std::vector<float> steps = ValuesOf("update spark", -1);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 0.1f);
    EXPECT_FLOAT_EQ(steps[1], 0.1f);
    EXPECT_NEAR(steps[2], 0.05f, 1e-6f);
}

TEST_F(EffectManager, SettersReachTheObjectAndTransformsRefreshTheCullingCentre)
{
    Add("spark");
    const FXManager::Handle h = fx->ObjectCreate("spark", nullptr, 2);
    fx->ObjectSetScale(h, -2.0f);
    fx->ObjectSetLength(h, 4.0f);
    EXPECT_EQ(fx->ObjectGet(h)->scale, 0.0f) << "a negative scale is 0";
    matrix4 m = matrix4::ident;
    // Row 3 holds the translation, elements 12 to 14, so the y of 2 is read back as element 13.
    // The culling centre follows at once, with no update between.
    m.PutVector3InRow(3, vector3(1, 2, 3));
    fx->ObjectSetTransform(h, m);
    EXPECT_EQ(fx->Table()[0].cullingCentre.x, 1.0f);
    EXPECT_EQ(fx->Table()[0].cullingCentre.z, 3.0f);
    matrix4 back;
    ASSERT_TRUE(fx->ObjectGetTransform(h, back));
    EXPECT_EQ(back.m[13], 2.0f);
}

// Every style's object fits the room of its block, checked when the program is built; the room
// left after the header is what the styles may use.
TEST(EffectMemory, TheBlockIs260BytesWithRoomForTheStyles)
{
    EXPECT_EQ(FXMemory::kBlockSize, 260u);
    EXPECT_GE(FXMemory::kObjectRoom, sizeof(FxTest::StubObject));
    EXPECT_EQ(FXMemory::kHeaderSize + FXMemory::kObjectRoom, FXMemory::kBlockSize);
}

}  // namespace
