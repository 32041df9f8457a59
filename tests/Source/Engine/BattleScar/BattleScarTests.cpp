// Battle scars without a device: the decal manager's tangent frames, time stamps and pool; the scar
// manager's handles, budgets and acceptance rules, statistics and repairs; definition files good
// and bad; point scars cut from reference meshes written by the model tool's writer (radius,
// probability, spacing, oblique hits, pruning, the triangle cap, texture kinds); trail scars that
// load and leave nothing; and a kit ship with a SCAR reference mesh hit, filled and repaired.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarPoint.h"
#include "Source/Engine/BattleScar/BattleScarScript.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarTrail.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Engine/Decal/DecalManager.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/BattleScar/ScarFixtures.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using Handle = BattleScarManager::Handle;

using ScarFixtures::LoadRefMesh;
using ScarFixtures::Plate;
using ScarFixtures::Tga;

// Fills position, normal and the first texture coordinate only. Everything else starts at zero, so
// a tangent, a binormal or a time stamp found later in a test was written by the code under test.
FatVertex Vertex(const vector3& p, const vector3& n, float u, float v)
{
    FatVertex out = {};
    out.pos[0] = p.x, out.pos[1] = p.y, out.pos[2] = p.z, out.pos[3] = 1.0f;
    out.norm[0] = n.x, out.norm[1] = n.y, out.norm[2] = n.z, out.norm[3] = 1.0f;
    out.uv[0][0] = u, out.uv[0][1] = v;
    return out;
}

// A scar type whose answers the test sets, for the manager's common rules and its handles.
class ScriptedType : public BattleScarManager::Type {
public:
    // The smallest object the manager can hold: it draws nothing and is near nothing. The tests
    // set its damage, triangles and birth time by hand, so no mesh or decal is needed.
    class Obj : public BattleScarManager::Object {
    public:
        using BattleScarManager::Object::Object;
        void display() const override {}
        bool inProximity(const vector3&, float) const override { return false; }
    };

    ScriptedType() : BattleScarManager::Type("scripted") {}
    bool load(LuaConfig&) override { return true; }
    // The manager supplies the memory and the type builds its object in place. objectSize() must
    // therefore name the same class that is constructed here, or the object would not fit its
    // block.
    void createObject(void* memory, const Handle& handle) override { new (memory) Obj(this, handle); }
    int objectSize() const override { return sizeof(Obj); }
    void reloadTextures() override {}
    bool healthLimitDamage(float, const BattleScarStats&) const override { return healthLimit; }
    bool randIgnore() const override { return ignoreByChance; }
    bool ignoreDamage(const BattleScarManager::DamageInfo&, float, const std::vector<Handle>* list,
                      const matrix4&) const override
    {
        // Keeps the address of each list asked about, in order, so that a test can tell how often
        // and for which joints the proximity rule ran. The member is mutable because the rule is a
        // const method.
        ignoreAsked.push_back(list);
        return ignoreNear;
    }
    void damageBegin(const BattleScarManager::DamageInfo&, float, int, long, BattleScarStats&) override {}
    void damageEnd() override {}
    bool onDamage(BattleScarManager::DamageTarget&) override { return true; }

    // With these defaults the type refuses nothing by itself: no chance, no nearby scar, and the
    // health cap applied as usual. A test switches on just the refusal it wants to see.
    bool healthLimit = true;
    bool ignoreByChance = false;
    bool ignoreNear = false;
    mutable std::vector<const std::vector<Handle>*> ignoreAsked;
};

// The data folder behind "data:" (the scar definitions and textures), the scar and decal managers,
// a recording effects manager and the diagnostics.
class ScarTest : public ::testing::Test {
protected:
    // The alias comes first, since definitions and textures are looked up under "data:" when a
    // type is loaded. Quality 2 and coverage 0 are set explicitly, so that the budgets in the
    // tests do not depend on render settings.
    void SetUp() override
    {
        std::string windows = m_dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias("data", "scar tests", 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
        // Startup tells whether this call created the registry. Only then does TearDown shut it
        // down, so a registry that was already running is left to its owner.
        m_ownsRegistry = DecalRefMeshRegistry::Startup();
        ASSERT_TRUE(BattleScarManager::startup());
        manager().applySettings(2, 0);
        FXManager::Instance()->reset();
        FXManager::Instance()->DefineType("smoke", 2.0f);
        FXManager::Instance()->DefineType("sparks", 1.0f);
        // Starts without named globals, so that a "timeTable" left by another test cannot stamp
        // its times on the decals made here.
        GFX_namedDataSetFree(&gG3WS.globals, true);
    }
    // The scar manager goes first, because its types hold textures and its scars hold effects. The
    // registry of reference meshes goes last of the scar parts, after the fixture's own meshes are
    // released.
    void TearDown() override
    {
        BattleScarManager::shutdown();
        // The caps are static and outlive the manager. Without this reset, a test that turned one
        // off would change which hits are accepted in the tests after it.
        BattleScarManager::setCaps(false, false);
        TextureRegistry::release();
        FXManager::Instance()->reset();
        m_meshes.clear();
        if (m_ownsRegistry)
            DecalRefMeshRegistry::Shutdown();
        FilePath::RemoveAlias("data", "scar tests");
        GFX_namedDataSetFree(&gG3WS.globals, true);
    }

    static BattleScarManager& manager() { return *BattleScarManager::instance(); }
    void Write(const std::string& name, const std::string& content) { QvTest::WriteFile(m_dir / name, content); }
    void Texture(const char* name, int w = 8, int h = 8) { Write(std::string("Art/BattleScar/") + name, Tga(w, h)); }
    void Definition(const char* name, const std::string& lua) { Write(std::string("Art/BattleScar/") + name + ".lua", lua); }
    // Each mesh gets a name of its own (m0, m1, ...) from the number already held. The returned
    // pointer stays good until TearDown: when the vector grows it moves the unique_ptrs, not the
    // meshes they own.
    const DecalRefMesh* Mesh(const PMXWrite::ScarMesh& scar)
    {
        m_meshes.push_back(LoadRefMesh(scar, ("m" + std::to_string(m_meshes.size())).c_str()));
        return m_meshes.back().get();
    }
    // A hit straight down onto the plate at (x, y).
    static BattleScarManager::DamageInfo Down(float x, float y, float damage = 1.0f)
    {
        // The direction is exactly against the normal, so the hit is square on and the angle of
        // impact plays no part unless a test changes it. No source or target is set here; those
        // are arguments of onWeaponHit.
        BattleScarManager::DamageInfo info;
        info.position = vector3(x, y, 0.0f);
        info.direction = vector3(0, 0, -1);
        info.normal = vector3(0, 0, 1);
        info.damage = damage;
        return info;
    }

    SimKit::Diagnostics diagnostics;
    QvTest::TempDir m_dir;
    bool m_ownsRegistry = false;
    std::vector<std::unique_ptr<DecalRefMesh>> m_meshes;
};

// ---- Decal manager ----

TEST(DecalManagerTest, TangentFramesFollowTheTextureCoordinatesOffTheNormal)
{
    struct Case {
        const char* what;
        FatVertex a, b, c;
        float tangent[3];
        float binormal[3];
    };
    const vector3 up(0, 0, 1);
    const Case cases[] = {
        // u along x, v along y: the frame is x and y.
        {"u along x", Vertex({0, 0, 0}, up, 0, 0), Vertex({2, 0, 0}, up, 1, 0), Vertex({0, 2, 0}, up, 0, 1),
         {1, 0, 0}, {0, 1, 0}},
        // u along y, v along -x: the frame turns with them.
        {"u along y", Vertex({0, 0, 0}, up, 0, 0), Vertex({0, 4, 0}, up, 1, 0), Vertex({-4, 0, 0}, up, 0, 1),
         {0, 1, 0}, {-1, 0, 0}},
        // A normal along the tangent direction leaves nothing of it: (0, 0, 1).
        {"normal along the tangent", Vertex({0, 0, 0}, {1, 0, 0}, 0, 0), Vertex({2, 0, 0}, {1, 0, 0}, 1, 0),
         Vertex({0, 2, 0}, {1, 0, 0}, 0, 1), {0, 0, 1}, {0, 1, 0}},
        // Every corner at the same texture coordinate: no frame, (0, 0, 1) for both, no NaN.
        {"degenerate coordinates", Vertex({0, 0, 0}, up, 0.5f, 0.5f), Vertex({2, 0, 0}, up, 0.5f, 0.5f),
         Vertex({0, 2, 0}, up, 0.5f, 0.5f), {0, 0, 1}, {0, 0, 1}},
        // Coordinates along one line (zero determinant, nonzero edges): the same.
        {"collinear coordinates", Vertex({0, 0, 0}, up, 0, 0), Vertex({2, 0, 0}, up, 1, 1),
         Vertex({0, 2, 0}, up, 2, 2), {0, 0, 1}, {0, 0, 1}},
    };
    // Worked for "u along x": from a to b the position moves (2, 0, 0) while u grows by 1, from a
    // to c it moves (0, 2, 0) while v grows by 1, so the directions normalise to (1, 0, 0) and (0,
    // 1, 0). In the third case the tangent loses its whole length when the part along the normal
    // (1, 0, 0) is taken off, and the fixed (0, 0, 1) stands in for it, while the binormal is
    // already square to the normal and stays.
    DecalManager manager;
    for (const Case& c : cases) {
        DecalManager::Object* decal = manager.DecalNew();
        // One triangle with a single face id. The id 7 has no influence on the frame; the decal
        // only keeps it to name the reference face the triangle came from.
        ASSERT_TRUE(decal->SetMesh(nullptr, {c.a, c.b, c.c}, {0, 1, 2}, {7}));
        for (const FatVertex& v : decal->getVertices()) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(v.tan[i], c.tangent[i], 1e-6f) << c.what << " tangent " << i;
                EXPECT_NEAR(v.binorm[i], c.binormal[i], 1e-6f) << c.what << " binormal " << i;
                EXPECT_FALSE(std::isnan(v.tan[i]) || std::isnan(v.binorm[i])) << c.what;
            }
        }
        manager.DecalDestroy(decal);
    }
}

TEST(DecalManagerTest, EveryVertexCarriesTheTimeTableAndTheFacesAreCounted)
{
    // The globals are emptied before and after, as this test runs without the scar fixture: an
    // older "timeTable" ahead of this one could be found first, and this one must not reach later
    // tests.
    GFX_namedDataSetFree(&gG3WS.globals, true);
    auto* global = new namedData;
    global->identifier = GFX_identGenStr("timeTable", false);
    global->size = 16;
    global->type = DT_Float;
    // Four floats make up the 16 bytes declared above. Elements 0 and 2 differ on purpose: the
    // decal puts element 2 (3.0) in uv[2][0] and element 0 (12.5) in uv[2][1], so a swap of the
    // two would show.
    global->data = new float[4]{12.5f, 0.0f, 3.0f, 0.0f};
    gG3WS.globals.push_back(global);

    const vector3 up(0, 0, 1);
    std::vector<FatVertex> vertices;
    for (int k = 0; k < 2; ++k) {
        vertices.push_back(Vertex({0, 0, float(k)}, up, 0, 0));
        vertices.push_back(Vertex({1, 0, float(k)}, up, 1, 0));
        vertices.push_back(Vertex({0, 1, float(k)}, up, 0, 1));
    }
    DecalManager manager;
    DecalManager::Object* decal = manager.DecalNew();
    // Six indices make two triangles, yet three face ids are passed. The mismatch separates the
    // two possible sources of the count: GetNumTriangles must answer 3, from the ids.
    ASSERT_TRUE(decal->SetMesh(nullptr, vertices, {0, 1, 2, 3, 4, 5}, {4, 9, 11}));
    for (const FatVertex& v : decal->getVertices()) {
        EXPECT_EQ(v.uv[2][0], 3.0f);
        EXPECT_EQ(v.uv[2][1], 12.5f);
    }
    EXPECT_EQ(decal->GetNumTriangles(), 3) << "the face ids given, not the 2 triangles of vertices";
    EXPECT_EQ(decal->getIndices().size(), 6u);
    // Dropping the vertices must not change the triangle count, because the budgets go on weighing
    // a scar by it as long as the scar stands.
    decal->freeVertices();
    EXPECT_TRUE(decal->getVertices().empty());
    EXPECT_EQ(decal->GetNumTriangles(), 3);
    manager.DecalDestroy(decal);
    GFX_namedDataSetFree(&gG3WS.globals, true);
}

TEST(DecalManagerTest, ADestroyedDecalsBlockIsHandedOutAgain)
{
    // Two decals are alive when the first is destroyed, so the block given back is not simply the
    // newest one. The third request has to take it from the free blocks, and the object in it must
    // start empty although its memory has been used before.
    DecalManager manager;
    DecalManager::Object* first = manager.DecalNew();
    DecalManager::Object* second = manager.DecalNew();
    EXPECT_NE(first, second);
    manager.DecalDestroy(first);
    DecalManager::Object* third = manager.DecalNew();
    EXPECT_EQ(third, first) << "the freed block before a new one";
    EXPECT_EQ(third->GetNumTriangles(), 0) << "and made empty";
    EXPECT_EQ(third->getManager(), &manager);
    manager.DecalDestroy(second);
    manager.DecalDestroy(third);
    // Destroying null is accepted and does nothing, so callers need no check of their own.
    manager.DecalDestroy(nullptr);
}

// ---- The manager: handles, settings, common rules, statistics and repairs ----

TEST_F(ScarTest, AFreedNodeIsReusedWithANewSerialAndOldHandlesGoStale)
{
    // A handle is a node and a serial number. Serials count creations, not nodes: the first three
    // objects get 0, 1 and 2, and the fourth gets 3 although it sits in the node of the first. A
    // handle is valid only while the serial matches, which is how old handles to a used-again node
    // are told apart.
    ScriptedType type;
    const Handle a = manager().objectCreate(&type);
    const Handle b = manager().objectCreate(&type);
    const Handle c = manager().objectCreate(&type);
    EXPECT_EQ(a.serial, 0);
    EXPECT_EQ(b.serial, 1);
    EXPECT_EQ(c.serial, 2);
    EXPECT_EQ(manager().objectCount(), 3u);
    // Objects are kept without gaps: the last one, c, is moved into the place of a. Its handle
    // must keep working after the move, which is why the node, and not the place in the array, is
    // what a handle names.
    manager().objectDestroy(a);
    EXPECT_FALSE(BattleScarManager::isValid(a));
    EXPECT_TRUE(BattleScarManager::isValid(b) && BattleScarManager::isValid(c)) << "the last moved into the gap";
    manager().objectDestroy(a);  // stale: ignored
    EXPECT_EQ(manager().objectCount(), 2u);
    const Handle d = manager().objectCreate(&type);
    EXPECT_EQ(d.node, a.node) << "the freed node before a new one";
    EXPECT_EQ(d.serial, 3);
    // Four creations have used three nodes, as d took over the freed one. The node count follows
    // the largest number of objects alive at once, not the number ever made.
    EXPECT_EQ(manager().nodeCount(), 3u);
    EXPECT_FALSE(BattleScarManager::isValid(a)) << "the old handle stays stale";
    EXPECT_EQ(BattleScarManager::objectGet(a), nullptr);
    // Destroying the moved one still finds its slot.
    manager().objectDestroy(c);
    manager().objectDestroy(b);
    manager().objectDestroy(d);
    EXPECT_EQ(manager().objectCount(), 0u);

    std::vector<Handle> list = {a, b, c, d};
    const Handle e = manager().objectCreate(&type);
    const Handle f = manager().objectCreate(&type);
    list = {e, a, f, b};
    // All three nodes were free before e and f were made, so these two stand on used nodes. A
    // check of the node alone could take an old handle for a live one; by the serial, a and b are
    // stale and are dropped from the list in place.
    manager().validate(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0] == e && list[1] == f) << "order kept";
}

TEST_F(ScarTest, BudgetsAndCoverageFollowTheSettings)
{
    // The budget is a figure of the ship's record: low + (quality - 1) x next. The record is
    // changed between cases without spawning the ship anew, so both functions must read it, and
    // the settings, at the time of the call.
    SimKit::World world(2);
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "budget_ship");
    Ship* ship = SimKit::spawnShip(0, vector3::zero, vector3::zero, nullptr, "budget_ship");
    struct Case {
        int quality, coverage, low, next, staticCoverage;
        int budget;
        bool canScar;
    };
    const Case cases[] = {
        {0, 0, 100, 50, 0, 0, false},   // quality 0: nothing
        {-1, 0, 100, 50, 0, 0, false},  // below 0 too
        {1, 0, 100, 50, 0, 100, true},
        {2, 0, 100, 50, 0, 150, true},  // 100 + (2 - 1) x 50
        {3, 0, 100, 50, 0, 200, true},
        {2, 0, -1, -1, 0, -2, true},    // no budget set: -quality
        {2, 3, 100, 50, 2, 150, false}, // the type's coverage below the setting
        {2, 3, 100, 50, 3, 150, true},  // equal: scarred
    };
    // For quality 3 the sum is 100 + 2 x 50 = 200, and with both fields at -1 for quality 2 it is
    // -1 + 1 x -1 = -2. The two answers are independent: too low a coverage forbids scars while
    // the budget still reads 150, and a negative budget does not make canScarEnt say no.
    for (const Case& c : cases) {
        manager().applySettings(c.quality, c.coverage);
        record->battleScarBudgetLow = c.low;
        record->battleScarBudetNext = c.next;
        record->battleScarCoverage = c.staticCoverage;
        EXPECT_EQ(BattleScarManager::triScarEnt(ship), c.budget) << "quality " << c.quality;
        EXPECT_EQ(BattleScarManager::canScarEnt(ship), c.canScar) << "quality " << c.quality << " coverage " << c.coverage;
    }
    // Without a manager nothing is scarred.
    BattleScarManager::shutdown();
    // Both functions are static and may be called with no manager running; they then answer as for
    // a game without scars instead of reaching for the missing instance.
    EXPECT_FALSE(BattleScarManager::canScarEnt(ship));
    EXPECT_EQ(BattleScarManager::triScarEnt(ship), 0);
    // Started again because manager() dereferences the instance, so anything that runs after this
    // point with the fixture needs one.
    ASSERT_TRUE(BattleScarManager::startup());
}

TEST_F(ScarTest, TheScarSettingsAreAtomicsTheWorkerMayWriteWhileTheGameReads)
{
    // Each setting must be readable without a lock, since the game thread reads it while the
    // worker may be writing.
    static_assert(std::atomic<int32_t>::is_always_lock_free, "one aligned 32-bit value");
    // Without render settings the worker's refresh reads -1 for both.
    manager().update(0.0f);
    EXPECT_EQ(manager().getQuality(), -1);
    EXPECT_EQ(manager().getCoverage(), -1);
    // A worker switching the settings while the game thread reads them: every read is one of the
    // values written (the thread sanitizer's build checks the accesses themselves).
    std::atomic<bool> done{false};
    // The worker writes the pairs (2, 0) and (3, 1) in turn. Quality and coverage are two separate
    // atomics, so a reader may well see 2 together with 1; the test asks only that each value by
    // itself is one that was written.
    std::thread worker([&] {
        for (int i = 0; i < 20000; ++i)
            manager().applySettings(i % 2 == 0 ? 2 : 3, i % 2 == 0 ? 0 : 1);
        done = true;
    });
    int reads = 0, odd = 0;
    // The second condition forces at least one read even when the worker finishes before this loop
    // starts. -1 is accepted below because the first reads can come before the first write.
    while (!done || reads == 0) {
        const int32_t quality = manager().getQuality();
        const int32_t coverage = manager().getCoverage();
        odd += (quality == 2 || quality == 3 || quality == -1) && (coverage == 0 || coverage == 1 || coverage == -1) ? 0 : 1;
        ++reads;
    }
    // The thread must be joined before the test ends: it uses `done` and the manager, and a
    // std::thread destroyed while still joinable ends the program.
    worker.join();
    EXPECT_EQ(odd, 0) << reads << " reads";
}

TEST_F(ScarTest, TheCommonRulesRefuseInOrder)
{
    // The worked health cap: lost 100; scars of damage 95 standing for 90 by their triangles.
    struct Case {
        const char* what;
        bool byChance, limit, near;
        int budget;
        float damage;
        bool noTriCap, noHealthCap;
        BattleScarManager::DamageResult result;
    };
    // In the first row every rule would refuse and the budget is 0, yet chance is the answer
    // given, so it is asked first. In the second, the budget is reported ahead of the health cap
    // and the nearby scar. A later rule shows only when the earlier ones let the hit pass, which
    // is why the last rows have a budget of 1000.
    const Case cases[] = {
        {"ignored by chance first", true, true, true, 0, 10, false, false, BattleScarManager::Result_IgnoredByChance},
        {"the triangle budget", false, true, true, 90, 4, false, false, BattleScarManager::Result_TriangleBudget},
        {"a budget below 0", false, true, false, -2, 4, false, false, BattleScarManager::Result_TriangleBudget},
        {"no triangle cap", false, false, false, 90, 4, true, false, BattleScarManager::Result_Scarred},
        {"a hit of 10 over the health cap", false, true, false, 1000, 10, false, false, BattleScarManager::Result_HealthCap},
        {"a hit of 4 within it", false, true, false, 1000, 4, false, false, BattleScarManager::Result_Scarred},
        {"a hit of 6 over the triangle-equivalent", false, true, false, 1000, 6, false, false,
         BattleScarManager::Result_HealthCap},
        {"no health cap", false, true, false, 1000, 10, false, true, BattleScarManager::Result_Scarred},
        {"the type skips the cap", false, false, false, 1000, 10, false, false, BattleScarManager::Result_Scarred},
        {"near a scar", false, false, true, 1000, 1, false, false, BattleScarManager::Result_Ignored},
    };
    ScriptedType type;
    // Damage per triangle 1 (1000 health over 1000 triangles): 90 triangles stand for 90.
    BattleScarStats stats;
    // The damage and triangles are set on the object before addScar, because the statistics take
    // their totals from it at that moment. The two totals, 95 and 90, are chosen to differ so that
    // the cases can tell the damage recorded from the damage the triangles stand for.
    stats.setup(1000.0f, 1000);
    const Handle scar = manager().objectCreate(&type);
    BattleScarManager::objectGet(scar)->damage = 95.0f;
    BattleScarManager::objectGet(scar)->triangles = 90;
    stats.addScar(scar);
    ASSERT_EQ(stats.getDamage(), 95.0f);
    ASSERT_EQ(stats.getTriEquivDamage(), 90.0f);

    std::vector<Handle> joint;
    std::vector<BattleScarManager::DamageTarget> targets(1);
    targets[0].jointScars = &joint;
    // The hit is judged with health 900 of 1000, so 100 is lost. On the recorded damage, 95 + 4 =
    // 99 stays within that, while 95 + 6 = 101 and 95 + 10 = 105 go past it. For the triangles,
    // the 90 already standing fill a budget of 90, so reaching the budget is enough to be refused.
    for (const Case& c : cases) {
        type.ignoreByChance = c.byChance;
        type.healthLimit = c.limit;
        type.ignoreNear = c.near;
        // The order of the arguments is health cap first, triangle cap second, the reverse of the
        // order of the two fields in Case. Both are set for every case, since the setting is
        // static and the previous case's value would otherwise stay.
        BattleScarManager::setCaps(c.noHealthCap, c.noTriCap);
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        type.isScaringDamage(Down(0, 0, c.damage), 10.0f, c.budget, 1000.0f, 900.0f, stats, targets, result);
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(ScarTest, TargetsSharingAJointListAskTheProximityTestOnce)
{
    // Two meshes on one joint share that joint's list of scars. Asking about the list once is
    // enough, as the answer depends on the scars in it and not on the mesh, so three targets over
    // two lists give two questions, in the order of the targets.
    ScriptedType type;
    std::vector<Handle> first, second;
    std::vector<BattleScarManager::DamageTarget> targets(3);
    targets[0].jointScars = &first;
    targets[1].jointScars = &first;
    targets[2].jointScars = &second;
    BattleScarStats stats;
    stats.setup(1000.0f, 1000);
    BattleScarManager::DamageResult result;
    ASSERT_TRUE(type.isScaringDamage(Down(0, 0, 1), 0.0f, 1000, 1000.0f, 0.0f, stats, targets, result));
    ASSERT_EQ(type.ignoreAsked.size(), 2u);
    EXPECT_EQ(type.ignoreAsked[0], &first);
    EXPECT_EQ(type.ignoreAsked[1], &second);
}

TEST_F(ScarTest, StatisticsAddRemoveAndModifyAgainstAHandWorkedLedger)
{
    ScriptedType type;
    BattleScarStats stats;
    // 300 health spread over 150 triangles gives 2 per triangle. With 0 triangles the answer is 0
    // and not a division by zero, which is the state of a ship that has no budget yet.
    stats.setup(300.0f, 150);  // 2 per triangle
    EXPECT_EQ(stats.getDamagePerTriangle(), 2.0f);
    BattleScarStats none;
    none.setup(300.0f, 0);
    EXPECT_EQ(none.getDamagePerTriangle(), 0.0f);

    auto make = [&](float damage, int triangles) {
        const Handle h = manager().objectCreate(&type);
        BattleScarManager::objectGet(h)->damage = damage;
        BattleScarManager::objectGet(h)->triangles = triangles;
        return h;
    };
    // The ledger worked: damage 10 + 3 = 13, triangles 4 + 6 = 10, and these stand for 10 x 2 =
    // 20. With a count given, the same factor applies to it instead: 7 x 2 = 14. The smallest
    // damage is that of b, 3.
    const Handle a = make(10.0f, 4), b = make(3.0f, 6);
    stats.addScar(a);
    stats.addScar(b);
    float minimum = 0.0f;
    EXPECT_EQ(stats.getScarCount(), 2);
    EXPECT_EQ(stats.getDamage(), 13.0f);
    EXPECT_EQ(stats.getTriCount(), 10);
    EXPECT_EQ(stats.getTriEquivDamage(), 20.0f);
    EXPECT_EQ(stats.getTriEquivDamage(7), 14.0f);
    ASSERT_TRUE(stats.getMinDamage(minimum));
    EXPECT_EQ(minimum, 3.0f);
    // The statistics keep totals and one minimum, not a list of scars. When the scar that set the
    // minimum leaves, the next smallest is not known, so the minimum becomes unset although a,
    // with 10, is still counted.
    stats.rmvScar(b);
    EXPECT_FALSE(stats.getMinDamage(minimum)) << "the minimum itself went";
    EXPECT_EQ(stats.getDamage(), 10.0f);
    stats.rmvScar(a);
    // The second removal of the same scar would take the totals to -10 damage and -4 triangles.
    // They stop at 0 instead, so a scar taken off twice cannot open up extra room for later ones.
    stats.rmvScar(a);
    EXPECT_EQ(stats.getScarCount(), 0);
    EXPECT_EQ(stats.getDamage(), 0.0f) << "limited below at 0";
    EXPECT_EQ(stats.getTriCount(), 0);
    // Changes the totals by differences without changing the number of scars: 0 + 5 damage and 0 +
    // 3 triangles. The third argument becomes the minimum, which was unset after the removals.
    stats.modifyScar(5.0f, 3, 8.0f, 99);
    EXPECT_EQ(stats.getDamage(), 5.0f);
    EXPECT_EQ(stats.getTriCount(), 3);
    ASSERT_TRUE(stats.getMinDamage(minimum));
    EXPECT_EQ(minimum, 8.0f);
    // A type that has left no scar yet reads as time 0 rather than as an error. The times are kept
    // per type, so one type's scars do not count as recent for another.
    EXPECT_EQ(stats.getLastScarTime(&type), 0.0f);
    stats.recordScarTime(&type, 42.0f);
    EXPECT_EQ(stats.getLastScarTime(&type), 42.0f);
}

TEST_F(ScarTest, ARepairRemovesOldScarsWhileEachFitsTheExcess)
{
    struct Case {
        const char* what;
        std::vector<int> triangles;   // oldest first; damage per triangle 1
        std::vector<float> births;
        float missing;                // with triangle-equivalent damage the sum
        std::vector<bool> left;
        float minimum;                // the statistics' minimum after, -1 when cleared
    };
    // The excess is what the triangles stand for less the health missing. First case: 40 - 10 =
    // 30, the scar of 10 goes and leaves 20, the 25 does not fit and the walk ends there, so even
    // the 5 behind it stays. Second case: 40 - 20 = 20, the scar born at 18 is only 2 s old at
    // time 20 and is skipped, the 5 goes and leaves 15, and 25 is too much.
    const Case cases[] = {
        // 40 standing for 10 missing: excess 30 removes 10 and stops at 25.
        {"excess 30 over 10, 25, 5", {10, 25, 5}, {0, 0, 0}, 10.0f, {false, true, true}, 10.0f},
        // 40 standing for 20 missing: the young 10 is passed over, 5 goes, 25 is more than 15.
        {"young scars are passed over", {10, 5, 25}, {18, 0, 0}, 20.0f, {true, false, true}, 5.0f},
        {"nothing in excess", {10, 25, 5}, {0, 0, 0}, 40.0f, {true, true, true}, 5.0f},
    };
    ScriptedType type;
    for (const Case& c : cases) {
        BattleScarStats stats;
        stats.setup(1000.0f, 1000);
        // All scars are on the second joint and the first list is empty, so the repair has to walk
        // over a joint without scars and still find the others.
        std::vector<std::vector<Handle>> joints(2);
        for (size_t i = 0; i < c.triangles.size(); ++i) {
            const Handle h = manager().objectCreate(&type);
            BattleScarManager::objectGet(h)->triangles = c.triangles[i];
            BattleScarManager::objectGet(h)->damage = static_cast<float>(c.triangles[i]);
            BattleScarManager::objectGet(h)->birthTime = c.births[i];
            stats.addScar(h);
            joints[1].push_back(h);
        }
        // A copy of the handles, because onRepair shortens the list itself. Whether a scar is left
        // is then asked of each old handle, which goes stale when its scar is destroyed.
        const std::vector<Handle> before = joints[1];
        if (manager().needRepair(c.missing, stats))
            manager().onRepair(c.missing, 20.0f, stats, joints);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(BattleScarManager::isValid(before[i]), c.left[i]) << c.what << " scar " << i;
        size_t left = 0;
        for (bool l : c.left)
            left += l ? 1 : 0;
        EXPECT_EQ(joints[1].size(), left) << c.what << ": the list validated";
        float minimum = -1.0f;
        if (!stats.getMinDamage(minimum))
            minimum = -1.0f;
        // After a repair the minimum is the damage of the scar that was removed: 10 in the first
        // case, although a 5 is still standing, and 5 in the second. With nothing removed it stays
        // the true smallest, 5.
        EXPECT_EQ(minimum, c.minimum) << c.what;
        // The scars left over are destroyed by hand, since the statistics and lists of a case only
        // refer to them and the next case should start with none.
        for (const Handle& h : joints[1])
            manager().objectDestroy(h);
    }
    BattleScarStats stats;
    stats.setup(1000.0f, 1000);
    BattleScarManager::setCaps(true, false);
    EXPECT_FALSE(manager().needRepair(0.0f, stats)) << "never without the health cap";
}

// ---- Definition files ----

TEST_F(ScarTest, DefinitionsLoadByTypeWithoutRegardToCase)
{
    Texture("burn.tga");
    Texture("burn_GLOW.tga");
    Texture("burn_NORM.tga");
    Texture("heavy.tga");
    // One definition with each field set to something other than a plain default. Distances and
    // angles are stored ready for comparison: minScarDist 4 is kept as 16, its square, and
    // shallowAngleDeg 60 as its cosine, 0.5.
    Definition("small", "type = \"point\"\nversion = 3\nradius = 20\nscarProbability = 0.5\nminScarDist = 4\n"
                        "textureOrient = 1\nfxProbability = 0.25\nshallowAngleDeg = 60\n"
                        "textures = {{\"burn.tga\", 30}, {\"missing.tga\", 5}}\n"
                        "heavyDamageTextures = {{\"heavy.tga\", 10}}\n"
                        "fxs = {{\"smoke\", 2, 1}, {\"\", 1}, {\"sparks\", 4}}\n");
    // typeGet loads the definition on first use, while typeFind only looks among the types already
    // loaded. The file is "small", the type is asked for as "SMALL" and "Small", and its kind is
    // written "point": case matters in none of them.
    auto* type = dynamic_cast<BattleScarPoint::Type*>(manager().typeGet("SMALL"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(manager().typeFind("Small"), type);
    EXPECT_EQ(type->version, 3);
    EXPECT_EQ(type->radius, 20.0f);
    EXPECT_EQ(type->scarProbability, 0.5f);
    EXPECT_EQ(type->minScarDistSquared, 16.0f);
    EXPECT_EQ(type->textureOrient, 1);
    EXPECT_EQ(type->fxProbability, 0.25f);
    EXPECT_NEAR(type->shallowAngleCos, 0.5f, 1e-6f);
    // Of the three textures named, missing.tga is left out without failing the type, so the list
    // holds burn.tga at 0 and heavy.tga at 1.
    ASSERT_EQ(type->textures.size(), 2u) << "a texture not found adds nothing";
    EXPECT_EQ(type->textures[0].size, 30.0f);
    // The glow, specular and normal maps are found by the texture's name with a suffix.
    // burn_SPEC.tga was not written, so that one is null, which is allowed.
    EXPECT_NE(type->textures[0].glow, nullptr);
    EXPECT_EQ(type->textures[0].specular, nullptr);
    EXPECT_NE(type->textures[0].normal, nullptr);
    // Both kinds share one texture list, and each kind is a range in it given by its first index
    // and its count: normal damage is the one entry from 0, heavy damage the one entry from 1.
    EXPECT_EQ(type->kindCount[0], 1);
    EXPECT_EQ(type->kindCount[1], 1);
    EXPECT_EQ(type->kindFirst[1], 1) << "heavy textures follow";
    ASSERT_EQ(type->effects.size(), 2u) << "empty names skipped";
    // The effects left are "smoke" with kind 1, its third field, and "sparks", which gives no kind
    // and so belongs to 0, normal damage.
    EXPECT_EQ(type->effects[0].kind, 1);
    EXPECT_EQ(type->effects[1].kind, 0) << "0 when absent";
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

TEST_F(ScarTest, BadDefinitionsGiveTheirMessageAndNoType)
{
    Texture("burn.tga");
    struct Case {
        const char* name;
        const char* lua;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {"notextures", "type = \"POINT\"\ntextures = {}\n", "Invalid battle scar type (notextures).  Cannot have scar type with no texture."},
        {"allmissing", "type = \"POINT\"\ntextures = {\"gone.tga\"}\n", "Cannot have scar type with no texture."},
        {"numbertype", "type = 5\ntextures = {\"burn.tga\"}\n", "(Data:Art/BattleScar/numbertype.lua)"},
        {"notype", "textures = {\"burn.tga\"}\n", "(Data:Art/BattleScar/notype.lua)"},
        {"unknown", "type = \"SPLAT\"\ntextures = {\"burn.tga\"}\n", "unknown type (SPLAT)"},
        {"brokenlua", "type = \"POINT\"\ntextures = {\n", ""},
        {"nodots", "type = \"TRAIL\"\ndashTextures = {\"burn.tga\"}\n", "Cannot have scar type with no dot texture."},
        {"nodashes", "type = \"TRAIL\"\ndotTextures = {\"burn.tga\"}\n", "Cannot have scar type with no dash texture."},
        {"nofile", nullptr, ""},
    };
    // The fatal reports are wanted here, so they are expected for as long as this object lives. It
    // covers the whole loop, because the hit further down asks for the same bad type once more.
    QvTest::FatalReportsExpected fatal;
    for (const Case& c : cases) {
        if (c.lua != nullptr)
            Definition(c.name, c.lua);
        // Cleared for each case, so that a message is not found merely because an earlier
        // definition caused it.
        diagnostics.clear();
        EXPECT_EQ(manager().typeGet(c.name), nullptr) << c.name;
        EXPECT_EQ(manager().typeFind(c.name), nullptr) << c.name << ": nothing entered";
        // Broken Lua and a missing file are checked only for giving no type; the text of their
        // message is not fixed here.
        if (c.message[0] != '\0') {
            EXPECT_TRUE(diagnostics.contains(c.message)) << c.name;
        }
        // A hit naming it leaves the caller's result and no scar.
        BattleScarStats stats;
        std::vector<BattleScarManager::DamageTarget> targets;
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        // The hit tries to load the type again, fails and returns before any rule is asked. That
        // is why the result is still the one the caller put in.
        manager().onWeaponHit(c.name, Down(0, 0), 0.0f, 0, 100, 100.0f, 0.0f, stats, targets, result);
        EXPECT_EQ(result, BattleScarManager::Result_Ignored) << c.name;
        EXPECT_EQ(manager().objectCount(), 0u) << c.name;
    }
    // A failed load must leave no half-made entry behind: such an entry would be found by the next
    // typeFind and used as if it were whole.
    EXPECT_EQ(manager().typeCount(), 0u);
}

TEST_F(ScarTest, LoadingANameTwiceIsFatalAndKeepsTheFirstType)
{
    Texture("burn.tga");
    Definition("once", "type = \"POINT\"\ntextures = {\"burn.tga\"}\n");
    BattleScarManager::Type* first = manager().typeGet("once");
    ASSERT_NE(first, nullptr);
    {
        // typeLoad reads the definition unconditionally, unlike typeGet. Doing it for a name
        // already loaded, in whatever case, is reported as fatal and returns null. The first type
        // stays, since existing scars and the pointers held by callers refer to it.
        QvTest::FatalReportsExpected fatal;
        EXPECT_EQ(manager().typeLoad("ONCE"), nullptr);
    }
    EXPECT_TRUE(diagnostics.contains("Reloading damage FX (ONCE).  May cause existing damage FX type to go stale."));
    EXPECT_EQ(manager().typeFind("once"), first);
    EXPECT_EQ(manager().typeCount(), 1u);
}

// ---- Point scars ----

class PointScarTest : public ScarTest {
protected:
    void SetUp() override
    {
        ScarTest::SetUp();
        Texture("burn.tga");
        Texture("heavy.tga");
        // 20 x 20 squares of side 10, centred on the origin: 800 triangles with edges at -100 and
        // 100. The tests below take their distances and triangle counts from this.
        plate = Mesh(Plate(20, 100.0f, 4));
    }
    BattleScarPoint::Type* Load(const char* name, const std::string& lua)
    {
        // Null comes back when the definition does not load and also when it loads as another kind
        // of scar, so a test that checks the pointer has checked both.
        Definition(name, lua);
        return dynamic_cast<BattleScarPoint::Type*>(manager().typeGet(name));
    }
    BattleScarManager::DamageResult Hit(const char* name, const BattleScarManager::DamageInfo& info,
                                        std::vector<Handle>& joint, const matrix4& transform = matrix4::ident,
                                        int budget = 1000)
    {
        // The common case of one mesh on one joint, passed on to the overload below. Budget 1000
        // is far more than a small scar needs.
        std::vector<BattleScarManager::DamageTarget> targets = {{plate, &joint, transform}};
        return Hit(name, info, targets, budget);
    }
    BattleScarManager::DamageResult Hit(const char* name, const BattleScarManager::DamageInfo& info,
                                        std::vector<BattleScarManager::DamageTarget>& targets, int budget = 1000)
    {
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        // Every hit in a test goes through the same `stats`, so triangles and damage add up from
        // hit to hit. Health is 0 of 1000: everything is missing, and the health cap leaves room
        // for small hits.
        manager().onWeaponHit(name, info, time, 7, budget, 1000.0f, 0.0f, stats, targets, result);
        return result;
    }
    BattleScarStats stats;
    float time = 100.0f;
    const DecalRefMesh* plate = nullptr;
};

TEST_F(PointScarTest, TheEventRadiusLiesBetweenTheSizeAndTheSizePlusTheRadius)
{
    struct Case {
        const char* what;
        const char* textures;
        float low, high;
    };
    // The radius drawn lies between the larger of size and radius and their sum. For size 30 and
    // radius 20 that is 30 to 50, for size 10 it is 20 to 30, and for size 0 both ends meet at 20.
    const Case cases[] = {
        {"textures of size 0", "{{\"burn.tga\", 0}}", 20.0f, 20.0f},
        {"a texture of size 30", "{{\"burn.tga\", 30}}", 30.0f, 50.0f},
        {"a texture of size 10", "{{\"burn.tga\", 10}}", 20.0f, 30.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, because a type is kept under its name once loaded and a
        // repeated name would give the first definition again.
        const std::string name = "radius" + std::to_string(n++);
        BattleScarPoint::Type* type = Load(name.c_str(), std::string("type = \"POINT\"\nversion = 2\nradius = 20\n") +
                                                             "textures = " + c.textures + "\n");
        ASSERT_NE(type, nullptr) << c.what;
        float seenLow = 1e9f, seenHigh = -1e9f;
        for (int i = 0; i < 200; ++i) {
            BattleScarStats scratch;
            // damageBegin draws the random choices for one hit and damageEnd closes it; the event
            // is read between the two. The 200 draws must stay in the range and also cover more
            // than half of it, so a radius that never varies fails too.
            type->damageBegin(Down(0, 0), 0.0f, 100, 0, scratch);
            seenLow = std::min(seenLow, type->getEvent().radius);
            seenHigh = std::max(seenHigh, type->getEvent().radius);
            type->damageEnd();
        }
        EXPECT_GE(seenLow, c.low) << c.what;
        EXPECT_LE(seenHigh, c.high) << c.what;
        if (c.high > c.low) {
            EXPECT_GT(seenHigh - seenLow, (c.high - c.low) * 0.5f) << c.what << ": spread over the range";
        }
    }
}

TEST_F(PointScarTest, AHitCutsATexturedDecalAroundThePoint)
{
    ASSERT_NE(Load("burn", "type = \"POINT\"\nradius = 12\ntextures = {\"burn.tga\"}\n"), nullptr);
    std::vector<Handle> joint;
    // The joint sits at x 50: the hit at world (50, 0) is the plate's centre.
    matrix4 transform = matrix4::ident;
    // Row 3 of the matrix is the translation. The hit is given in world space and must be taken
    // back into the joint's space before the cut: 50 - 50 = 0, the middle of the plate.
    transform.PutVector3InRow(3, vector3(50, 0, 0));
    auto info = Down(50, 0, 6.0f);
    ASSERT_EQ(Hit("burn", info, joint, transform), BattleScarManager::Result_Scarred);
    ASSERT_EQ(joint.size(), 1u);
    const BattleScarManager::Object* scar = BattleScarManager::objectGet(joint[0]);
    ASSERT_NE(scar, nullptr);
    EXPECT_EQ(scar->damage, 6.0f);
    EXPECT_EQ(scar->source, 7);
    EXPECT_EQ(scar->birthTime, 100.0f);
    EXPECT_NEAR(scar->bounds.Center.x, 0.0f, 1e-4f) << "in joint space";
    // The texture is given by name alone, without a size, so the event's radius is exactly the
    // type's 12 and the texture spans 2 x 12 = 24 units.
    EXPECT_EQ(scar->bounds.Radius, 12.0f);
    ASSERT_EQ(scar->getDecalList().size(), 1u);
    const DecalManager::Object* decal = scar->getDecalList()[0]->decal;
    ASSERT_NE(decal, nullptr);
    EXPECT_GT(scar->triangles, 0);
    // The scar, its decal and the statistics must agree on the number of triangles, because
    // budgets and repairs go by it.
    EXPECT_EQ(scar->triangles, decal->GetNumTriangles());
    EXPECT_EQ(stats.getTriCount(), scar->triangles);
    EXPECT_EQ(stats.getDamage(), 6.0f);
    // Independent check: every kept triangle has a corner within the radius and a square's
    // diagonal (14.2) of the centre, its texture coordinates are the projection (x, y) / 24 + 0.5
    // up to the frame's turn (so |(u, v) - 0.5| is |p| / 24), and the reference triangle is its own.
    const std::vector<DecalRefMesh::Triangle>& source = plate->getTriangles();
    // The decal has three vertices of its own for each face, so corner i of face k is vertex 3k +
    // i. For a corner at (10, 0) the distance in the texture from its middle is 10 / 24, about
    // 0.417.
    for (size_t k = 0; k < decal->getFaces().size(); ++k) {
        float nearest = 1e9f;
        for (int i = 0; i < 3; ++i) {
            const FatVertex& v = decal->getVertices()[3 * k + i];
            const vector3 p(v.pos[0], v.pos[1], v.pos[2]);
            nearest = std::min(nearest, p.length());
            // Exactly equal, not just close: triangles are taken whole from the reference mesh and
            // not clipped at the sphere. This is also why corners beyond the radius, with texture
            // coordinates outside 0 to 1, are normal.
            EXPECT_EQ(p, plate->getVertices()[source[decal->getFaces()[k]].vertex[i]]);
            const float du = v.uv[0][0] - 0.5f, dv = v.uv[0][1] - 0.5f;
            EXPECT_NEAR(std::sqrt(du * du + dv * dv), p.length() / 24.0f, 1e-4f);
        }
        EXPECT_LT(nearest, 12.0f + 14.2f) << "face " << decal->getFaces()[k];
    }
    // Squares of 10: a circle of radius 12 about a grid corner meets the 4 x 4 squares around it;
    // the corner ones only where they reach inside.
    EXPECT_GE(scar->triangles, 8);
    EXPECT_LE(scar->triangles, 32);
}

TEST_F(PointScarTest, ProbabilityAndSpacingDecideWhetherAHitScars)
{
    // The probability is written as 0 for one type and left out for the other, where it counts as
    // 1. Only the two ends are tested, so the outcome does not depend on the random numbers drawn.
    ASSERT_NE(Load("never", "type = \"POINT\"\nradius = 5\nscarProbability = 0\ntextures = {\"burn.tga\"}\n"), nullptr);
    ASSERT_NE(Load("always", "type = \"POINT\"\nradius = 5\nminScarDist = 8\ntextures = {\"burn.tga\"}\n"), nullptr);
    std::vector<Handle> joint;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Hit("never", Down(0, 0), joint), BattleScarManager::Result_IgnoredByChance);
    EXPECT_TRUE(joint.empty());
    int scarred = 0;
    // The five hits fall at x = -60, -30, 0, 30 and 60. They are 30 apart, beyond the minimum
    // distance of 8, so the spacing rule cannot hide a refusal by chance.
    for (int i = 0; i < 5; ++i)
        scarred += Hit("always", Down(-60.0f + 30.0f * i, 0), joint) == BattleScarManager::Result_Scarred ? 1 : 0;
    EXPECT_EQ(scarred, 5) << "probability 1 ignores none";
    struct Case {
        float x, y;
        BattleScarManager::DamageResult result;
    };
    // The distances are measured from the scar at the origin left by the loop above. The accepted
    // hit stands last, as it adds a scar at (0, 8.1) that would be near to further hits.
    const Case near[] = {
        {3, 0, BattleScarManager::Result_Ignored},   // 3 from the scar at 0
        {0, 7.9f, BattleScarManager::Result_Ignored},
        {0, 8.1f, BattleScarManager::Result_Scarred},  // beyond minScarDist
    };
    for (const Case& c : near)
        EXPECT_EQ(Hit("always", Down(c.x, c.y), joint), c.result) << c.x << ", " << c.y;
}

TEST_F(PointScarTest, AnObliqueHitLeavesNoScar)
{
    // A plate whose vertex normals lean almost flat, alternately +x and -x: their area-weighted
    // average is +z, which every triangle's own normal is nearly square to (cosine 0.001 / 1), so
    // the projection would stretch the texture a thousandfold: the hit is aborted.
    ASSERT_NE(Load("edge", "type = \"POINT\"\nradius = 10\ntextureOrient = 1\ntextures = {\"burn.tga\"}\n"), nullptr);
    const DecalRefMesh* ridge = Mesh(Plate(20, 100.0f, 4, "Ridge", "Root",
                                           {vector3(1, 0, 0.001f), vector3(-1, 0, 0.001f)}));
    // The ridge is the first target and the plain plate the second. In this order the test shows
    // that an abort on one target also keeps the hit from scarring the targets after it.
    std::vector<Handle> first, second;
    std::vector<BattleScarManager::DamageTarget> targets = {{ridge, &first, matrix4::ident},
                                                            {plate, &second, matrix4::ident}};
    // Result_Scarred says that the common rules accepted the hit. It does not promise a scar, so
    // code that needs to know must look at the lists or the count.
    EXPECT_EQ(Hit("edge", Down(0, 0), targets), BattleScarManager::Result_Scarred) << "accepted, then aborted";
    EXPECT_TRUE(first.empty() && second.empty()) << "no target scarred after the abort";
    EXPECT_EQ(manager().objectCount(), 0u);
    EXPECT_EQ(stats.getTriCount(), 0);
    // The plate alone scars.
    std::vector<BattleScarManager::DamageTarget> plateOnly = {{plate, &second, matrix4::ident}};
    EXPECT_EQ(Hit("edge", Down(0, 0), plateOnly), BattleScarManager::Result_Scarred);
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(PointScarTest, AHitBeyondItsTriangleCapIsUndoneOnEveryTarget)
{
    ASSERT_NE(Load("wide", "type = \"POINT\"\nradius = 12\ntextureOrient = 1\ntextures = {\"burn.tga\"}\n"), nullptr);
    std::vector<Handle> first, second;
    // One target alone: kept under a cap of 500 (budget 1000); measure its triangles.
    std::vector<BattleScarManager::DamageTarget> one = {{plate, &first, matrix4::ident}};
    ASSERT_EQ(Hit("wide", Down(0, 0), one), BattleScarManager::Result_Scarred);
    ASSERT_EQ(first.size(), 1u);
    // The size of one cut is measured instead of written down, so the budget below fits however
    // the cut comes out. It must be above 10, the lowest cap, for the last check to mean anything.
    const int single = manager().objectGetNumTriangles(first[0]);
    ASSERT_GT(single, 10);
    // objectDestroy is given only the handle and cannot correct the statistics, so these are
    // started afresh below, and the list is cleared of its stale handle.
    manager().objectDestroy(first[0]);
    first.clear();
    // Two targets, a cap between one and two of them (budget 2 x single: cap single): both go.
    std::vector<BattleScarManager::DamageTarget> two = {{plate, &first, matrix4::ident},
                                                        {plate, &second, matrix4::ident}};
    BattleScarStats fresh;
    stats = fresh;
    stats.setup(1000.0f, 1000);
    // A hit may use half of the budget. (2 x single + 1) / 2 is `single` in whole numbers, so the
    // first cut just fits, the second doubles the count and exceeds it, and both are taken back,
    // together with their part of the statistics.
    EXPECT_EQ(Hit("wide", Down(0, 0), two, 2 * single + 1), BattleScarManager::Result_Scarred);
    EXPECT_TRUE(first.empty() && second.empty()) << "undone on both joints";
    EXPECT_EQ(manager().objectCount(), 0u);
    EXPECT_EQ(stats.getTriCount(), 0);
    // A budget of 20 caps at 10 (at least 10): a single cut of more is undone too.
    EXPECT_EQ(Hit("wide", Down(0, 0), one, 20), BattleScarManager::Result_Scarred);
    EXPECT_TRUE(first.empty());
}

TEST_F(PointScarTest, EffectKindsPickTheirTexturesAndAMissingKindFallsBackToNormalDamage)
{
    // fxProbability 2 is beyond any chance drawn, so an effect is always chosen. Its kind then
    // decides the texture: "smoke" has kind 1, heavy damage, in the first two types, and no kind
    // in the third.
    ASSERT_NE(Load("heavy", "type = \"POINT\"\nversion = 3\nradius = 5\nfxProbability = 2\n"
                            "textures = {{\"burn.tga\", 0}}\nheavyDamageTextures = {{\"heavy.tga\", 0}}\n"
                            "fxs = {{\"smoke\", 1, 1}}\n"),
              nullptr);
    ASSERT_NE(Load("noheavy", "type = \"POINT\"\nversion = 3\nradius = 5\nfxProbability = 2\n"
                              "textures = {{\"burn.tga\", 0}}\nfxs = {{\"smoke\", 1, 1}}\n"),
              nullptr);
    ASSERT_NE(Load("strings", "type = \"POINT\"\nversion = 1\nradius = 5\nfxProbability = 2\n"
                              "textures = {\"burn.tga\", \"heavy.tga\"}\nfxs = {\"smoke\"}\n"),
              nullptr);
    struct Case {
        const char* name;
        int texture;  // -1: either of the two kind-0 textures
    };
    // "heavy" must use texture 1, heavy.tga. "noheavy" has no texture of kind 1 and falls back to
    // its only one, 0. In "strings" both textures are plain names of kind 0, so either may be
    // drawn.
    const Case cases[] = {{"heavy", 1}, {"noheavy", 0}, {"strings", -1}};
    for (const Case& c : cases) {
        auto* type = dynamic_cast<BattleScarPoint::Type*>(manager().typeFind(c.name));
        for (int i = 0; i < 20; ++i) {
            BattleScarStats scratch;
            type->damageBegin(Down(0, 0), 0.0f, 100, 0, scratch);
            // The index of the effect in the type's list: 0 is the first and only one, so it means
            // that "smoke" was picked.
            ASSERT_EQ(type->getEvent().effect, 0) << c.name << ": an effect is always chosen";
            if (c.texture >= 0) {
                EXPECT_EQ(type->getEvent().texture, c.texture) << c.name;
            }
            else
                EXPECT_TRUE(type->getEvent().texture == 0 || type->getEvent().texture == 1) << c.name;
            type->damageEnd();
        }
    }
    // The effect is made at the new scar and destroyed with it.
    std::vector<Handle> joint;
    // An effect belongs to its scar. If it were not ended with it, a repaired ship would go on
    // smoking where no scar is left.
    ASSERT_EQ(Hit("heavy", Down(0, 0), joint), BattleScarManager::Result_Scarred);
    ASSERT_EQ(joint.size(), 1u);
    EXPECT_EQ(FXManager::Instance()->liveCount(), 1u);
    manager().objectDestroy(joint[0]);
    EXPECT_EQ(FXManager::Instance()->liveCount(), 0u);
}

TEST(ScarGeometryTest, UntexturedTrianglesArePrunedAndTheRestRenumbered)
{
    const vector3 up(0, 0, 1);
    struct Case {
        const char* what;
        float u[3], v[3];
        bool kept;
    };
    // A triangle is dropped when all three corners lie beyond the same edge of the texture, and
    // lying exactly on 0 or 1 counts as beyond. One corner inside that edge keeps it, as the
    // straddling case with u = 0.5 shows.
    const Case cases[] = {
        {"inside", {0.2f, 0.5f, 0.4f}, {0.2f, 0.3f, 0.6f}, true},
        {"all u at or left of 0", {-0.5f, 0.0f, -0.1f}, {0.5f, 0.5f, 0.5f}, false},
        {"all u at or right of 1", {1.0f, 1.5f, 2.0f}, {0.5f, 0.5f, 0.5f}, false},
        {"all v below", {0.5f, 0.5f, 0.5f}, {-1, -2, 0}, false},
        {"all v above", {0.5f, 0.5f, 0.5f}, {1, 2, 3}, false},
        {"straddling the left edge", {-0.5f, 0.5f, -0.2f}, {0.5f, 0.5f, 0.6f}, true},
        {"left in u, inside in v", {-1, -1, -1}, {0.5f, 0.5f, 0.5f}, false},
    };
    std::vector<FatVertex> vertices;
    std::vector<unsigned short> indices, triangles;
    for (size_t k = 0; k < std::size(cases); ++k) {
        for (int i = 0; i < 3; ++i) {
            // The number of the case is written into the x of its vertices and, plus 100, into its
            // face id. After pruning both must still belong together, which shows that vertices
            // and ids were moved in step.
            vertices.push_back(Vertex(vector3(float(k), float(i), 0), up, cases[k].u[i], cases[k].v[i]));
            indices.push_back(static_cast<unsigned short>(3 * k + i));
        }
        triangles.push_back(static_cast<unsigned short>(100 + k));
    }
    BattleScarUtil::pruneUntexturedTris(vertices, indices, triangles, true, true);
    std::vector<unsigned short> expected;
    for (size_t k = 0; k < std::size(cases); ++k)
        if (cases[k].kept)
            expected.push_back(static_cast<unsigned short>(100 + k));
    EXPECT_EQ(triangles, expected);
    // Two cases are kept, 0 and 5, so six vertices remain. The indices have to be renumbered to 0
    // to 5, since the old ones of case 5, 15 to 17, would point past the end.
    ASSERT_EQ(vertices.size(), 3 * expected.size());
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(indices[i], i);
    // Vertex 3 is the first corner of the second triangle kept. It came from case 5, whose x is 5.
    EXPECT_EQ(vertices[3].pos[0], 5.0f) << "the second kept triangle moved down";
}

TEST(ScarGeometryTest, AreasInTheSphereRefineAtMostTwice)
{
    const vector3 up(0, 0, 1);
    // A right triangle of area 2: with the sphere around its first corner, radius 1.2, the pieces
    // whose centroids lie inside are counted. By hand at depth 16 (16 pieces of 1/8): the four of
    // the corner sub-triangle have centroids at distances below 1.2.
    const std::vector<FatVertex> vertices = {Vertex({0, 0, 0}, up, 0, 0), Vertex({2, 0, 0}, up, 0, 0),
                                             Vertex({0, 2, 0}, up, 0, 0)};
    const std::vector<unsigned short> indices = {0, 1, 2};
    std::vector<float> areas;
    float last = 0.0f;
    // The sphere is given by its squared radius, 1.2 x 1.2 = 1.44. Each refinement splits a
    // triangle into four, so two of them give the 16 pieces, each of area 2 / 16 = 0.125, which is
    // returned in `last`.
    const float total =
        BattleScarUtil::triListAreaInSphere(vertices, indices, vector3(0, 0, 0), 1.44f, 16, 0.0f, areas, &last);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(last, 0.125f) << "16 pieces";
    // Independent count of the 16 pieces' centroids inside the sphere.
    int inside = 0;
    // Four rows of a triangle cut in 16 hold 10 upright pieces and 6 inverted ones. The legs of a
    // piece are 0.5 long, so the centroid of upright piece (i, j) is at ((3i + 1) / 6, (3j + 1) /
    // 6).
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j + i < 4; ++j) {
            // Upright pieces of the 4 x 4 subdivision.
            const float cx = (3.0f * i + 1.0f) * 0.5f / 3.0f * 1.0f, cy = (3.0f * j + 1.0f) * 0.5f / 3.0f;
            inside += cx * cx + cy * cy < 1.44f ? 1 : 0;
        }
    // The inverted pieces have their centroids at ((3i + 2) / 6, (3j + 2) / 6). Of these 4 lie
    // inside the sphere and of the upright ones 6, so the area expected is 10 x 0.125 = 1.25.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j + i < 3; ++j) {
            const float cx = (3.0f * i + 2.0f) * 0.5f / 3.0f, cy = (3.0f * j + 2.0f) * 0.5f / 3.0f;
            inside += cx * cx + cy * cy < 1.44f ? 1 : 0;
        }
    EXPECT_FLOAT_EQ(total, 0.125f * inside);
    std::vector<float> shares = {0.0f, 0.0f};
    // With a total of 0 a share cannot be found by dividing. Each of the two triangles gets 1 / 2,
    // so the shares still add up to 1.
    BattleScarUtil::normalizeTriAreas(shares, 0.0f);
    EXPECT_EQ(shares[0], 0.5f) << "no area: equal shares";
}

// ---- Trail scars ----

TEST_F(ScarTest, ATrailLoadsAndPrecachesButLeavesNoMark)
{
    // The two dash textures have different shapes, 8 x 16 and 8 x 8, to bring out the warning
    // checked below. It names the second texture, counting from 1, and does not stop the type from
    // loading.
    Texture("dot.tga");
    Texture("dash.tga", 8, 16);
    Texture("dash2.tga", 8, 8);
    Texture("dashMask.tga");
    Definition("beam", "type = \"TRAIL\"\nradius = 6\nminScarDist = 3\nminExtendDist = 2\nmaxExtendDist = 5\n"
                       "batchRender = 0\ndashOverDot = 1\ndotTextures = {\"dot.tga\"}\n"
                       "dashTextures = {\"dash.tga\", \"dash2.tga\"}\nfxs = {\"smoke\", \"\"}\n"
                       "transitionFXs = {\"sparks\"}\n");
    auto* type = dynamic_cast<BattleScarTrail::Type*>(manager().typeGet("beam"));
    ASSERT_NE(type, nullptr);
    // The definition does not mention the mask: it is found by name next to the dash texture.
    EXPECT_NE(type->dashMask, nullptr) << "dashMask.tga found";
    EXPECT_EQ(type->dotCount, 1);
    EXPECT_EQ(type->dashCount, 2);
    // Kept squared, 2 x 2 = 4 and 5 x 5 = 25, so that distances can be compared without a square
    // root.
    EXPECT_EQ(type->minExtendDistSquared, 4.0f);
    EXPECT_EQ(type->maxExtendDistSquared, 25.0f);
    EXPECT_FALSE(type->batchRender);
    EXPECT_TRUE(type->dashOverDot);
    EXPECT_EQ(type->effects, std::vector<std::string>{"smoke"});
    EXPECT_TRUE(diagnostics.contains("Inconsistent dash texture aspect ratios for trail scar (beam) and texture (2)"));
    EXPECT_EQ(diagnostics.fatalCount(), 0u);

    const DecalRefMesh* plate = Mesh(Plate(10, 50.0f, 2));
    std::vector<Handle> joint;
    std::vector<BattleScarManager::DamageTarget> targets = {{plate, &joint, matrix4::ident}};
    BattleScarStats stats;
    stats.setup(1000.0f, 100);
    // The hits are 1 apart and minScarDist is 3, yet none is refused as too near: no scar was left
    // by the hits before, so there is nothing to be near to.
    for (int i = 0; i < 5; ++i) {
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        manager().onWeaponHit("beam", Down(float(i), 0, 10), 1.0f, 3, 100, 1000.0f, 0.0f, stats, targets, result);
        EXPECT_EQ(result, BattleScarManager::Result_Scarred) << "accepted, never ignored by chance";
    }
    EXPECT_TRUE(joint.empty());
    EXPECT_EQ(manager().objectCount(), 0u);
    EXPECT_EQ(stats.getScarCount(), 0);
    EXPECT_EQ(stats.getDamage(), 0.0f);
    EXPECT_EQ(stats.getLastScarTime(type), 0.0f) << "no scar time recorded";
    EXPECT_EQ(FXManager::Instance()->liveCount(), 0u);
    // Within a second of the type's last scar the health cap does not apply.
    stats.recordScarTime(type, 10.0f);
    // The last scar is put at time 10. At 10.5 it is half a second old and the cap is off, at 11.5
    // it is 1.5 s old and the cap is back.
    EXPECT_FALSE(type->healthLimitDamage(10.5f, stats));
    EXPECT_TRUE(type->healthLimitDamage(11.5f, stats));
}

// ---- Kit ships with a SCAR reference mesh ----

// Box models (half extents 20, 10, 40) written with their SCAR mesh and collision mesh.
bool LoadScarredBox(EntStatic* record, const vector3& halfExtents);
// The model loader is handed to the kit as a plain function, so the folder it writes to can reach
// it only through a global. The string belongs to whoever set the pointer, who must set it back to
// null before the string goes.
std::string* gModelFolder = nullptr;

// Writes a model file for the record and then loads it through the record's own loading, so that
// the ship gets its reference and collision meshes the way a file gives them. It returns false
// when it has no folder or the type has no mesh.
bool LoadScarredBox(EntStatic* record, const vector3& halfExtents)
{
    if (gModelFolder == nullptr || !EntStatic::HasMeshKind(record->type))
        return false;
    std::string folder = *gModelFolder + "/" + EntTypePath[toIndex(record->type)] + "/" + record->name;
    for (char& c : folder)
        c = c == '\\' ? '/' : c;
    QvTest::MakeFolders(folder);
    PMXWrite::Model model = PMXWrite::BoxModel(halfExtents, true, true);
    // Types named "PODS_...": two pods beside the hull on joints of their own, PodL at x 30 with
    // two reference meshes (the same plate twice), PodR at x -30 with one.
    if (record->name.rfind("PODS_", 0) == 0) {
        // Both pods hang on the root, 30 to either side. The hull ends at x 20 and the pod plates
        // reach from 25 to 35, so a hit of radius 6 on the middle of a pod does not touch the
        // hull.
        model.joints.push_back({"PodR", "Root", vector3(-30, 0, 0), vector3::zero, vector3::zero});
        model.joints.push_back({"PodL", "Root", vector3(30, 0, 0), vector3::zero, vector3::zero});
        model.scars.push_back(Plate(4, 5.0f, 2, "PodPlate", "PodL"));
        model.scars.push_back(Plate(4, 5.0f, 2, "PodPlateTwin", "PodL"));
        model.scars.push_back(Plate(4, 5.0f, 2, "PodPlate", "PodR"));
    }
    std::string error;
    EXPECT_TRUE(PMXWrite::WriteModelFile(model, folder + "/" + record->name + ".pmx", &error)) << error;
    // The model already there is dropped first, so that a non-null model at the end can come only
    // from the file just written.
    record->model.reset();
    record->LoadModel("");
    return record->model != nullptr;
}

class ScarredShipTest : public ScarTest, private SimKit::WithView {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the folder, the alias and the scar manager must
        // exist before a ship is made. The loader is set before the record, which needs it for its
        // model, and the budget is put on the record before the ship is spawned. At quality 2 it
        // is 100 + 1 x 50 = 150 triangles.
        ScarTest::SetUp();
        m_folder = m_dir.Path();
        gModelFolder = &m_folder;
        SimKit::setModelFileLoader(&LoadScarredBox);
        world = std::make_unique<SimKit::World>(2);
        Texture("burn.tga");
        Definition("burn", "type = \"POINT\"\nradius = 6\nminScarDist = 1\ntextures = {\"burn.tga\"}\n");
        EntStatic* record = SimKit::plainRecord(EntType::Ship, "scarred_ship", 1000.0f, vector3(20, 10, 40));
        record->battleScarBudgetLow = 100;
        record->battleScarBudetNext = 50;
        ship = SimKit::spawnShip(0, vector3(0, 0, 0), vector3::zero, nullptr, "scarred_ship");
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(Vis(), nullptr);
        scars()->postRestore(nullptr);  // the statistics with this budget
    }
    void TearDown() override
    {
        // The world goes before the scar manager, which the base TearDown shuts down: the ship's
        // visual holds scar handles and lists that belong to that manager. The folder pointer is
        // cleared while the string is still there.
        ship = nullptr;
        world.reset();
        SimKit::setModelFileLoader(nullptr);
        gModelFolder = nullptr;
        ScarTest::TearDown();
    }
    // Null when the ship has no visual. scars() does not check for that and relies on SetUp having
    // asserted it.
    RenderModelVis* Vis() { return ship->getEntVis() != nullptr ? ship->getEntVis()->asRenderModelVis() : nullptr; }
    RenderModelScars* scars() { return Vis()->getRenderModelScars(); }
    // A "burn" hit of damage 1 at time 1 from `source` on the +z face of the box at (0, 0, 40),
    // travelling -z.
    BattleScarManager::DamageResult HitTheFrontFace(long source = 9)
    {
        BattleScarManager::DamageInfo info;
        info.position = vector3(0, 0, 40);
        info.direction = vector3(0, 0, -1);
        info.normal = vector3(0, 0, 1);
        info.damage = 1.0f;
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        // Goes through the ship's own scars, so the joints, the budget and the health used are the
        // ship's, unlike the hits of the point scar tests, which pass them by hand.
        scars()->onWeaponHit("burn", info, 1.0f, source, result);
        return result;
    }

    std::string m_folder;
    std::unique_ptr<SimKit::World> world;
    Ship* ship = nullptr;
};

// A render proxy that keeps what the scar pass would draw.
class QueueProxy : public MeshRenderProxy {
public:
    // Takes down the object of each decal instead of drawing it, so what gatherJoint hands over
    // can be compared with the scar itself.
    void Decal(void* object, const matrix4&) override { queued.push_back(object); }
    std::vector<void*> queued;
};

TEST_F(ScarredShipTest, AHitScarsTheHullTheDrawingGathersItAndARepairRemovesIt)
{
    ASSERT_EQ(scars()->getJointScars().size(), 1u) << "one list for the root joint";
    // A ship at full health has lost nothing, and the health cap would leave no room for a scar.
    // The scars learn of a new health only through onHealthChange, so the two calls go together
    // throughout these tests.
    ship->setCurrentHealth(500.0f);
    scars()->onHealthChange();
    // Damage 1: below what its triangles stand for (1000 / 150 each), so a full repair wants it gone.
    ASSERT_EQ(HitTheFrontFace(), BattleScarManager::Result_Scarred);
    ASSERT_EQ(scars()->scarCount(), 1u);
    const Handle scar = scars()->getJointScars()[0][0];
    EXPECT_EQ(manager().objectGetBirthTime(scar), 1.0f);
    EXPECT_GT(manager().objectGetNumTriangles(scar), 0);
    EXPECT_EQ(scars()->getStats().getDamage(), 1.0f);

    QueueProxy proxy;
    // The model has one joint, so only index 0 has a list. The indices 1 and -1 are outside and
    // must add nothing to the queue.
    scars()->gatherJoint(&proxy, 0, matrix4::ident);
    scars()->gatherJoint(&proxy, 1, matrix4::ident);
    scars()->gatherJoint(&proxy, -1, matrix4::ident);
    ASSERT_EQ(proxy.queued.size(), 1u);
    EXPECT_EQ(proxy.queued[0], BattleScarManager::objectGet(scar));

    // Healed within 5 s of the scar: it stays; later: it goes.
    scars()->setTime(4.0f);
    ship->setCurrentHealth(1000.0f);
    scars()->onHealthChange();
    EXPECT_EQ(scars()->scarCount(), 1u) << "younger than 5 s";
    // A repair is set off by health going up. The health is lowered again here so that the next
    // return to 1000 is a rise and not an unchanged value.
    ship->setCurrentHealth(900.0f);
    scars()->onHealthChange();
    EXPECT_EQ(scars()->scarCount(), 1u) << "health falling repairs nothing";
    scars()->setTime(7.0f);
    ship->setCurrentHealth(1000.0f);
    scars()->onHealthChange();
    EXPECT_EQ(scars()->scarCount(), 0u);
    EXPECT_FALSE(BattleScarManager::isValid(scar));
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

// A ship's visual made before the scar settings were first read (as a level's ships are) weighs
// its scars by the budget in force at the hit, so that a repair still takes them off.
TEST_F(ScarredShipTest, AVisualMadeBeforeTheSettingsWeighsItsScarsByTheBudgetAtTheHit)
{
    // With quality 0 the budget is 0, so the statistics are set up without a damage per triangle.
    // Changing the settings afterwards does not touch them; the hit has to bring them up to date.
    manager().applySettings(0, 0);
    scars()->postRestore(nullptr);
    EXPECT_EQ(scars()->getStats().getDamagePerTriangle(), 0.0f) << "no budget yet";
    manager().applySettings(1, 0);
    ship->setCurrentHealth(500.0f);
    scars()->onHealthChange();
    ASSERT_EQ(HitTheFrontFace(), BattleScarManager::Result_Scarred);
    // Quality 1 gives the low budget alone, 100 triangles, and so 10 health for each. Had this
    // stayed 0, the scar would stand for no damage, the repair would see no excess, and the scar
    // would remain on a healed ship.
    EXPECT_EQ(scars()->getStats().getDamagePerTriangle(), 1000.0f / 100.0f) << "health over the budget at quality 1";
    scars()->setTime(7.0f);
    ship->setCurrentHealth(1000.0f);
    scars()->onHealthChange();
    EXPECT_EQ(scars()->scarCount(), 0u) << "the full repair took the 6 s old scar off";
}

TEST_F(ScarredShipTest, FillScarStopsWhenTheBudgetIsGone)
{
    // With health 0 everything is lost, and with the health cap turned off below, the triangle
    // budget is the only limit left to end the filling.
    ship->setCurrentHealth(0.0f);
    scars()->onHealthChange();
    // The whole budget at quality 1: 100 triangles. Fill five, far more than fit.
    manager().applySettings(1, 0);
    BattleScarManager::setCaps(true, false);
    scars()->postRestore(nullptr);
    scars()->fillScar("burn", 1000);
    const size_t filled = scars()->scarCount();
    EXPECT_GT(filled, 0u);
    // The count may end above 100. A hit is let in while the count is below the budget, and its
    // triangles are added afterwards, so the last scar can go past the limit.
    EXPECT_GE(scars()->getStats().getTriCount(), 100) << "stopped at the budget (result 3)";
    scars()->fillScar("burn", 5);
    EXPECT_EQ(scars()->scarCount(), filled) << "budget gone: stops at once";
    // All scars of the ship are destroyed in the manager too, not only dropped from the lists:
    // both counts have to reach 0.
    scars()->removeAllScars();
    EXPECT_EQ(scars()->scarCount(), 0u);
    EXPECT_EQ(manager().objectCount(), 0u);

    // Quality 0: no budget, nothing at all.
    manager().applySettings(0, 0);
    // Starts as Result_Scarred so that the refusal can be told from a result that was never
    // written.
    BattleScarManager::DamageResult result = BattleScarManager::Result_Scarred;
    BattleScarManager::DamageInfo info;
    scars()->onWeaponHit("burn", info, 0.0f, 0, result);
    EXPECT_EQ(result, BattleScarManager::Result_TriangleBudget);
}

TEST_F(ScarredShipTest, AModelWithoutACollisionMeshCannotBeFilled)
{
    // The record made after this gets the kit's own model. Ships spawned before keep theirs, since
    // the loader is asked when a model is loaded.
    SimKit::setModelFileLoader(nullptr);  // the kit's model made in code: no collision mesh
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "bare_ship2", 1000.0f, vector3(20, 10, 40));
    record->battleScarBudgetLow = 100;
    Ship* bare = SimKit::spawnShip(0, vector3(500, 0, 0), vector3::zero, nullptr, "bare_ship2");
    ASSERT_NE(bare, nullptr);
    RenderModelScars* bareScars = bare->getEntVis()->asRenderModelVis()->getRenderModelScars();
    diagnostics.clear();
    {
        // Filling picks its points on the collision mesh. Without one it reports a fatal error and
        // leaves, which has to be expected here, and the ship keeps an empty list.
        QvTest::FatalReportsExpected fatal;
        bareScars->fillScar("burn", 10);
    }
    EXPECT_TRUE(diagnostics.contains("Unable to generate battle scars for (BARE_SHIP2) as there is no collision mesh!"));
    EXPECT_EQ(bareScars->scarCount(), 0u);
}

}  // namespace

namespace {

TEST_F(ScarredShipTest, AWeaponFireHitScarsTheShipThroughTheViewsHooks)
{
    // A weapon names its scar type in its own definition. Loading the weapon loads the type as
    // well, so the first hit in a game does not have to read files.
    Write("Scripts/WeaponFire/scar_gun/scar_gun.wf", "scartype = \"burn\"\n");
    WeaponFireStatic* fire = WeaponFireStatic::Create("scar_gun", nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->scarType, "burn");
    EXPECT_NE(manager().typeFind("burn"), nullptr) << "the scar type loads with the weapon fire";
    ship->setCurrentHealth(500.0f);
    struct Case {
        const char* what;
        int quality, coverage;
        size_t scars;
    };
    const Case cases[] = {
        {"quality 0 scars nothing", 0, 0, 0},
        {"coverage above the type's", 2, 1, 0},
        {"scarred", 2, 0, 1},
    };
    // The refusing cases come first and the scars are not removed in between, so each count is the
    // total up to then. The statistics are set up again after each change of settings, as the
    // budget depends on the quality.
    for (const Case& c : cases) {
        manager().applySettings(c.quality, c.coverage);
        scars()->postRestore(nullptr);
        fire->scarEnt(ship, vector3(0, 0, -1), vector3(0, 0, 40), vector3(0, 0, 1), 1.0f);
        EXPECT_EQ(scars()->scarCount(), c.scars) << c.what;
    }
    const Handle scar = scars()->getJointScars()[0][0];
    // The source kept on the scar is the identifier of the weapon's name, so a scar can be traced
    // to the weapon that made it.
    EXPECT_EQ(BattleScarManager::objectGet(scar)->source, static_cast<int32_t>(fire->nameIdentifier));
}

// Scars are display state: a game of moving kit ships gives the same digests tick by tick whether
// the ships are hit, filled and gathered for drawing 0, 1, 3 or a varying number of times a tick,
// with the scar stream reseeded, and whether the view is there at all.
struct ScarVariant {
    // One way of playing the same game. The simulation's own input is the same in all of them;
    // only the amount of scarring, the seed of the scar stream and the presence of the view
    // differ.
    const char* what;
    int passes;  // -1: tick % 4
    uint32_t seed;
    bool view;
};

// The digests tick by tick; `queued` counts the scars handed to the drawing.
std::vector<uint64_t> PlayScarred(const ScarVariant& variant, size_t& queued)
{
    // Builds and takes down everything itself instead of using the fixture, because the test plays
    // several games in one run and each must start from nothing.
    queued = 0;
    SimKit::Diagnostics diagnostics;
    QvTest::TempDir dir;
    std::string windows = dir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("data", "scar twins", 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
    QvTest::WriteFile(dir / "Art/BattleScar/burn.tga", Tga(8, 8));
    QvTest::WriteFile(dir / "Art/BattleScar/burn.lua", "type = \"POINT\"\nradius = 5\ntextures = {\"burn.tga\"}\n");
    std::string folder = dir.Path();
    gModelFolder = &folder;
    SimKit::setModelFileLoader(&LoadScarredBox);
    BattleScarManager::startup();
    BattleScarManager::instance()->applySettings(2, 0);
    std::vector<uint64_t> digests;
    {
        // The view is made before the world and so destroyed after it, which keeps it there as
        // long as there are ships. Without it the ships have no visual, and the passes below skip
        // them.
        std::optional<SimKit::WithView> view;
        if (variant.view)
            view.emplace();
        SimKit::World world(2);
        // Only the last random stream gets the variant's seed. If the simulation drew from that
        // stream, the runs seeded 1, 99 and 12345 would give different digests.
        randomStreams->stream(GameRandomStreams::kStreamCount - 1).seedSet(variant.seed);
        EntStatic* record = SimKit::plainRecord(EntType::Ship, "twin_ship", 1000.0f, vector3(20, 10, 40));
        record->battleScarBudgetLow = 400;
        record->battleScarBudetNext = 100;
        std::vector<Ship*> ships;
        for (int i = 0; i < 3; ++i)
            ships.push_back(SimKit::spawnShip(i % 2, vector3(200.0f * i, 0, 0), vector3(3.0f * i, 1.0f, -2.0f), nullptr,
                                              "twin_ship"));
        for (int tick = 0; tick < 60; ++tick) {
            // The scars are made after the world's step and before its digest, so anything they
            // change in the simulation shows in the digest of the same tick, or in the following
            // ones through its effects.
            world.tick();
            const int passes = variant.passes < 0 ? tick % 4 : variant.passes;
            for (int pass = 0; pass < passes; ++pass) {
                ShipRenderProxy proxy;
                proxy.forceScars(true);
                proxy.startProxy();
                MeshRenderWorkspace workspace;
                proxy.setWorkspace(&workspace);
                for (Ship* ship : ships) {
                    RenderModelVis* vis = ship->getEntVis() != nullptr ? ship->getEntVis()->asRenderModelVis() : nullptr;
                    if (vis == nullptr)
                        continue;
                    RenderModelScars* scars = vis->getRenderModelScars();
                    BattleScarManager::DamageInfo info;
                    if (scars->genDamageEvent(info)) {
                        // The generated event supplies the place and direction, and its damage is
                        // replaced by 0, so the hit adds nothing to the damage the scars stand
                        // for.
                        info.damage = 0.0f;
                        BattleScarManager::DamageResult result;
                        scars->onWeaponHit("burn", info, universe->getTotalTime(), 0, result);
                    }
                    if (tick % 10 == 0)
                        scars->fillScar("burn", 3);
                    proxy.SetScars(scars);
                    scars->gatherJoint(&proxy, 0, matrix4::ident);
                    // Called in every pass so that the repair code runs during the game as well
                    // and is covered by the comparison.
                    scars->onHealthChange();
                }
                queued += proxy.scars().size();
            }
            digests.push_back(SimKit::digest(*universe));
        }
        EXPECT_EQ(diagnostics.fatalCount(), 0u) << variant.what;
    }
    // The world and the view went with the block above, so no ship holds scars any more when the
    // manager shuts down. The types let go of their textures there, before the registry is
    // released.
    BattleScarManager::shutdown();
    TextureRegistry::release();
    SimKit::setModelFileLoader(nullptr);
    gModelFolder = nullptr;
    FilePath::RemoveAlias("data", "scar twins");
    return digests;
}

TEST(ScarDeterminismTest, ScarsNeverReachTheSimulation)
{
    size_t queued = 0;
    // The game without a view is the reference: no visual, so no scar code runs for the ships at
    // all.
    const std::vector<uint64_t> expected = PlayScarred({"no view", 0, 1, false}, queued);
    ASSERT_EQ(expected.size(), 60u);
    // Makes sure that the digest follows the ships. If it stayed the same over 60 ticks, equal
    // digests below would prove nothing.
    EXPECT_NE(expected.front(), expected.back()) << "the ships moved";
    const ScarVariant variants[] = {
        {"the view, no scars", 0, 1, true},
        {"scarred once a tick", 1, 1, true},
        {"scarred three times a tick, reseeded", 3, 99, true},
        {"scarred 0..3 times a tick, reseeded", -1, 12345, true},
    };
    for (const ScarVariant& variant : variants) {
        const std::vector<uint64_t> run = PlayScarred(variant, queued);
        // More than one scar a tick on average must have reached the drawing. Otherwise the
        // digests could be equal just because no scar was made.
        if (variant.passes != 0) {
            EXPECT_GT(queued, 60u) << variant.what << ": the ships were scarred and their scars gathered";
        }
        ASSERT_EQ(run.size(), expected.size()) << variant.what;
        // Stops at the first tick that differs, since every later one would follow from it and
        // only hide where the change began.
        for (size_t tick = 0; tick < run.size(); ++tick)
            ASSERT_EQ(run[tick], expected[tick]) << variant.what << ": first difference at tick " << tick;
    }
}

}  // namespace

namespace {

TEST_F(ScarredShipTest, MissionScriptsFillAGroupsShipsAndNameAnUnknownGroup)
{
    // All of the health is missing, so the cap leaves room for the scars the scripts ask for.
    ship->setCurrentHealth(0.0f);
    ENTGroup* group = universe->getENTGroupManager().addENTGroup("hulls");
    group->addSquadronToENTGroup(ship->getSquadron());
    LuaConfig config("scar script");
    BattleScarScript::Register(config);
    struct Case {
        const char* script;
        size_t scars;       // on the ship after the call
        const char* trace;  // "" for none
    };
    // The scripts run one after another on the same ship, so the count is a running total: the
    // first leaves 2 scars and none of the others may change that. An unknown group leaves a trace
    // message, and neither it nor missing arguments count as a script error.
    const Case cases[] = {
        {"EntGroup_FillBattleScar_Debug('hulls', 'burn', 2)", 2, ""},
        {"EntGroup_FillBattleScar_Debug('nope', 'burn', 2)", 2,
         "EntGroup_FillBattleScar: could not find entgroup (nope)"},
        {"EntGroup_FillBattleScar('nope', 'burn')", 2, "EntGroup_FillBattleScar: could not find entgroup (nope)"},
        {"EntGroup_FillBattleScar_Debug('hulls', 'burn', 0)", 2, ""},
        {"EntGroup_FillBattleScar_Debug('hulls')", 2, ""},  // arguments missing: nothing
        {"ReloadBattleScarTextures()", 2, ""},
    };
    for (const Case& c : cases) {
        // Cleared before each script, because the first two failing calls give the same message
        // and the second must produce its own.
        diagnostics.clear();
        EXPECT_TRUE(config.RunString(c.script, false)) << c.script;
        EXPECT_EQ(scars()->scarCount(), c.scars) << c.script;
        if (c.trace[0] != '\0') {
            EXPECT_TRUE(diagnostics.contains(c.trace)) << c.script;
        }
    }
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

}  // namespace

namespace {

TEST_F(ScarredShipTest, JointListsFollowTheWalkAndTwoMeshesOfAJointShareOne)
{
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "pods_ship", 1000.0f, vector3(20, 10, 40));
    // A budget of 1000 triangles keeps the limits out of this test; together with health 0 every
    // hit is decided by where it lands. The statistics are set up again afterwards to take in
    // both.
    record->battleScarBudgetLow = 1000;
    Ship* pods = SimKit::spawnShip(0, vector3::zero, vector3::zero, nullptr, "pods_ship");
    ASSERT_NE(pods, nullptr);
    pods->setCurrentHealth(0.0f);
    RenderModelScars* podScars = pods->getEntVis()->asRenderModelVis()->getRenderModelScars();
    podScars->postRestore(nullptr);
    const HierarchyDynamic* hierarchy = pods->getHierarchy();
    ASSERT_NE(hierarchy, nullptr);
    const std::vector<JointAnimStack>& stacks = hierarchy->getStacks();
    ASSERT_EQ(stacks.size(), 3u);
    ASSERT_EQ(podScars->getJointScars().size(), 3u);
    // Finds a joint's list by its name, as the lists follow the order in which the hierarchy is
    // walked and not the order in the model file. An unknown name is recorded as a failure, and
    // the first list is returned only because a reference must refer to something.
    auto listOf = [&](const char* joint) -> const std::vector<Handle>& {
        for (size_t i = 0; i < stacks.size(); ++i)
            if (stacks[i].joint->name == joint)
                return podScars->getJointScars()[i];
        ADD_FAILURE() << "no joint " << joint;
        return podScars->getJointScars()[0];
    };
    struct Case {
        const char* what;
        vector3 at;
        size_t root, left, right;  // the scars on each joint's list after the hit
    };
    // The counts are running totals over the three hits, so each row also says that the scars made
    // before are still there and that the other joints gained none. The pods sit at z 0, 40 away
    // from the hull's front face, far beyond the radius of 6.
    const Case cases[] = {
        {"the left pod: a scar from each of its two meshes on one list", vector3(30, 0, 0), 0, 2, 0},
        {"the right pod", vector3(-30, 1, 0), 0, 2, 1},
        {"the hull's +z face", vector3(0, 0, 40), 1, 2, 1},
    };
    for (const Case& c : cases) {
        BattleScarManager::DamageInfo info;
        info.position = c.at;
        info.direction = vector3(0, 0, -1);
        info.normal = vector3(0, 0, 1);
        info.damage = 2.0f;
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        podScars->onWeaponHit("burn", info, 1.0f, 0, result);
        EXPECT_EQ(result, BattleScarManager::Result_Scarred) << c.what;
        EXPECT_EQ(listOf("Root").size(), c.root) << c.what;
        EXPECT_EQ(listOf("PodL").size(), c.left) << c.what;
        EXPECT_EQ(listOf("PodR").size(), c.right) << c.what;
    }
    // The hit's damage is shared by the scars it made: 1 each for the left pod's two.
    for (const Handle& h : listOf("PodL"))
        EXPECT_EQ(manager().objectGetDamage(h), 1.0f);
    // The drawing finds a joint's list by the static index the hierarchy's drawing passes.
    for (size_t i = 0; i < stacks.size(); ++i)
        EXPECT_EQ(podScars->walkIndexOf(stacks[i].joint->index), static_cast<int>(i));
    // An index that belongs to no joint of the walk gives -1, which gatherJoint takes as having no
    // scars.
    EXPECT_EQ(podScars->walkIndexOf(99), -1);
}

}  // namespace

namespace {

// The ship's own drawing pass hands its scars to the ship proxy joint by joint: queued while the
// ship is drawn above alpha 0.001.
TEST_F(ScarredShipTest, TheShipsDrawingPassQueuesItsScars)
{
    ship->setCurrentHealth(500.0f);
    ASSERT_EQ(HitTheFrontFace(0), BattleScarManager::Result_Scarred);
    // Gives the ship a position to be drawn at; this is normally brought up to date before the
    // drawing pass.
    ship->getInterpolData().update(true, 100.0f);
    ShipRenderProxy proxy;
    proxy.forceScars(true);
    proxy.startProxy();
    proxy.cameraPosition = vector3(0, 0, 300);
    ship->renderUpdateWS(0.02f, proxy, 0);
    ASSERT_EQ(proxy.scars().size(), 1u);
    // An entry points to the scar object and to the ship's workspace and copies neither, so both
    // must live until the list has been drawn.
    EXPECT_EQ(proxy.scars()[0]->decal, BattleScarManager::objectGet(scars()->getJointScars()[0][0]));
    EXPECT_EQ(proxy.scars()[0]->workspace, &ship->getRenderWorkspace());
    // The workspace marks the ship's scars as a range in the proxy's list, a first index and a
    // count. This ship is the only one drawn, so its range starts at 0.
    EXPECT_EQ(ship->getRenderWorkspace().scarCount, 1);
    EXPECT_EQ(ship->getRenderWorkspace().firstScar, 0);
}

}  // namespace
