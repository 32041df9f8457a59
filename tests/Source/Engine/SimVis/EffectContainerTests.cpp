// Effect containers, sound emitters by key, the fixed-size pools, effect distance tables and the
// culling of far short effects, against the recording effects manager.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/FixedSlotPool.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/VisualKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// A plain array of Bytes chars, so its size is exactly Bytes and the pool tests can pick any size,
// even one that is no multiple of 8.
template <size_t Bytes>
struct Sized {
    char bytes[Bytes];
};

// FXManager is one shared instance, so it is reset before each test and again after it; otherwise
// live effects and types would leak into the next test. The three lengths matter: "spark" must be
// over after 2.5 s while "glow" goes on, and "flash" at 5 s and "glow" at 6 s lie on either side
// of the culling's limit for short effects.
class FreshEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        FXManager::Instance()->reset();
        FXManager::Instance()->DefineType("spark", 2.0f);
        FXManager::Instance()->DefineType("flash", 5.0f);
        FXManager::Instance()->DefineType("glow", 6.0f);
    }
    void TearDown() override { FXManager::Instance()->reset(); }
};

void ExpectNear(const vector3& actual, const vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

// Pools ------------------------------------------------------------------------------------------

TEST(FixedSizePoolTest, SlotsAreRoundedAndTheFirstAllocationIsTheBlocksHighestSlot)
{
    // The four sizes fit a payload plus 4 bytes, rounded up to a multiple of 8: 20 + 4 = 24 stays
    // 24, 24 + 4 = 28 becomes 32, 32 + 4 = 36 becomes 40, and 36 + 4 = 40 stays 40.
    EXPECT_EQ((FixedSlotPool<Sized<20>, 4>::kSlot), 24u);
    EXPECT_EQ((FixedSlotPool<Sized<24>, 4>::kSlot), 32u);
    EXPECT_EQ((FixedSlotPool<Sized<32>, 4>::kSlot), 40u);
    EXPECT_EQ((FixedSlotPool<Sized<36>, 4>::kSlot), 40u);
    FixedSlotPool<Sized<20>, 4> pool;
    auto* first = static_cast<char*>(pool.Allocate());
    auto* second = static_cast<char*>(pool.Allocate());
    // The pointers are char*, so the difference is in bytes: one slot of 24, with the earlier
    // allocation at the higher address.
    EXPECT_EQ(first - second, 24) << "from the top of the block down";
    EXPECT_EQ(pool.liveCount(), 2);
    pool.Deallocate(first);
    EXPECT_EQ(pool.Allocate(), first) << "a freed slot is reused at once";
    // Two slots are live again after the reuse, so these two calls fill the block of four exactly
    // and the next allocation has no free slot left.
    pool.Allocate();
    pool.Allocate();
    EXPECT_EQ(pool.blockCount(), 1u);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.blockCount(), 2u) << "a fifth slot takes a second block";
}

// Containers -------------------------------------------------------------------------------------

TEST_F(FreshEffects, AttachCreatesAtMostFourInstancesAndNothingForNoneOrUnknownTypes)
{
    EffectContainer container(nullptr, nullptr);
    // The rows share one container and run in order, so "live" is a running total. Six sparks
    // asked for give 4; the failed rows return index 0 and leave it at 4; "SPARK" adds 2 for 6.
    // Its index of 2 also shows that the failed rows took up no record.
    const struct {
        const char* fx;
        unsigned long count;
        uint32_t index;
        size_t live;
    } rows[] = {{"spark", 6, 1, 4}, {"spark", 0, 0, 4}, {"nothing-such", 3, 0, 4}, {"", 1, 0, 4}, {nullptr, 1, 0, 4},
                {"SPARK", 2, 2, 6}};
    for (const auto& row : rows) {
        EXPECT_EQ(container.attachEffect(row.fx, "root", row.count, 1.0f, vector3::zero, matrix3::ident), row.index)
            << (row.fx != nullptr ? row.fx : "null") << " x" << row.count;
        EXPECT_EQ(FXManager::Instance()->liveCount(), row.live);
    }
}

TEST_F(FreshEffects, AttachModesComeFromTheTextWithoutRegardToCase)
{
    EffectContainer container(nullptr, nullptr);
    const struct {
        const char* attach;
        int32_t mode;
    } rows[] = {{"", 0}, {nullptr, 0}, {"ROOT", 1}, {"Center", 2}, {"CENTRE", 2}, {"random", 3}, {"Relative", 5},
                {"Dish", 4}};
    // Text that is none of the known words, such as "Dish", is taken as a marker name and gives
    // mode 4. This container has no model instance to search, so the marker is stored as -1, while
    // the other modes leave it at 0.
    for (const auto& row : rows) {
        const uint32_t index = container.attachEffect("flash", row.attach, 1, 1.0f, vector3::zero, matrix3::ident);
        ASSERT_NE(index, 0u);
        EXPECT_EQ(container.getEffect(index)->attachMode, row.mode) << (row.attach != nullptr ? row.attach : "null");
        EXPECT_EQ(container.getEffect(index)->markers[0], row.mode == 4 ? -1 : 0) << "no instance: no marker";
    }
}

TEST_F(FreshEffects, ARecordFreedByItsEndedEffectsIsReusedWithTheSameIndex)
{
    EffectContainer container(nullptr, nullptr);
    const uint32_t shortLived = container.attachEffect("spark", "", 2, 1.0f, vector3::zero, matrix3::ident);
    const uint32_t longLived = container.attachEffect("glow", "", 1, 1.0f, vector3::zero, matrix3::ident);
    ASSERT_EQ(shortLived, 1u);
    ASSERT_EQ(longLived, 2u);
    // 2.5 s is past the spark's 2 s and short of the glow's 6 s.
    FXManager::Instance()->advance(2.5f);  // the sparks end, the glow goes on
    // The update has to come between advancing the manager and the checks, as it gives the
    // container its chance to release records whose effects have ended.
    container.update(nullptr, 0.0f, 0.0f, true);
    EXPECT_EQ(container.getEffect(shortLived)->inUse, 0);
    EXPECT_EQ(container.getEffect(longLived)->inUse, 1);
    EXPECT_EQ(container.attachEffect("flash", "", 1, 1.0f, vector3::zero, matrix3::ident), shortLived);
    container.deleteEffect(longLived);
    EXPECT_EQ(container.getEffect(longLived)->inUse, 0);
    // Index 0 is what a failed attach returns and 99 lies past the two records; deleting either
    // must do nothing.
    container.deleteEffect(0);
    container.deleteEffect(99);
    EXPECT_EQ(container.attachEffect("flash", "", 1, 1.0f, vector3::zero, matrix3::ident), longLived);
    EXPECT_EQ(container.effects().size(), 2u) << "the list never grew past its records";
}

TEST_F(FreshEffects, EffectsFollowTheirMarkerOrTheOriginWhenTheModelHasNoSuchMarker)
{
    SimKit::World world(2);
    SimKit::KitShip* ship = SimKit::spawnShip(0, vector3(100, 0, 0));
    // Locals are destroyed in reverse order, so the container goes before the visual and the
    // instance it points to, the instance before its model, and the model before this tree.
    HierarchyStatic tree;
    RenderModel model(tree);
    // One marker, "Dish", at (0, 0, 5) in the object's frame.
    ASSERT_TRUE(SimKit::AddMarkers(model, {{"Dish", vector3(0, 0, 5)}}));
    RenderModelInstance instance;
    instance.setRenderModel(&model);
    WeaponFireVis vis(ship);
    EffectContainer container(&vis, &instance);
    // The marker is named "Dish": the lookup ignores case.
    const uint32_t onDish = container.attachEffect("glow", "dish", 1, 1.0f, vector3::zero, matrix3::ident);
    const uint32_t lost = container.attachEffect("glow", "Nowhere", 1, 1.0f, vector3::zero, matrix3::ident);
    const uint32_t relative = container.attachEffect("glow", "relative", 1, 1.0f, vector3(1, 2, 3), matrix3::ident);
    container.update(nullptr, 0.0f, 0.0f, true);
    const vector3 p = ship->getPosition();
    const matrix3 r = ship->getCoordSys();
    const FXManager* fx = FXManager::Instance();
    // Row 3 of a transform is its position. Vectors are rows here, so a local offset is multiplied
    // by the object's axes first and its position is added afterwards.
    ExpectNear(fx->find(container.getEffect(onDish)->instances[0])->transform.GetRow(3), vector3(0, 0, 5) * r + p,
               "on the marker");
    ExpectNear(fx->find(container.getEffect(lost)->instances[0])->transform.GetRow(3), p, "the object's origin");
    ExpectNear(fx->find(container.getEffect(relative)->instances[0])->transform.GetRow(3), vector3(1, 2, 3) * r + p,
               "an offset in the object's axes");
    EXPECT_FALSE(fx->find(container.getEffect(onDish)->instances[0])->IsVisible()) << "not before the first interpolation";
}

// Emitters ---------------------------------------------------------------------------------------

TEST(EmitterContainerTest, KeysHoldTheirFirstHandleUntilRemoved)
{
    // Handles compare by their entries: three stand for three emitters.
    SoundEntityHandle::EntryBase entries[3];
    const SoundEntityHandle a(&entries[0], 222, 1), b(&entries[1], 222, 1), c(&entries[2], 222, 1);
    EmitterContainer emitters;
    emitters.AddEmitter(7, a);
    // The second add for key 7 is ignored: the lookup below still gives a, not b.
    emitters.AddEmitter(7, b);
    emitters.AddEmitter(1000000, c);
    EXPECT_EQ(emitters.FindEmitter(7), a);
    EXPECT_EQ(emitters.FindEmitter(1000000), c);
    EXPECT_EQ(emitters.FindEmitter(8), SoundEntityHandle::Invalid);
    emitters.RemoveEmitter(7);
    // Key 9 was never added; removing it must leave the count alone, so only key 1000000 remains.
    emitters.RemoveEmitter(9);
    EXPECT_EQ(emitters.FindEmitter(7), SoundEntityHandle::Invalid);
    EXPECT_EQ(emitters.size(), 1u);
}

// Distance tables and culling ---------------------------------------------------------------------

namespace {

// The camera source is a plain function pointer and can't carry state, so the position is kept
// here, where tests can move it. SetUp puts it back to zero because it would outlast a test.
vector3 g_camera;
bool TestCamera(vector3& position)
{
    position = g_camera;
    return true;
}

class LodTest : public FreshEffects {
protected:
    void SetUp() override
    {
        FreshEffects::SetUp();
        m_data.SynthesizeDefinitions(false);
        // The far entry is written first, so a lookup that simply took the first entry in the file
        // would fail the tests.
        m_data.Write("art/fxlod/blast.lod",
                     "lods = { { fx = \"blast_far\", distance = 5000 }, { fx = \"blast_near\", distance = 1000 } }\n");
        m_data.Write("art/fxlod/broken.lod", "lods = { 12, { fx = \"x\", distance = 1 } }\n");
        m_data.Write("art/fxlod/untabled.lod", "nothing = 1\n");
        LodFX::Startup();
        LodFX::SetCameraSource(&TestCamera);
        g_camera = vector3::zero;
    }
    void TearDown() override
    {
        LodFX::SetCameraSource(nullptr);
        LodFX::Shutdown();
        FreshEffects::TearDown();
    }
    StaticDataTest::DataFolder m_data;
};

}  // namespace

TEST_F(LodTest, TablesGiveTheNearestServingEntryAndNothingBeyondTheLast)
{
    LodFX* lod = LodFX::Instance();
    ASSERT_NE(lod, nullptr);
    EXPECT_FALSE(LodFX::Startup()) << "one service";
    // The camera is at the origin, so x is the distance. An entry's distance is inclusive: 1000
    // still gets the near effect, 1000.5 the far one, and 5000.5 is past the last entry and gets
    // null.
    const struct {
        float distance;
        const char* fx;
    } rows[] = {{0.0f, "blast_near"}, {1000.0f, "blast_near"}, {1000.5f, "blast_far"}, {5000.0f, "blast_far"},
                {5000.5f, nullptr}};
    for (const auto& row : rows) {
        const char* got = lod->GetFX("Blast", vector3(row.distance, 0, 0));
        EXPECT_STREQ(got, row.fx) << row.distance;
    }
    EXPECT_EQ(lod->tableCount(), 1u) << "names without regard to case share one table";
    lod->ForceFull(true);
    EXPECT_STREQ(lod->GetFX("blast", vector3(9e9f, 0, 0)), "blast_near");
    lod->ForceFull(false);
    // A name without a file comes back unchanged at any distance, whereas a file that exists but
    // holds no usable table gives null.
    EXPECT_STREQ(lod->GetFX("missing", vector3(9e9f, 0, 0)), "missing") << "no file: the effect everywhere";
    EXPECT_EQ(lod->GetFX("broken", vector3::zero), nullptr) << "an entry that is no table";
    EXPECT_EQ(lod->GetFX("untabled", vector3::zero), nullptr) << "no lods table";
    EXPECT_EQ(lod->GetFX("", vector3::zero), nullptr);
    EXPECT_EQ(lod->GetFX(nullptr, vector3::zero), nullptr);
    lod->Flush();
    EXPECT_EQ(lod->tableCount(), 0u);
}

TEST_F(LodTest, TheSimpleCullDropsShortEffectsBeyond3000Units)
{
    CullFX::Startup();
    CullFX* cull = CullFX::Instance();
    // With the camera off the origin, the test catches a cull that measures from zero: 3009 - 10 =
    // 2999 passes, 3011 - 10 = 3001 does not.
    g_camera = vector3(10, 0, 0);
    EXPECT_TRUE(cull->Test("flash", vector3(3009, 0, 0), 1.0f)) << "5 s at 2999";
    EXPECT_FALSE(cull->Test("flash", vector3(3011, 0, 0), 1.0f)) << "5 s at 3001";
    EXPECT_TRUE(cull->Test("glow", vector3(1e7f, 0, 0), 1.0f)) << "6 s anywhere";
    EXPECT_FALSE(cull->Test("nothing-such", vector3::zero, 1.0f)) << "no such type";
    CullFX::Shutdown();
    EXPECT_EQ(CullFX::Instance(), nullptr);
}

TEST_F(LodTest, TheScriptFunctionsFlushTheTablesAndForceTheNearestEntry)
{
    LuaConfig script("lod functions");
    LodFX::RegisterScriptFunctions(script.GetState());
    LodFX* lod = LodFX::Instance();
    // 3000 lies between the two entries' distances, so forcing visibly changes the answer. The
    // lookup also loads the table that the flush at the end has to drop.
    EXPECT_STREQ(lod->GetFX("blast", vector3(3000, 0, 0)), "blast_far");
    ASSERT_TRUE(script.RunString("LODFX_ForceFull(1)", false));
    EXPECT_TRUE(lod->isForceFull());
    EXPECT_STREQ(lod->GetFX("blast", vector3(3000, 0, 0)), "blast_near");
    // Lua itself counts the number 0 as true, so the function has to judge its argument by numeric
    // value for this to switch forcing off.
    ASSERT_TRUE(script.RunString("LODFX_ForceFull(0)", false));
    EXPECT_FALSE(lod->isForceFull());
    ASSERT_TRUE(script.RunString("FX_FlushLod()", false));
    EXPECT_EQ(lod->tableCount(), 0u);
}
