// A legacy model's visuals without a device: the scar budget and what hits, health changes and the
// camera do to the scars, the scar record saved and restored, the visuals' alpha and the additive
// passes switched in every block list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/SimVis/WeaponFireVis.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/savestream.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Camera/Camera.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/BattleScar/BattleScarKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/Support/Sim/SimKitRecorder.h"

namespace {

// Stands in for a device: renderStart needs a proxy to talk to, and what the tests want from that
// call is the root transform it leaves on the object, so the draws themselves are dropped.
class NoProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

// A camera with a position and no rotation. The tests keep the eye straight in front of the object
// on +z, so the eye's z is the distance that picks the level of detail.
class EyeCamera : public Camera {
public:
    explicit EyeCamera(const vector3& eye)
    {
        m_view = matrix4::ident;
        // With row vectors the translation sits in row 3 and is the negated eye. For an eye at
        // (100, 0, 10) the row is (-100, 0, -10), which brings an object at (100, 0, 0) to (0, 0,
        // -10) in view space.
        m_view.PutVector3InRow(3, vector3(-eye.x, -eye.y, -eye.z));
        update();
    }
};

// A world-space hit on the plate. The object stands at x = 100, so HitAt(100.2f) strikes 0.2 to
// the side of its origin. The normal is the plate's +z and the direction runs against it; x is the
// one value the tests vary.
BattleScarManager::DamageInfo HitAt(float x)
{
    BattleScarManager::DamageInfo info;
    info.position = vector3(x, 0.1f, 0.0f);
    info.direction = vector3(0.0f, 0.0f, -1.0f);
    info.normal = vector3(0.0f, 0.0f, 1.0f);
    info.damage = 5.0f;
    return info;
}

// The scar object first in the last joint list that holds one (null without scars).
BattleScarManager::Object* LastScar(const RenderModelScars& scars)
{
    BattleScarManager::Object* object = nullptr;
    // There is no break, so a later list replaces the answer of an earlier one. The pointer is
    // borrowed from the manager and must not be used after the scars are removed or the manager is
    // shut down.
    for (const auto& list : scars.getJointScars())
        if (!list.empty())
            object = BattleScarManager::objectGet(list[0]);
    return object;
}

// Builds the smallest world in which a hit can leave a scar: a scar definition with its texture, a
// two-joint tree with one reference mesh, an object type with a triangle budget and detail
// distances, a hurt object at x = 100, and a running scar manager. The derived fixtures add their
// own pieces on top and call this SetUp first and this TearDown last.
class LegacyModelScars : public LegacyTextureKit::LegacyTextureTest {
protected:
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        Write("Art/BattleScar/burnA.tga", ImageFixtures::SolidTga(8, 8, 200, 100, 50, 255));
        // A scarProbability of 1 leaves nothing to chance, which lets the tests assert
        // Result_Scarred after a single hit.
        const std::string lua = "type = \"POINT\"\nversion = 2\nradius = 1\nscarProbability = 1\n"
                                "textures = {{\"burnA.tga\", 0.5}}\n";
        Write("Art/BattleScar/burn.lua", std::vector<uint8_t>(lua.begin(), lua.end()));
        // Registry and scar manager are global. Shutting each one down before starting it gives
        // the test an empty one, whatever ran before in the same process.
        DecalRefMeshRegistry::Shutdown();
        DecalRefMeshRegistry::Startup();
        // Two joints: "Root" carries a plate facing +z; "Turret" carries none.
        mPlate = new DecalRefMesh();
        ASSERT_TRUE(ScarKit::LoadMesh(*mPlate, ScarKit::PlateForm("plate", 1.0f)));
        mTree.createChild("Root", nullptr, HierarchyTransform{});
        mTree.createChild("Turret", "Root", HierarchyTransform{});
        mTree.getJoint("Root")->addDecalRefMesh(mPlate);
        SimKit::registerKitClasses();
        mType = SimKit::kitStatic(EntType::Salvage, "model_hull", 1000.0f, 20.0f);
        mType->hierarchy = &mTree;
        // With an increment of 0 the budget is 200 at any detail setting, so tests that are not
        // about the budget do not depend on the detail.
        mType->battleScarMaxTriBase = 200;
        mType->battleScarMaxTriInc = 0;
        // The first threshold is 100 and the second 200: seen from 150 the object is at level 1,
        // from 250 at level 2. The visibility test below is built on these two distances.
        mType->upLOD = {100.0f, 200.0f};
        mType->downLOD = {90.0f, 180.0f};
        BattleScarManager::shutdown();
        // The option is a global switch that one of the tests turns off. It is set here before
        // startup so that each test begins with scars on.
        BattleScarOption::SetEnable(true);
        ASSERT_TRUE(BattleScarManager::startup());
        // Made once the tree has both joints, because the scar lists are matched by index to the
        // stacks of this object. A joint added to the tree afterwards would not be part of that
        // pairing.
        mDynamic = std::make_unique<HierarchyDynamic>(&mTree);
        mHull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "model_hull", nullptr), vector3(100.0f, 0.0f, 0.0f));
        // Half of the type's 1000, which leaves room for health to rise as well as fall. A
        // RenderModelScars built from now on starts with 500 as its last health.
        mHull->setCurrentHealth(500.0f);
    }
    void TearDown() override
    {
        // The dynamic hierarchy goes first, while the tree it was built from still exists; the
        // manager is stopped before the base fixture takes down what lies beneath it.
        mDynamic.reset();
        BattleScarManager::shutdown();
        LegacyTextureTest::TearDown();
    }
    // Scars bound to the hull and its joints.
    std::unique_ptr<RenderModelScars> Scars()
    {
        // The last health is taken from the object at construction. Tests therefore set the
        // health, and likewise the type's budget and the manager's detail, before they call this.
        // Each call gives a new, independent set of scars on the same object.
        auto scars = std::make_unique<RenderModelScars>(mHull);
        scars->setHierarchy(mDynamic.get());
        return scars;
    }

    SimKit::World mWorld;
    // Declared ahead of mDynamic, which keeps a pointer to it: members are destroyed in reverse
    // order, so the tree outlives the dynamic hierarchy. The type's hierarchy pointer refers to
    // this member as well.
    HierarchyStatic mTree;
    DecalRefMesh* mPlate = nullptr;
    EntStatic* mType = nullptr;
    std::unique_ptr<HierarchyDynamic> mDynamic;
    SimKit::KitHull* mHull = nullptr;
};

// The budget is base + increment x detail truncated toward zero; none makes every hit answer 4.
TEST_F(LegacyModelScars, TheBudgetIsTruncatedAndNoBudgetIgnoresEveryHit)
{
    struct Case {
        int base;
        int increment;
        float detail;
        int budget;
        BattleScarManager::DamageResult result;
    };
    // Worked through: 60 + 100 x 0.5 = 110; 50 + 3 x 0.5 = 51.5, cut to 51; 0 + 1 x 0.99 = 0.99,
    // cut to 0 and not rounded to 1. The last row has a large increment, but a detail of 0 cancels
    // it.
    const Case cases[] = {
        {200, 0, 1.0f, 200, BattleScarManager::Result_Scarred},
        {60, 100, 0.5f, 110, BattleScarManager::Result_Scarred},
        {50, 3, 0.5f, 51, BattleScarManager::Result_Scarred},
        {0, 0, 1.0f, 0, BattleScarManager::Result_Ignored},
        {0, 1, 0.99f, 0, BattleScarManager::Result_Ignored},
        {0, 100, 0.0f, 0, BattleScarManager::Result_Ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " + " << c.increment << " x " << c.detail);
        mType->battleScarMaxTriBase = c.base;
        mType->battleScarMaxTriInc = c.increment;
        BattleScarManager::instance()->setDetail(c.detail);
        std::unique_ptr<RenderModelScars> scars = Scars();
        EXPECT_EQ(scars->scarBudget(), c.budget);
        // Starts as the opposite of what the zero-budget rows expect, so Result_Ignored has to be
        // written by the call. For the other rows the scar count below tells a real scar from an
        // untouched variable.
        BattleScarManager::DamageResult result = BattleScarManager::Result_Scarred;
        scars->onWeaponHit("burn", HitAt(100.2f), 2.0f, 7, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(scars->scarCount(), c.result == BattleScarManager::Result_Scarred ? 1u : 0u);
        scars->removeAllScars();
        // The manager holds the scar objects themselves, so emptying the lists must release them
        // there too. A count left over here would also leak into the next row, which shares the
        // manager.
        EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
    }
}

TEST_F(LegacyModelScars, WithoutAHierarchyHitsAreIgnoredAndHealthIsNotFollowed)
{
    // setHierarchy is left out on purpose. With no joints there is nowhere to put a scar, and the
    // hit is turned down although the budget of 200 would allow it.
    RenderModelScars scars(mHull);
    BattleScarManager::DamageResult result = BattleScarManager::Result_Scarred;
    scars.onWeaponHit("burn", HitAt(100.2f), 2.0f, 7, result);
    EXPECT_EQ(result, BattleScarManager::Result_Ignored);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
    // Health goes from 500 to 400, yet the last health stays at the 500 taken at construction:
    // without joints onHealthChange leaves it alone.
    mHull->setCurrentHealth(400.0f);
    scars.onHealthChange();
    EXPECT_FLOAT_EQ(scars.getLastHealth(), 500.0f);
}

// One list per joint in walk order: the plate's joint gets the scar, the bare one stays empty.
TEST_F(LegacyModelScars, AHitScarsTheJointThatCarriesTheReferenceMesh)
{
    std::unique_ptr<RenderModelScars> scars = Scars();
    BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
    scars->onWeaponHit("burn", HitAt(100.2f), 2.0f, 7, result);
    ASSERT_EQ(result, BattleScarManager::Result_Scarred);
    // Checked before the loop because the loop uses one index for both containers.
    ASSERT_EQ(scars->getJointScars().size(), mDynamic->getStacks().size());
    size_t withScars = 0;
    for (size_t i = 0; i < scars->getJointScars().size(); ++i) {
        const bool plate = mDynamic->getStacks()[i].joint == mTree.getJoint("Root");
        EXPECT_EQ(scars->getJointScars()[i].size(), plate ? 1u : 0u) << "joint " << i;
        withScars += scars->getJointScars()[i].size();
    }
    EXPECT_EQ(withScars, 1u);
    // The statistics keep a count of their own beside the lists, and it has to agree with them.
    EXPECT_EQ(scars->getStats().getScarCount(), 1);
}

// Random scars for scripts: hits drawn on the type's collision mesh, placed by the object's root
// transform, land on the plate until the count, or stop when the budget takes none; a type
// without a collision mesh is reported by name and gets none.
TEST_F(LegacyModelScars, FilledScarsLandOnTheCollisionMeshUntilTheCountOrTheBudget)
{
    struct Case {
        const char* name;
        bool collisionMesh;
        int budget;
        unsigned long count;
        size_t scars;
        size_t fatals;
    };
    // The third row asks for four scars with a budget of 0: the fill must end without scars and
    // without a report, unlike the last row, where the missing mesh is reported as a fatal.
    const Case cases[] = {
        {"three asked", true, 200, 3, 3, 0},
        {"none asked", true, 200, 0, 0, 0},
        {"no budget", true, 0, 4, 0, 0},
        {"no collision mesh", false, 200, 3, 0, 1},
    };
    NoProxy proxy;
    // Run ahead of the fills because the drawn hits are placed by the root transform that
    // renderStart leaves. No camera is needed for that here, so null is passed.
    mHull->renderStart(nullptr, proxy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = std::make_shared<EntStatic::Model>();
        // Two trees are in play and both call their joint "Root": this one, in the type's model,
        // carries the collision mesh that hits are drawn on, while mTree carries the reference
        // mesh that scars are cut from.
        model->hierarchy->createChild("Root", nullptr, HierarchyTransform{});
        if (c.collisionMesh) {
            // The plate's square, facing +z like its reference mesh.
            model->hierarchy->getJoint("Root")->SetCollisionMesh(new Collision::Mesh(
                std::vector<vector3>{{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}},
                std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, Collision::OBB()));
        }
        mType->model = model;
        mType->battleScarMaxTriBase = c.budget;
        std::unique_ptr<RenderModelScars> scars = Scars();
        BattleScarManager::DamageInfo info;
        if (c.collisionMesh) {
            // The positions are random, so several draws are checked against the bounds and not
            // against fixed values: the square reaches 2 to each side, which at the object's place
            // means x from 98 to 102.
            for (int i = 0; i < 8; ++i) {
                ASSERT_TRUE(scars->genDamageEvent(info));
                EXPECT_NEAR(info.position.z, 0.0f, 1e-4f);
                EXPECT_LE(std::abs(info.position.x - 100.0f), 2.0f) << "on the plate, placed by the root";
                EXPECT_LE(std::abs(info.position.y), 2.0f);
                // The mesh is flat, so normal and direction are the same for each draw: the
                // surface's +z, and the direction straight against it, as in HitAt.
                EXPECT_EQ(info.normal, vector3(0.0f, 0.0f, 1.0f));
                EXPECT_EQ(info.direction, vector3(0.0f, 0.0f, -1.0f));
            }
        }
        // Constructed ahead of the fill so that its count covers what this row reports. The
        // expectation below is scoped to the fill, the one call here that is meant to raise a
        // fatal.
        SimKit::Diagnostics diagnostics;
        {
            QvTest::FatalReportsExpected expected;
            scars->fillScar("burn", c.count);
        }
        EXPECT_EQ(scars->scarCount(), c.scars);
        EXPECT_EQ(diagnostics.fatalCount(), c.fatals);
        if (c.fatals != 0) {
            EXPECT_TRUE(diagnostics.contains("model_hull")) << "the report names the type";
        }
        mType->model.reset();
    }
}

// A ship in its hyperspace visual (its squadron in hyperspace) keeps its scars where they were:
// their time moves on, but they are neither moved nor asked for; out of it, they follow again.
TEST_F(LegacyModelScars, AShipInItsHyperspaceVisualKeepsItsScarsStill)
{
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    definitions.ship("Scarred");
    // The cast checks two things at once: a type that was not found and a type of another class
    // both end as null and stop the test.
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Scarred", false));
    ASSERT_NE(type, nullptr);
    type->maxhealth = 1000.0f;
    // The scar settings of the hull's type are repeated on the ship's type, since budget and
    // detail distances are read from the type of the object being scarred.
    type->battleScarMaxTriBase = 200;
    type->upLOD = {100.0f, 200.0f};
    type->downLOD = {90.0f, 180.0f};
    // Placed where the hull stands, so HitAt and the camera distances hold for the ship too. The
    // joints are borrowed from mDynamic, which lets the plate take the scar.
    Ship* ship = SimKit::file(new Ship("Scarred", mWorld.u().getPlayer(0)), vector3(100.0f, 0.0f, 0.0f));
    // Hurt: a ship in full health takes no scar.
    ship->setCurrentHealth(500.0f);
    Selection members;
    members.push_back(ship);
    auto* squadron = new Squadron(members, "wing");
    // The hyperspace state belongs to the squadron, so the ship must be a member of one before the
    // visual can be asked about it.
    squadron->setID(40);
    mWorld.u().addSquadron(squadron);
    auto scars = std::make_unique<RenderModelScars>(ship);
    scars->setHierarchy(mDynamic.get());
    BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
    scars->onWeaponHit("burn", HitAt(100.2f), 0.0f, 7, result);
    ASSERT_EQ(result, BattleScarManager::Result_Scarred);
    BattleScarManager::Object* object = LastScar(*scars);
    ASSERT_NE(object, nullptr);
    const EyeCamera camera(vector3(100.0f, 0.0f, 10.0f));
    NoProxy proxy;
    ship->renderStart(&camera, proxy);
    // Settles the other conditions first: the ship is near and in view, so a scar that is not
    // requested below can be put down to hyperspace alone.
    ASSERT_TRUE(scars->isVisible(camera));
    struct Case {
        const char* name;
        bool inHyperspace;
        bool requested;
    };
    // The rows run in order on the same scar. The third shows that hyperspace leaves nothing
    // behind: as soon as the flag is cleared the scar is requested again.
    const Case cases[] = {{"in normal space", false, true}, {"in hyperspace", true, false}, {"back again", false, true}};
    float time = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        squadron->setInHyperspace(c.inHyperspace);
        EXPECT_EQ(RenderModelScars::inHyperspaceVisual(ship), c.inHyperspace);
        // Nothing is drawn between the rows, so a request from the row before would still be
        // standing. Clearing it by hand makes the flag below the answer of this update.
        object->renderRequested = false;
        scars->updateBattleScars(camera, time);
        // Holds in hyperspace too. If the clock stood still there, the scars would come out
        // younger than they are.
        EXPECT_FLOAT_EQ(scars->getTime(), time);
        EXPECT_EQ(object->renderRequested, c.requested);
        time += 1.0f;
    }
    // The question is about ships in a squadron; any other object, and null, is answered with
    // false instead of being an error.
    EXPECT_FALSE(RenderModelScars::inHyperspaceVisual(mHull)) << "an object of no ship";
    EXPECT_FALSE(RenderModelScars::inHyperspaceVisual(nullptr));
    scars->removeAllScars();
}

// Repair is considered only when health rises, for scars old enough; the last health always follows.
TEST_F(LegacyModelScars, RepairOnlyWhenHealthRises)
{
    struct Case {
        const char* name;
        float health;
        float time;
        size_t scarsLeft;
    };
    // The two healed rows differ only in time, 20 against 3, which is what makes the scar old or
    // young. The last two rows have an old scar but no rise in health, and so keep it.
    const Case cases[] = {
        {"healed to full, scar old", 1000.0f, 20.0f, 0},
        {"healed to full, scar young", 1000.0f, 3.0f, 1},
        {"health falls", 100.0f, 20.0f, 1},
        {"health unchanged", 500.0f, 20.0f, 1},
    };
    const EyeCamera camera(vector3(100.0f, 0.0f, 10.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed ahead of Scars(): the row before left another health on the object, and the last
        // health that a rise is measured against is taken at construction.
        mHull->setCurrentHealth(500.0f);
        std::unique_ptr<RenderModelScars> scars = Scars();
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        scars->onWeaponHit("burn", HitAt(100.2f), 0.0f, 7, result);
        ASSERT_EQ(result, BattleScarManager::Result_Scarred);
        // The clock has to move before the health changes, because onHealthChange is given no time
        // and works with the one the last update left.
        scars->updateBattleScars(camera, c.time);
        EXPECT_FLOAT_EQ(scars->getTime(), c.time);
        mHull->setCurrentHealth(c.health);
        scars->onHealthChange();
        EXPECT_EQ(scars->scarCount(), c.scarsLeft);
        // Checked in each row, repaired or not. Were the last health left behind after a fall, the
        // next small gain would be measured against the wrong value.
        EXPECT_FLOAT_EQ(scars->getLastHealth(), c.health);
    }
}

// Seen at level of detail 2 or more, or outside the frustum, the scars are neither moved nor asked
// for; otherwise every list follows its joint at the visual's alpha.
TEST_F(LegacyModelScars, FarOrOutOfViewObjectsNeitherUpdateNorDrawTheirScars)
{
    struct Case {
        const char* name;
        float distance;
        bool outOfView;
        bool enabled;
        bool requested;
    };
    // One condition changes per row. 150 lies between the thresholds of 100 and 200 and still
    // counts as near enough; 250 is beyond both. The fourth row uses the near camera, so the flag
    // alone puts the object out of view.
    const Case cases[] = {
        {"near", 10.0f, false, true, true},
        {"level of detail 1", 150.0f, false, true, true},
        {"level of detail 2", 250.0f, false, true, false},
        {"outside the frustum", 10.0f, true, true, false},
        {"scars switched off", 10.0f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RenderModelScars> scars = Scars();
        BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
        scars->onWeaponHit("burn", HitAt(100.2f), 0.0f, 7, result);
        ASSERT_EQ(result, BattleScarManager::Result_Scarred);
        BattleScarManager::Object* object = LastScar(*scars);
        ASSERT_NE(object, nullptr);
        // Both fields are put into a known state so that a change must come from the update: the
        // request is off, and the identity's x translation is 0 where the object's root would give
        // 100.
        object->renderRequested = false;
        object->jointTransform = matrix4::ident;
        // Set after the hit, as is the option below, so that each row has a scar to ask about and
        // tests the update, not the hit.
        mHull->setLocalFlag(Ent::LF_OutOfView, c.outOfView);
        BattleScarOption::SetEnable(c.enabled);
        const EyeCamera camera(vector3(100.0f, 0.0f, c.distance));
        // The frame's root transform, as the object's drawing leaves it.
        NoProxy proxy;
        mHull->renderStart(&camera, proxy);
        // The option does not enter here: with scars switched off the object still counts as
        // visible, and it is updateBattleScars that then asks for nothing.
        EXPECT_EQ(scars->isVisible(camera), c.distance < 200.0f && !c.outOfView);
        // Given before the update, which hands it on to the scar's renderAlpha. A value other than
        // 1 shows that it was really passed along.
        scars->setAlpha(0.25f);
        scars->updateBattleScars(camera, 4.0f);
        EXPECT_EQ(object->renderRequested, c.requested);
        if (c.requested) {
            EXPECT_FLOAT_EQ(object->renderAlpha, 0.25f);
            // Element 12 is the x of the translation row. The Root joint adds nothing of its own,
            // so the plate's transform is that of the object, at x = 100.
            EXPECT_FLOAT_EQ(object->jointTransform.m[12], 100.0f) << "at the object's root";
        }
        // The option is global and the flag sits on the shared object. Both go back before the
        // next row, which needs its hit to be accepted.
        BattleScarOption::SetEnable(true);
        mHull->setLocalFlag(Ent::LF_OutOfView, false);
        scars->removeAllScars();
    }
}

// ---- The scar record ---------------------------------------------------------------------------

class LegacyModelScarSaves : public LegacyModelScars {
protected:
    // Marks where the visual's record starts in the save. The same token is written by Save,
    // sought by the loads, and searched for in the raw bytes when records are cut.
    static constexpr const char* kOwnerToken = "testVisual";
    void SetUp() override
    {
        LegacyModelScars::SetUp();
        QvTest::MakeFolders(mDir / "saves");
        // The separators are turned into backslashes before the folder is handed over: "a/b/saves"
        // becomes "a\b\saves".
        std::string windows = mDir / "saves";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        // The same folder is registered twice under "saves", once for writing and once for
        // reading, so that a path such as "saves:vis1" can be written and then opened again.
        ASSERT_TRUE(FilePath::AddAlias("saves", "vis saves", 100, FilePathHD::Create(windows.c_str(), SM_Write)));
        ASSERT_TRUE(FilePath::AddAlias("saves", "vis saves read", 90, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    void TearDown() override
    {
        // The aliases are registered globally under fixed names, so they are taken out here; left
        // in place, the next test would find entries for this test's folder.
        FilePath::RemoveAlias("saves", "vis saves");
        FilePath::RemoveAlias("saves", "vis saves read");
        LegacyModelScars::TearDown();
    }
    // The manager's chunk, then the visual's record under its owner's token.
    std::string Save(const RenderModelVis& visual, const char* name)
    {
        // Built in memory and then written to disk in one go. The order matches how the tests
        // load: the manager's chunk is restored first, since the visual's lists refer to scars the
        // manager must already know, and the record is then found by its token. endSaving comes
        // before the write.
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        EXPECT_TRUE(BattleScarManager::saveSingleton(&data, SaveType_Full));
        data.getStream()->writeToken(kOwnerToken);
        EXPECT_TRUE(visual.save(&data));
        data.endSaving();
        const std::string path = std::string("saves:") + name;
        EXPECT_TRUE(data.writeToDisk(path.c_str()));
        return path;
    }
    static std::string Text(const std::string& path)
    {
        SaveStream stream(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        // Length and pointer are both passed because the save is binary: a string built from the
        // pointer alone would end at the first zero byte.
        return std::string(reinterpret_cast<const char*>(stream.buffer()), stream.length());
    }
};

// Restored, the lists name the same scars, the statistics come back, and postRestore takes the
// current health as the last one; saved again, the bytes are the same.
TEST_F(LegacyModelScarSaves, TheRecordRestoresAndPostRestoreTakesTheCurrentHealth)
{
    std::string first;
    {
        RenderModelVis visual(mHull);
        visual.setHierarchy(mDynamic.get());
        for (float x : {99.0f, 101.0f}) {
            BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
            visual.getRenderModelScars()->onWeaponHit("burn", HitAt(x), 2.0f, 7, result);
            ASSERT_EQ(result, BattleScarManager::Result_Scarred);
        }
        // A fall from 500 to 300, so no repair is considered and both scars stay. The record then
        // carries 300 as the last health, a value that differs from the one at construction.
        mHull->setCurrentHealth(300.0f);
        visual.onHealthChange();
        first = Save(visual, "vis1");
        // Drops the scar objects once they are saved, so whatever the restored visual finds later
        // must have come from the file.
        BattleScarManager::shutdown();
    }
    SaveGameData data(first.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    ASSERT_TRUE(BattleScarManager::restoreSingleton(&data));
    // The manager is restored before the visual reads its lists. The constructor that takes the
    // save data makes a visual that waits for restore and postRestore.
    RenderModelVis restored(mHull, &data);
    ASSERT_TRUE(data.seekToToken(kOwnerToken));
    ASSERT_TRUE(restored.restore(&data));
    EXPECT_FALSE(data.stopped()) << data.refusal();
    const RenderModelScars& scars = *restored.getRenderModelScars();
    // What the record itself holds is back at this point, before any joints are bound; the
    // visibility pointer is the part that waits for postRestore.
    EXPECT_FLOAT_EQ(scars.getLastHealth(), 300.0f);
    EXPECT_EQ(scars.getStats().getScarCount(), 2);
    EXPECT_EQ(scars.scarCount(), 2u);
    EXPECT_EQ(restored.visibility(), nullptr) << "taken in postRestore";
    // The joints must be bound before postRestore, as the rebuilt scars belong to lists that are
    // kept per joint.
    restored.setHierarchy(mDynamic.get());
    restored.postRestore();
    EXPECT_EQ(restored.visibility(), &mHull->getVisibility());
    EXPECT_EQ(scars.scarCount(), 2u) << "the manager rebuilt both";
    EXPECT_EQ(Text(Save(restored, "vis2")), Text(first)) << "saved again, the same bytes";
    // postRestore takes the health the object has now as the last one.
    mHull->setCurrentHealth(700.0f);
    // From 300 to 700 would be a rise, but postRestore takes the value over without treating it as
    // healing, so the statistics still count both scars.
    restored.postRestore();
    EXPECT_FLOAT_EQ(scars.getLastHealth(), 700.0f);
    EXPECT_EQ(scars.getStats().getScarCount(), 2);
}

// Two scars on one joint, the object's maximum health raised after they were made: loaded, the
// game saved again before the object binds its visual (no frame yet, or no view) keeps both decal
// records in the manager's chunk, and once bound the damage a triangle stands for is the saved
// one, not one worked out again from the raised health; both saves are the first's bytes.
TEST_F(LegacyModelScarSaves, TwoScarsOnAJointSaveAgainTheSameBytesBeforeAndAfterBinding)
{
    std::string first;
    float perTriangle = 0.0f;
    {
        RenderModelVis visual(mHull);
        visual.setHierarchy(mDynamic.get());
        for (float x : {99.0f, 101.0f}) {
            BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
            visual.getRenderModelScars()->onWeaponHit("burn", HitAt(x), 2.0f, 7, result);
            ASSERT_EQ(result, BattleScarManager::Result_Scarred);
        }
        // Guards the premise of the test. Were the two hits to land on different joints, the saves
        // could match without the case of a shared joint being tried.
        size_t onOneJoint = 0;
        for (const auto& list : visual.getRenderModelScars()->getJointScars())
            onOneJoint = std::max(onOneJoint, list.size());
        ASSERT_GE(onOneJoint, 2u);
        // Remembered from the visual that took the hits; the check after binding compares the
        // restored statistics with it.
        perTriangle = visual.getRenderModelScars()->getStats().getDamagePerTriangle();
        first = Save(visual, "two1");
        BattleScarManager::shutdown();
    }
    const float maxHealth = mType->maxhealth;
    // 1000 becomes 1300. A damage per triangle derived again from the type would follow the raised
    // value and no longer match the saved one.
    mType->maxhealth = maxHealth * 1.3f;
    // Puts the type's maximum health back in its destructor, because a failed ASSERT returns from
    // the test early and would skip a plain assignment at the end.
    struct Put {
        EntStatic* type;
        float health;
        ~Put() { type->maxhealth = health; }
    } put{mType, maxHealth};
    SaveGameData data(first.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    ASSERT_TRUE(BattleScarManager::restoreSingleton(&data));
    RenderModelVis restored(mHull, &data);
    ASSERT_TRUE(data.seekToToken(kOwnerToken));
    ASSERT_TRUE(restored.restore(&data));
    // At this point there is no hierarchy and no postRestore yet, so the visual can only write out
    // what it read.
    EXPECT_EQ(Text(Save(restored, "two2")), Text(first)) << "saved again before binding";
    restored.setHierarchy(mDynamic.get());
    restored.postRestore();
    EXPECT_EQ(restored.getRenderModelScars()->scarCount(), 2u);
    EXPECT_FLOAT_EQ(restored.getRenderModelScars()->getStats().getDamagePerTriangle(), perTriangle);
    EXPECT_EQ(Text(Save(restored, "two3")), Text(first)) << "saved again once bound";
}

TEST_F(LegacyModelScarSaves, ARecordThatDoesNotReadWholeIsRefusedAndKeepsNothing)
{
    RenderModelVis visual(mHull);
    visual.setHierarchy(mDynamic.get());
    BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
    visual.getRenderModelScars()->onWeaponHit("burn", HitAt(100.2f), 2.0f, 7, result);
    ASSERT_EQ(result, BattleScarManager::Result_Scarred);
    const std::string whole = Text(Save(visual, "whole"));
    // The record follows the owner's token; its list count is its first four bytes.
    const size_t token = whole.rfind(kOwnerToken);
    // The search runs from the end because the owner's token is written after the manager's chunk;
    // the last match is the one that leads to the record.
    ASSERT_NE(token, std::string::npos);
    const size_t list = whole.find("hList", token);
    ASSERT_NE(list, std::string::npos);
    const size_t count = list - 4;  // the list count, just before the first list's token
    struct Case {
        const char* name;
        size_t end;      // bytes of the file kept
        uint32_t lists;  // written over the list count (0: as saved)
    };
    // The cuts, in order: two of the count's four bytes are kept; the file ends two bytes after
    // the five letters of "hList"; the last four bytes are missing. The fourth row keeps the full
    // length and puts 268435456 over the count, more lists than the file could hold.
    const Case cases[] = {
        {"no list count", count + 2, 0},
        {"a list cut short", list + 7, 0},
        {"no statistics", whole.size() - 4, 0},
        {"a list count beyond the record", whole.size(), 0x10000000u},
    };
    // Covers the whole loop, since each row is expected to end in a fatal report.
    QvTest::FatalReportsExpected reports;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::string bytes = whole.substr(0, c.end);
        if (c.lists != 0)
            std::memcpy(&bytes[count], &c.lists, 4);
        SaveGameData cut("", SM_Write, SST_Memory, SSWM_BinaryLines);
        // The shortened bytes go through a stream and writeToDisk like a real save, so it is the
        // record that is damaged and not the way the file is stored.
        cut.getStream()->write(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
        const std::string path = std::string("saves:cut") + std::to_string(i);
        ASSERT_TRUE(cut.writeToDisk(path.c_str()));
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        // Succeeds in each row because the cuts all lie behind the token; the failure therefore
        // has to come from the restore.
        ASSERT_TRUE(data.seekToToken(kOwnerToken));
        RenderModelScars scars(mHull, &data);
        EXPECT_FALSE(scars.restore(&data));
        // Nothing half-read may remain. In the row without statistics the lists came through whole
        // before the failure, and they must be dropped all the same.
        EXPECT_TRUE(scars.getJointScars().empty());
        EXPECT_FLOAT_EQ(scars.getLastHealth(), 0.0f);
        EXPECT_EQ(scars.getStats().getScarCount(), 0);
        // The report becomes the load's refusal, naming the file.
        EXPECT_TRUE(data.stopped());
        // rfind with position 0 can match at the start alone, so this asks whether the refusal
        // begins with the path.
        EXPECT_EQ(data.refusal().rfind(path + ": load refused", 0), 0u) << data.refusal();
        if (c.lists != 0) {
            // 268435456 is 0x10000000 in decimal: the report quotes the count as it stands in the
            // file.
            EXPECT_NE(data.refusal().find("battle scar lists counts 268435456"), std::string::npos) << data.refusal();
        }
    }
}

// ---- Alpha and additive colour -----------------------------------------------------------------

class LegacyModelVisAlpha : public LegacyModelScars {
protected:
    void TearDown() override
    {
        // Fog visuals and sensor settings are global. They go back to neutral here, with sensors
        // off and a blink alpha of 1 that changes nothing when multiplied in.
        FogOfWarVis::Shutdown();
        SensorsManager::setEnabled(false);
        SensorsManager::setBlinkAlpha(1.0f);
        LegacyModelScars::TearDown();
    }
};

TEST_F(LegacyModelVisAlpha, FadesTimesBlinkTimesBaseAndOneWithoutFogOfWarVisuals)
{
    // The numbers multiply: 0.5 x 0.8 x 0.5 = 0.2, and blinking brings in 0.25 for 0.05. Blinking
    // takes all three of sensors on, object selected and a type that can blink, so the last two
    // rows remove one each and fall back to 0.2.
    struct Case {
        const char* name;
        int fog;  // -1 no switch, 0 off, 1 on
        bool sensors;
        bool selected;
        bool canBlink;
        float alpha;
    };
    // Fades 0.5 and 0.8, blink 0.25, base 0.5.
    const Case cases[] = {
        {"no fog-of-war visuals", -1, true, true, true, 1.0f},
        {"fog-of-war visuals off", 0, true, true, true, 1.0f},
        {"fades and base", 1, false, true, true, 0.2f},
        {"blinking", 1, true, true, true, 0.05f},
        {"not selected", 1, true, false, true, 0.2f},
        {"a type that does not blink", 1, true, true, false, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shut down in each row first, so that -1 really means no instance at all, which is a
        // different state from an instance that is disabled.
        FogOfWarVis::Shutdown();
        if (c.fog >= 0) {
            FogOfWarVis::Startup();
            FogOfWarVis::Instance()->m_enabled = c.fog == 1;
        }
        SensorsManager::setEnabled(c.sensors);
        SensorsManager::setBlinkAlpha(0.25f);
        mHull->setSelected(c.selected);
        mType->canBlink = c.canBlink;
        RenderModelVis visual(mHull);
        // A duration of 0 puts the fade at its target at once, so getAlpha can be read without an
        // update.
        visual.visibilityFade().SetTarget(0.5f, 0.0f);
        visual.existenceFade().SetTarget(0.8f, 0.0f);
        visual.setBaseAlpha(0.5f);
        EXPECT_FLOAT_EQ(visual.getAlpha(), c.alpha);
    }
    mType->canBlink = true;
    mHull->setSelected(false);
}

// What the viewing player (0) sees of the object drives its visibility fade: over 2 s from
// unseen, at once for its own objects and cinematic ships; secondary sensors show only a type
// made to show then.
TEST_F(LegacyModelVisAlpha, TheVisibilityFadeFollowsWhatTheViewingPlayerSees)
{
    struct Case {
        const char* name;
        int owner;  // -1 none
        uint8_t level;
        bool visibleInSecondary;
        bool cinematic;
        float afterOne, afterTwo;  // the fade 1 s and 2 s after the first step
        float fadedOut;            // 1 s after the level then drops to none
    };
    // In the first row the fade runs from 0 at half a unit per second: 0.5, then 1.0, and back to
    // 0.5 one second after the object is lost. The player's own object jumps both ways, which is
    // why it ends at 0.0, while the cinematic ship stays at 1 although its level is none.
    const Case cases[] = {
        {"an enemy seen", 1, VisFull, false, false, 0.5f, 1.0f, 0.5f},
        {"an object of no one seen", -1, VisFull, false, false, 0.5f, 1.0f, 0.5f},
        {"the player's own", 0, VisFull, false, false, 1.0f, 1.0f, 0.0f},
        {"secondary sensors, a type shown then", 1, VisSecondary, true, false, 0.5f, 1.0f, 0.5f},
        {"secondary sensors, a type not shown then", 1, VisSecondary, false, false, 0.0f, 0.0f, 0.0f},
        {"unseen", 1, VisNone, false, false, 0.0f, 0.0f, 0.0f},
        {"a cinematic ship unseen", 1, VisNone, false, true, 1.0f, 1.0f, 1.0f},
    };
    // Without an instance getAlpha would answer 1 for all rows and hide the fade.
    ASSERT_TRUE(FogOfWarVis::Startup());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHull->setPlayerOwner(c.owner >= 0 ? mWorld.u().getPlayer(c.owner) : nullptr);
        mHull->setNISShip(c.cinematic);
        mType->visibleInSecondary = c.visibleInSecondary;
        mHull->getVisibility().setLevel(0, c.level);
        RenderModelVis visual(mHull);
        EXPECT_FLOAT_EQ(visual.getAlpha(), 0.0f) << "unseen before its first step";
        // A step of 0 lets the visual notice the level and start its fade without moving it; the
        // one-second step after it then gives exactly half. Objects that appear at once are
        // already at 1 here.
        visual.updateAlpha(0.0f, 0);
        visual.updateAlpha(1.0f, 0);
        EXPECT_NEAR(visual.visibilityFade().Value(), c.afterOne, 1e-5f);
        EXPECT_NEAR(visual.getAlpha(), c.afterOne, 1e-5f);
        visual.updateAlpha(1.0f, 0);
        EXPECT_NEAR(visual.visibilityFade().Value(), c.afterTwo, 1e-5f);
        // Five more seconds must neither pass the target nor start the fade again.
        visual.updateAlpha(5.0f, 0);
        EXPECT_NEAR(visual.visibilityFade().Value(), c.afterTwo, 1e-5f) << "no further once there";
        mHull->getVisibility().setLevel(0, VisNone);
        visual.updateAlpha(1.0f, 0);
        EXPECT_NEAR(visual.visibilityFade().Value(), c.fadedOut, 1e-5f);
        // The existence fade is separate from visibility and stays at 1 for a living object, which
        // is why getAlpha could equal the visibility fade above.
        EXPECT_FLOAT_EQ(visual.existenceFade().Value(), 1.0f);
        FogOfWarVis::Instance()->m_enabled = false;
        EXPECT_FLOAT_EQ(visual.getAlpha(), 1.0f) << "whatever the fade, with the fog's drawing off";
        FogOfWarVis::Instance()->m_enabled = true;
    }
    mHull->setNISShip(false);
    mHull->setPlayerOwner(nullptr);
    mType->visibleInSecondary = false;
}

// A ship a script reveals appears at once the next time it is seen, once per reveal.
TEST_F(LegacyModelVisAlpha, AShipRevealedAppearsAtOnceOncePerReveal)
{
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    definitions.ship("Revealed");
    Ship* ship = SimKit::file(new Ship("Revealed", mWorld.u().getPlayer(1)), vector3(100.0f, 0.0f, 0.0f));
    RenderModelVis visual(ship);
    // The steps up to the first check are all 0 seconds long, so a timed fade could not have
    // moved: reaching 1 there proves that the ship appeared at once.
    visual.updateAlpha(0.0f, 0);
    ship->setFOWVisible(true);
    // The reveal comes while the ship is still unseen. It has to be remembered over this update
    // and used when the level changes.
    visual.updateAlpha(0.0f, 0);
    ship->getVisibility().setLevel(0, VisFull);
    visual.updateAlpha(0.0f, 0);
    EXPECT_FLOAT_EQ(visual.visibilityFade().Value(), 1.0f) << "revealed: at once";
    ship->getVisibility().setLevel(0, VisNone);
    // Two seconds take the fade fully back to 0, so the next appearance starts from nothing.
    visual.updateAlpha(2.0f, 0);
    ASSERT_FLOAT_EQ(visual.visibilityFade().Value(), 0.0f);
    ship->getVisibility().setLevel(0, VisFull);
    // The flag was not set again since the first appearance, so this is an ordinary fade: one of
    // its two seconds gives 0.5.
    visual.updateAlpha(1.0f, 0);
    EXPECT_NEAR(visual.visibilityFade().Value(), 0.5f, 1e-5f) << "the reveal was used up: a plain fade";
}

// At no health left the object stays opaque for (1 - deadEntFadeTime) of its die time, then fades
// out over the rest; a later change of health does not start it again.
TEST_F(LegacyModelVisAlpha, ADeadObjectFadesOutOverTheLastPartOfItsDieTime)
{
    struct Case {
        const char* name;
        float dieTime, fadeShare;
        std::vector<std::pair<float, float>> steps;  // step, existence fade after it
    };
    // First row: 10 s with a share of 0.25 means 7.5 s opaque and 2.5 s of fading. 7.25 s leaves
    // it at 1; the next 0.25 s reaches 7.5 s and already counts for the fade, 1 - 0.25 / 2.5 =
    // 0.9; one second more gives 0.5 and the last 1.25 s give 0. With no share the object drops
    // from 1 to 0 when its 4 s are over, and with no die time at the first step.
    const Case cases[] = {
        // The step that reaches the delay starts the fade and advances it too.
        {"ten seconds, a quarter fading", 10.0f, 0.25f, {{7.25f, 1.0f}, {0.25f, 0.9f}, {1.0f, 0.5f}, {1.25f, 0.0f}}},
        {"no fading share", 4.0f, 0.0f, {{3.5f, 1.0f}, {0.5f, 0.0f}}},
        {"no die time", 0.0f, 0.25f, {{0.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mType->entDieTime = c.dieTime;
        mType->deadEntFadeTime = c.fadeShare;
        mHull->setCurrentHealth(500.0f);
        RenderModelVis visual(mHull);
        // A change of health that leaves some does not mark the object as dying; it takes the zero
        // below.
        visual.onHealthChange();
        EXPECT_FALSE(visual.isDying());
        mHull->setCurrentHealth(0.0f);
        visual.onHealthChange();
        EXPECT_TRUE(visual.isDying());
        for (const auto& [step, want] : c.steps) {
            visual.updateAlpha(step, 0);
            EXPECT_NEAR(visual.existenceFade().Value(), want, 1e-4f) << "after " << step;
            // Health given back does not start the fade again.
            mHull->setCurrentHealth(10.0f);
            // Called after each step, so the health is above zero for the rest of the row while
            // the fade carries on along the expected values.
            visual.onHealthChange();
        }
    }
    mType->entDieTime = 0.0f;
    mType->deadEntFadeTime = 1.0f;
    mHull->setCurrentHealth(500.0f);
}

// ---- Additive passes --------------------------------------------------------------------------

// Shader instances the fake device makes: what was switched and written, by name.
struct FakeBlock {
    std::string name;
    bool values;
};
// Entries are held by pointer so that their addresses stay valid when the vector grows, since
// those addresses are handed out as shader handles. The list is not emptied between tests.
std::vector<std::unique_ptr<FakeBlock>>& Blocks()
{
    static std::vector<std::unique_ptr<FakeBlock>> blocks;
    return blocks;
}
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
// Undoes the cast made in Make. It is valid just for handles that came from there, since the
// pointer behind them is a FakeBlock and not a real shader instance.
FakeBlock* AsBlock(const void* p) { return static_cast<FakeBlock*>(const_cast<void*>(p)); }
CompoundStateBlockInstance* Make(const std::string& name, bool values)
{
    Blocks().push_back(std::make_unique<FakeBlock>(FakeBlock{name, values}));
    return reinterpret_cast<CompoundStateBlockInstance*>(Blocks().back().get());
}
// The copy takes over the name, so a call made on a copied shader is logged like one on the
// original and the expected lists need not tell them apart.
CompoundStateBlockInstance* Copy(const CompoundStateBlockInstance* shader)
{
    return Make(AsBlock(shader)->name, AsBlock(shader)->values);
}
// Does nothing on purpose: the blocks belong to Blocks(), and a handle that is used after its
// deletion still points to a live entry.
void Delete(CompoundStateBlockInstance*) {}
bool Activate(CompoundStateBlockInstance* shader, const char* pass, bool on)
{
    Calls().push_back(AsBlock(shader)->name + " " + pass + (on ? " on" : " off"));
    return true;
}
// A block with variables returns its own address under another type, which lets Set find the
// block's name again. Null tells the caller that this block has no variables to write.
StateVariableInstance* Values(const CompoundStateBlockInstance* shader)
{
    return AsBlock(shader)->values ? reinterpret_cast<StateVariableInstance*>(const_cast<CompoundStateBlockInstance*>(shader))
                                   : nullptr;
}
// One variable is known, at position 3; anything else is -1 for not found. The 3 turns up in the
// log as "#3", which shows that the position found is the one passed on to Set.
int Find(const StateVariableInstance*, uint32_t key) { return key == stateVariableKey("$addColour") ? 3 : -1; }
// Reads four floats, so the caller must supply a whole colour. std::to_string prints six decimals,
// hence texts like "0.250000" in the expected calls.
void Set(StateVariableInstance* values, int position, const void* data)
{
    const float* f = static_cast<const float*>(data);
    Calls().push_back(AsBlock(values)->name + " #" + std::to_string(position) + " " + std::to_string(f[0]) + "," +
                      std::to_string(f[1]) + "," + std::to_string(f[2]) + "," + std::to_string(f[3]));
}

class LegacyModelVisAdditive : public LegacyModelScars {
protected:
    void SetUp() override
    {
        LegacyModelScars::SetUp();
        // Starts from the hooks in place and replaces six of them, so the others keep working as
        // they were. They are installed before the instance is made, which sends any copying of
        // shaders to Copy.
        MeshDeviceHooks hooks = MeshDevice();
        hooks.copyShader = Copy;
        hooks.deleteShader = Delete;
        hooks.activatePass = Activate;
        hooks.shaderValues = Values;
        hooks.findVariable = Find;
        hooks.setVariableData = Set;
        MeshDeviceInstall(hooks);
        // Base list: two blocks; second list: one without variables; third: one.
        mMesh.addShader(StateBlock_Type(0), Make("base0", true));
        mMesh.addShader(StateBlock_Type(0), Make("base1", true));
        mMesh.addShader(StateBlock_Type(1), Make("second0", false));
        mMesh.addShader(StateBlock_Type(2), Make("third0", true));
        mInstance = MeshInstance::create();
        mInstance->attachMesh(&mMesh);
        // A current list other than 0 lets the test tell a list that was put back from one that
        // was merely reset.
        mInstance->setCurrentList(1);
        mHull->setMeshInstance(mInstance);
        // Building the mesh may already have been logged; the tests should see their own calls
        // alone.
        Calls().clear();
    }
    void TearDown() override
    {
        // The object lets go of the instance before it is released, and the fake hooks are still
        // installed while that happens; they are reset afterwards.
        mHull->setMeshInstance(nullptr);
        mInstance->release();
        MeshDeviceReset();
        LegacyModelScars::TearDown();
    }
    ParentMesh mMesh;
    MeshInstance* mInstance = nullptr;
};

TEST_F(LegacyModelVisAdditive, EveryBlockOfTheThreeListsIsSwitchedAndColouredWhenOn)
{
    struct Case {
        const char* name;
        bool on;
        std::vector<std::string> calls;
    };
    // The expected order is list by list and block by block, each pass switched before its colour
    // is written. "second0" has no variables and is switched without a colour, and switching off
    // writes no colour for any block.
    const Case cases[] = {
        {"on",
         true,
         {"base0 additive on", "base0 #3 0.250000,0.500000,0.750000,1.000000", "base1 additive on",
          "base1 #3 0.250000,0.500000,0.750000,1.000000", "second0 additive on", "third0 additive on",
          "third0 #3 0.250000,0.500000,0.750000,1.000000"}},
        {"off", false, {"base0 additive off", "base1 additive off", "second0 additive off", "third0 additive off"}},
    };
    RenderModelVis visual(mHull);
    EXPECT_FALSE(visual.hasAdditiveColour());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        visual.setAdditiveColour(vector4(0.25f, 0.5f, 0.75f, 1.0f), c.on);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(visual.hasAdditiveColour(), c.on);
        EXPECT_EQ(mInstance->getCurrentList(), 1) << "the current list comes back";
    }
}

}  // namespace

// ---- The frame's visuals step -------------------------------------------------------------------

namespace {

// For tests of the service that owns the visuals of a frame. The service is stopped first in
// TearDown, since its visuals refer to the object and hold scars in the manager, which the base
// fixture then shuts down.
class LegacyFrameVisuals : public LegacyModelScars {
protected:
    void TearDown() override
    {
        SimVis::shutdown();
        FogOfWarVis::Shutdown();
        LegacyModelScars::TearDown();
    }
};

// Under the fog of war a weapon fire shows while its shooter is seen (more than by secondary
// sensors) and keeps its last answer once the shooter is gone; without the fog's drawing it
// always shows. After a load it starts again as made; a fire that went takes its visual along.
TEST_F(LegacyFrameVisuals, AWeaponFireShowsAsItsShooterIsSeen)
{
    // The fire needs a type of its own with a bounding sphere. The hull is its shooter and belongs
    // to player 1, so what player 0 sees of the hull decides.
    EntStatic::Create("visual_fire", EntType::WeaponFire)->boundingSphere = Collision::Sphere(vector3::zero, 1.0f);
    mHull->setPlayerOwner(mWorld.u().getPlayer(1));
    SphereBurst* burst = SimKit::file(new SphereBurst("visual_fire", mHull), vector3(100.0f, 0.0f, 0.0f));
    mHull->getVisibility().setLevel(0, VisNone);
    ASSERT_TRUE(FogOfWarVis::Startup());
    // Asked with the fog on and the shooter unseen, so the answer would be no if the service were
    // running. Without it a fire shows, and no visual is made.
    EXPECT_TRUE(SimVis::fireShows(burst)) << "no service";
    EXPECT_EQ(SimVis::fireVisualCount(), 0u);
    ASSERT_TRUE(SimVis::startup());
    EXPECT_EQ(SimVis::fireVisualFor(mHull), nullptr) << "no weapon fire";
    struct Case {
        const char* name;
        int fog;  // -1 no switch, 0 off, 1 on
        uint8_t level;
        bool shows;
    };
    // The rows share one visual. The last one ends on "does not show", and the steps after the
    // loop build on that answer.
    const Case cases[] = {
        {"no fog switch", -1, VisNone, true},
        {"the fog's drawing off", 0, VisNone, true},
        {"the shooter seen", 1, VisFull, true},
        {"the shooter on secondary sensors", 1, VisSecondary, false},
        {"the shooter unseen", 1, VisNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FogOfWarVis::Shutdown();
        if (c.fog >= 0) {
            FogOfWarVis::Startup();
            FogOfWarVis::Instance()->m_enabled = c.fog == 1;
        }
        mHull->getVisibility().setLevel(0, c.level);
        EXPECT_EQ(SimVis::fireShows(burst), c.shows);
    }
    EXPECT_EQ(SimVis::fireVisualCount(), 1u) << "one visual, made on the first ask";
    WeaponFireVis* visual = SimVis::fireVisualFor(burst);
    ASSERT_NE(visual, nullptr);
    // With the shooter cleared there is no one to look up. Raising the hull to full visibility
    // shows that it is no longer consulted: the answer stays the earlier no.
    burst->setOwner(nullptr, 0);
    mHull->getVisibility().setLevel(0, VisFull);
    EXPECT_FALSE(SimVis::fireShows(burst)) << "the shooter gone: the last answer";
    // postRestore drops the remembered answer. There is still no shooter, so the visual falls back
    // to its initial state, which is to show.
    visual->postRestore();
    EXPECT_TRUE(SimVis::fireShows(burst)) << "restored: as made";
    burst->setOwner(mHull, 0);
    mHull->getVisibility().setLevel(0, VisNone);
    EXPECT_FALSE(SimVis::fireShows(burst));
    // The death is carried through by the ticks, and the visual is dropped by the next update, not
    // at the moment the fire dies. The empty draw list shows that this sweep does not depend on
    // what is drawn.
    burst->makeDead(Ent::RD_Damage, 0);
    mWorld.tick();
    mWorld.tick();
    const EyeCamera camera(vector3(100.0f, 0.0f, 10.0f));
    SimVis::update({}, camera, 1.0f, 0.0f);
    EXPECT_EQ(SimVis::fireVisualCount(), 0u) << "gone with its fire";
    mHull->setPlayerOwner(nullptr);
}

// While the service runs, a mesh object draws with its visual's alpha: asking makes the visual,
// which starts as the viewing player sees the object; outside it, the object's own alpha.
TEST_F(LegacyFrameVisuals, WhileTheServiceRunsAnObjectDrawsWithItsVisualsAlpha)
{
    const EyeCamera camera(vector3(100.0f, 0.0f, 10.0f));
    mHull->setMeshAlpha(0.25f);
    EXPECT_FLOAT_EQ(mHull->getMeshAlpha(), 0.25f) << "no service: the object's own";
    mHull->setPlayerOwner(mWorld.u().getPlayer(1));
    mHull->getVisibility().setLevel(0, VisFull);
    // The expected values are those for an enemy, so the viewing player has to be player 0 and the
    // object's owner player 1.
    ASSERT_EQ(mWorld.u().getCurrentPlayer(), mWorld.u().getPlayer(0));
    ASSERT_TRUE(SimVis::startup());
    ASSERT_TRUE(FogOfWarVis::Startup());
    // Reading the alpha is what creates the visual here; no update has run yet, so its fade stands
    // at 0.
    EXPECT_FLOAT_EQ(mHull->getMeshAlpha(), 0.0f) << "a visual made on the ask, fading in from unseen";
    RenderModelVis* visual = SimVis::visualOf(mHull->getID());
    ASSERT_NE(visual, nullptr);
    // The last argument is the step in seconds: one second of a two-second fade gives 0.5.
    SimVis::update({mHull}, camera, 1.0f, 1.0f);
    EXPECT_NEAR(mHull->getMeshAlpha(), 0.5f, 1e-5f) << "an enemy, a second into its 2 s fade";
    // Multiplied in when the alpha is read, without another update: 0.5 x 0.5 = 0.25.
    visual->setBaseAlpha(0.5f);
    EXPECT_NEAR(mHull->getMeshAlpha(), 0.25f, 1e-5f) << "the view's alpha at once";
    FogOfWarVis::Instance()->m_enabled = false;
    EXPECT_FLOAT_EQ(mHull->getMeshAlpha(), 1.0f) << "the fog's drawing off";
    FogOfWarVis::Instance()->m_enabled = true;
    mHull->getVisibility().setLevel(0, VisNone);
    // A fade takes its full 2 s from wherever it stands, so one second brings 0.5 down to 0.25;
    // times the base alpha of 0.5 that is 0.125.
    SimVis::update({mHull}, camera, 2.0f, 1.0f);
    EXPECT_NEAR(mHull->getMeshAlpha(), 0.125f, 1e-5f) << "fading out from 0.5 over 2 s, at the view's half";
    ASSERT_TRUE(SimVis::shutdown());
    EXPECT_FLOAT_EQ(mHull->getMeshAlpha(), 0.25f) << "the service gone: the object's own again";
    mHull->setPlayerOwner(nullptr);
}

// A drawn mesh object gets a visual on first sight; each step advances its fade and brings its
// scars to the camera at its alpha; the visual goes with the object.
TEST_F(LegacyFrameVisuals, DrawnObjectsGetVisualsThatFollowTheFrameAndGoWithThem)
{
    const EyeCamera camera(vector3(100.0f, 0.0f, 10.0f));
    // No startup call comes before this: the update alone is enough to make visuals. The null
    // entry in the list has to be passed over without being counted.
    SimVis::update({mHull, nullptr}, camera, 1.0f, 0.5f);
    RenderModelVis* visual = SimVis::visualOf(mHull->getID());
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(SimVis::visualCount(), 1u);
    EXPECT_FLOAT_EQ(SimVis::lastUpdateStep(), 0.5f);
    BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
    // The test never calls setHierarchy on this visual, so a scar here means that the update bound
    // it to the object's joints.
    visual->getRenderModelScars()->onWeaponHit("burn", HitAt(100.2f), 1.0f, 7, result);
    ASSERT_EQ(result, BattleScarManager::Result_Scarred) << "on the object's joints";
    // A fade of one second, moved on by the next step of 0.5 s, stands at 0.5, and that is also
    // the alpha the scar must receive.
    visual->visibilityFade().SetTarget(1.0f, 1.0f);
    // Needed for the alpha check below: without the fog visuals the visual's alpha would be 1
    // whatever its fade.
    FogOfWarVis::Startup();
    SimVis::update({mHull}, camera, 2.0f, 0.5f);
    EXPECT_EQ(SimVis::visualOf(mHull->getID()), visual) << "kept";
    EXPECT_FLOAT_EQ(visual->visibilityFade().Value(), 0.5f);
    EXPECT_FLOAT_EQ(visual->getRenderModelScars()->getTime(), 2.0f);
    const BattleScarManager::Object* object = LastScar(*visual->getRenderModelScars());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->renderRequested);
    EXPECT_FLOAT_EQ(object->renderAlpha, 0.5f) << "the visual's alpha";
    FogOfWarVis::Shutdown();
    // Being left out of a frame is not being gone: a visual dropped here would lose its scars and
    // its fade. It goes once the object itself has died, after the ticks below.
    SimVis::update({}, camera, 3.0f, 0.0f);
    EXPECT_EQ(SimVis::visualCount(), 1u) << "not drawn this frame, still there";
    mHull->makeDead(Ent::RD_Damage, 0);
    mWorld.tick();
    mWorld.tick();
    SimVis::update({}, camera, 4.0f, 0.0f);
    EXPECT_EQ(SimVis::visualCount(), 0u) << "gone with its object";
}

}  // namespace
