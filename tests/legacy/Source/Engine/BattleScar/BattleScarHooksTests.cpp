// The legacy view's answers to the battle-scar hooks over the sim kit's world: a hit offered to a
// mesh object scars the reference meshes its type's joints carry, only while new scars are
// allowed; the scarred object's scars are requested at its transform each frame and go with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Platform/CmdLine.h"
#include "tests/legacy/Source/Engine/BattleScar/BattleScarKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The least fire kind: it hits only when told to.
class ScarShot : public WeaponFire {
public:
    ScarShot() : WeaponFire("scar_shot", WFT_Bullet, 0) {}
    const char* saveToken() const override { return "LegacyTestScarShot"; }
    void PerformCollisionDetection() override {}
};

class LegacyBattleScarHooks : public LegacyTextureKit::LegacyTextureTest {
protected:
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        Write("Art/BattleScar/burnA.tga", ImageFixtures::SolidTga(8, 8, 200, 100, 50, 255));
        const std::string lua = "type = \"POINT\"\nversion = 2\nradius = 1\nscarProbability = 1\n"
                                "textures = {{\"burnA.tga\", 0.5}}\n";
        Write("Art/BattleScar/burn.lua", std::vector<uint8_t>(lua.begin(), lua.end()));
        DecalRefMeshRegistry::Shutdown();
        DecalRefMeshRegistry::Startup();
        // A type whose "Root" joint carries a plate facing +z, as a model's BSRM form would hang it.
        mPlate = new DecalRefMesh();
        ASSERT_TRUE(ScarKit::LoadMesh(*mPlate, ScarKit::PlateForm("plate", 1.0f)));
        mTree.createChild("Root", nullptr, HierarchyTransform{});
        mTree.getJoint("Root")->addDecalRefMesh(mPlate);
        SimKit::registerKitClasses();
        EntStatic* type = SimKit::kitStatic(EntType::Salvage, "scar_hull", 1000.0f, 20.0f);
        type->hierarchy = &mTree;
        type->battleScarMaxTriBase = 200;
        BattleScarManager::shutdown();
        BattleScarOption::SetEnable(true);
        ASSERT_TRUE(BattleScarManager::startup());
        BattleScarHooks::install();
    }
    void TearDown() override
    {
        BattleScarHooks::uninstall();
        BattleScarManager::shutdown();
        LegacyTextureTest::TearDown();
    }
    SimKit::KitHull* Hull(const vector3& at)
    {
        auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "scar_hull", nullptr), at);
        hull->setCurrentHealth(500.0f);
        return hull;
    }

    SimKit::World mWorld;
    HierarchyStatic mTree;
    DecalRefMesh* mPlate = nullptr;
};

TEST_F(LegacyBattleScarHooks, AHitScarsTheJointsReferenceMeshesWhileNewScarsAreAllowed)
{
    struct Case {
        const char* name;
        bool allowed;
        size_t scars;
    };
    const Case cases[] = {{"allowed", true, 1}, {"no new scars", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScarOption::SetEnable(c.allowed);
        BattleScarManager::shutdown();
        BattleScarManager::startup();
        BattleScarHooks::clear();
        SimKit::KitHull* hull = Hull(vector3(100.0f, 0.0f, 0.0f));
        EXPECT_EQ(SimHooks::visuals().canScar(hull), c.allowed);
        SimHooks::visuals().scarHit(hull, "burn", vector3(100.2f, 0.1f, 0.0f), vector3(0, 0, -1), vector3(0, 0, 1),
                                    5.0f, 2.0f, 7);
        EXPECT_EQ(BattleScarManager::instance()->objectCount(), c.scars);
        const BattleScarHooks::ObjectScars* scars = BattleScarHooks::find(hull->getID());
        EXPECT_EQ(scars != nullptr, c.allowed);
        if (scars == nullptr)
            continue;
        ASSERT_EQ(scars->lists.size(), 1u) << "one list per reference mesh";
        ASSERT_EQ(scars->lists[0].size(), 1u);
        EXPECT_EQ(scars->stats.getScarCount(), 1);
        // Drawn at the object's transform each frame until it goes.
        BattleScarManager::Object* object = BattleScarManager::objectGet(scars->lists[0][0]);
        object->renderRequested = false;
        BattleScarHooks::requestAll();
        EXPECT_TRUE(object->renderRequested);
        EXPECT_FLOAT_EQ(object->jointTransform.m[12], 100.0f);
        BattleScarHooks::removeObject(hull->getID());
        EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
        EXPECT_EQ(BattleScarHooks::find(hull->getID()), nullptr);
    }
    BattleScarOption::SetEnable(true);
}

TEST_F(LegacyBattleScarHooks, AnObjectWithoutReferenceMeshesIsNotScarred)
{
    SimKit::kitStatic(EntType::Salvage, "plain_hull", 1000.0f, 20.0f)->battleScarMaxTriBase = 200;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "plain_hull", nullptr), vector3::zero);
    EXPECT_FALSE(SimHooks::visuals().canScar(hull));
    SimHooks::visuals().scarHit(hull, "burn", vector3::zero, vector3(0, 0, -1), vector3(0, 0, 1), 5.0f, 2.0f, 7);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
    EXPECT_EQ(BattleScarHooks::objectCount(), 0u);
}

TEST_F(LegacyBattleScarHooks, UninstallingPutsTheNeutralAnswersBack)
{
    BattleScarHooks::uninstall();
    SimKit::KitHull* hull = Hull(vector3::zero);
    EXPECT_FALSE(SimHooks::visuals().canScar(hull));
    SimHooks::visuals().scarHit(hull, "burn", vector3(0.1f, 0.1f, 0.0f), vector3(0, 0, -1), vector3(0, 0, 1), 5.0f,
                                2.0f, 7);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
    BattleScarHooks::install();
}

// A weapon hit reaches the scars through the hooks while new scars are allowed and not with the
// "noBattleScar" option; the game's state after the hit is the same either way, the scars drawing
// only on the view's side.
TEST_F(LegacyBattleScarHooks, AWeaponHitScarsOnlyWithoutTheNoScarOptionAndTheGameIsTheSameEitherWay)
{
    // This edition's fire records name no scar kind: they leave the default one.
    const std::string lua = "type = \"POINT\"\nversion = 2\nradius = 1\nscarProbability = 1\n"
                            "textures = {{\"burnA.tga\", 0.5}}\n";
    Write("Art/BattleScar/default.lua", std::vector<uint8_t>(lua.begin(), lua.end()));
    WeaponStatic* gun = WeaponStatic::Register("scar_gun");
    gun->hitResults = {{WeaponStatic::DamageHealth, WeaponStatic::Target, 40.0f, 40.0f, ""}};
    SimKit::kitStatic(EntType::WeaponFire, "scar_shot", 1.0f, 1.0f);
    // Turned half about x: the fire heads down -z onto the plate, its third axis.
    const matrix3 heading(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f);
    struct Run {
        size_t scars;
        float health;
        vector3 position, velocity;
    };
    std::vector<Run> runs;
    for (bool noScars : {false, true}) {
        SCOPED_TRACE(noScars ? "noBattleScar" : "scars on");
        if (noScars)
            CmdLine::Add("noBattleScar", "");
        BattleScarManager::shutdown();
        ASSERT_TRUE(BattleScarManager::startup());
        BattleScarHooks::clear();
        SimKit::KitHull* hull = Hull(vector3(100.0f, 0.0f, 0.0f));
        ScarShot shot;
        shot.initialize(gun);
        shot.setAccurate(true);
        shot.setCoordSys(heading);
        ++universe->m_frameCount;  // the turn shows from the next frame on
        EXPECT_TRUE(shot.hitsEnt(hull, vector3(100.2f, 0.1f, 0.0f), vector3(0, 0, 1)));
        runs.push_back({BattleScarManager::instance()->objectCount(), hull->getCurrentHealth(), hull->getPosition(),
                        hull->getVelocity()});
        BattleScarHooks::removeObject(hull->getID());
        if (noScars)
            CmdLine::Remove("noBattleScar");
    }
    WeaponStatic::Clear();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].scars, 1u) << "the hit scars the plate";
    EXPECT_EQ(runs[1].scars, 0u) << "no new scars with the option";
    EXPECT_FLOAT_EQ(runs[0].health, 460.0f);
    EXPECT_FLOAT_EQ(runs[1].health, runs[0].health);
    EXPECT_EQ(runs[1].position, runs[0].position);
    EXPECT_EQ(runs[1].velocity, runs[0].velocity);
}

}  // namespace
