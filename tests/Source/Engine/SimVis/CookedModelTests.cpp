// Models cooked by the project's model writer and read by the type loader: collision between two
// cooked hierarchies at each precision level, and the markers a cooked ship carries.
#include <gtest/gtest.h>

#include <cfloat>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/StaticObjLoader.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

class CookedModelTest : private SimKit::WithView, public StaticDataTest::Fixture {
protected:
    void TearDown() override
    {
        StaticDataTest::Fixture::TearDown();
        staticFindStop();
    }
    const EntStatic::Model* Ship(const std::string& name, const PMXWrite::Model& model)
    {
        m_data.WriteModel("Ship/" + name + "/" + name + ".pmx", model);
        EntStatic* record = staticGet(EntType::Ship, name, false);
        return record != nullptr ? record->model.get() : nullptr;
    }
};

}  // namespace

TEST_F(CookedModelTest, TwoCookedHullsMeetByLevelWithTheContactInWorldSpace)
{
    // A small cube (half 4) and a big one (half 10), each with its collision box and mesh.
    const EntStatic::Model* small = Ship("SMALLCUBE", PMXWrite::BoxModel(vector3(4, 4, 4), false, false));
    const EntStatic::Model* big = Ship("BIGCUBE", PMXWrite::BoxModel(vector3(10, 10, 10), false, false));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small->hierarchy->getRoot()->getCollisionMesh(), nullptr);
    HierarchyDynamic a, b;
    a.mirrorStatic(small->hierarchy);
    b.mirrorStatic(big->hierarchy);
    // The small cube at (100, 0, 0), the big one at (112, 0, 0): the big one's face x = 102 cuts
    // the small one, whose box edges at y, z = +-4 cross it.
    const vector3 at(100, 0, 0), other(112, 0, 0);
    for (int level = 0; level <= 3; ++level) {
        Collision::QV2_Point contact{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
        const bool hit = a.DetectCollision(matrix3::ident, at, &b, matrix3::ident, other, contact, level);
        EXPECT_EQ(hit, level > 0) << level;
        if (level >= 2) {
            EXPECT_NEAR(contact.Position.x, 102.0f, 1e-3f) << "on the big cube's face, in world space, " << level;
        }
        if (level == 2) {
            // The first edge, (-4, -4, -4) to (4, -4, -4) about the small cube's centre.
            EXPECT_NEAR(contact.Position.y, -4.0f, 1e-3f);
            EXPECT_NEAR(contact.Position.z, -4.0f, 1e-3f);
        }
    }
    // Apart: the boxes do not overlap, so no level finds anything.
    for (int level = 0; level <= 3; ++level) {
        Collision::QV2_Point contact{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
        EXPECT_FALSE(a.DetectCollision(matrix3::ident, at, &b, matrix3::ident, vector3(120, 0, 0), contact, level));
    }
    // The big cube's box reaches round the small one with no edge of the small one's box inside it
    // at level 2 when the small one sits wholly within: level 1 still says they touch.
    Collision::QV2_Point contact{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
    EXPECT_TRUE(a.DetectCollision(matrix3::ident, at, &b, matrix3::ident, at, contact, 1));
}

TEST_F(CookedModelTest, ACookedShipCarriesItsMarkersBeforeItsJoints)
{
    const EntStatic::Model* ship = Ship("RADARSHIP", PMXWrite::ShipModel(60.0f, "ship", "8888", false, false, true));
    ASSERT_NE(ship, nullptr);
    const RenderModel* model = ship->renderModel;
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->getMarkerCount(), 4);
    EXPECT_EQ(model->findMarker("enginegloWL"), 0);
    EXPECT_EQ(model->findMarker("DishTip"), 2);
    const int32_t radar = model->findMarker("Radar");
    ASSERT_GE(radar, 4) << "a joint, after the markers";
    EXPECT_EQ(model->getMarkerParentID(2), radar) << "the dish's tip hangs on the radar joint";
    EXPECT_EQ(model->getMarkerParentID(3), -1) << "the bridge hangs on nothing";
}

namespace {

// The demo ships' model options: "--scar" hangs the hull's box on the root as a battle-scar mesh,
// "--gun" the joint a weapon named for "Gun" fires from, on the turret ahead of its mount. Without
// them a ship has neither.
TEST_F(CookedModelTest, AShipWithScarAndGunOptionsCarriesAScarMeshAndAGunJoint)
{
    const EntStatic::Model* armed = Ship("ARMEDSHIP", PMXWrite::ShipModel(60.0f, "ship", "8888", false, false, false, true, true));
    const EntStatic::Model* plain = Ship("PLAINSHIP", PMXWrite::ShipModel(60.0f, "ship", "8888", false, false, false));
    ASSERT_NE(armed, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(armed->hierarchy, nullptr);
    ASSERT_NE(plain->hierarchy, nullptr);
    const HierarchyJoint* gun = armed->hierarchy->getJoint("Gun_Position");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->parent, armed->hierarchy->getJoint("Turret"));
    vector3 muzzle, turret;
    ASSERT_TRUE(armed->hierarchy->getJointPosition("Gun_Position", muzzle));
    ASSERT_TRUE(armed->hierarchy->getJointPosition("Turret", turret));
    EXPECT_GT(muzzle.z, turret.z) << "ahead of the turret";
    EXPECT_EQ(armed->hierarchy->getJoint("Root")->getDecalRefMeshes().size(), 1u);
    EXPECT_EQ(plain->hierarchy->getJoint("Gun_Position"), nullptr);
    EXPECT_TRUE(plain->hierarchy->getJoint("Root")->getDecalRefMeshes().empty());
}

}  // namespace
