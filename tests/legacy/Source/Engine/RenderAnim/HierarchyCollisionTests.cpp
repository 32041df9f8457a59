// The legacy joint hierarchy's collision queries for the simulation's fire and missiles: a tree of
// a root box (the model's bounding volume), a raised joint with a box of its own and a joint with a
// collision mesh, placed in the world turned and moved; segments entering and leaving them with
// the fractions and the outward normals the callers get, the shapes a tree has, and an animated
// joint met where the simulation has it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

namespace legacy_hierarchy_collision {
namespace {

// Root: a box 20 wide (x), 4 high (y), 10 long (z) about the origin. Tower: raised 10 on y, its
// own box 2 x 6 x 2 about it. Plate: 20 ahead on z, a square 8 x 8 across z in its frame.
class LegacyHierarchyCollision : public ::testing::Test {
protected:
    LegacyHierarchyCollision()
    {
        HierarchyTransform rest{};
        HierarchyJoint* root = m_tree.createChild("Root", nullptr, rest);
        root->box = Collision::OBB(vector3(-10.0f, -2.0f, -5.0f), vector3(10.0f, 2.0f, 5.0f));
        rest.position = vector3(0.0f, 10.0f, 0.0f);
        m_tree.createChild("Tower", "Root", rest)->box =
            Collision::OBB(vector3(-1.0f, -3.0f, -1.0f), vector3(1.0f, 3.0f, 1.0f));
        rest.position = vector3(0.0f, 0.0f, 20.0f);
        HierarchyJoint* plate = m_tree.createChild("Plate", "Root", rest);
        std::vector<vector3> corners = {vector3(-4.0f, -4.0f, 0.0f), vector3(4.0f, -4.0f, 0.0f),
                                        vector3(4.0f, 4.0f, 0.0f), vector3(-4.0f, 4.0f, 0.0f)};
        plate->SetCollisionMesh(new Collision::Mesh(corners, {0, 1, 2, 0, 2, 3}, root->box));
        // A joint with neither shape answers nothing.
        rest.position = vector3(0.0f, -50.0f, 0.0f);
        m_tree.createChild("Antenna", "Root", rest);
        m_tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
    }

    HierarchyStatic m_tree;
};

// The object's frame in the world: turned a quarter about y (its forward +z lies along world +x,
// its +x along world -z) and moved to (100, 0, 0).
const matrix3 kTurned(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
const vector3 kAt(100.0f, 0.0f, 0.0f);

void ExpectNear(const vector3& got, const vector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(LegacyHierarchyCollision, SegmentsEnterAndLeaveTheJointsMeshesAndBoxesInTheWorld)
{
    HierarchyDynamic hierarchy(&m_tree);
    ASSERT_TRUE(hierarchy.hasCollisionShapes());
    struct Case {
        const char* name;
        vector3 from, to;  // world
        bool meets;
        float entryT, exitT;
        vector3 entry, entryNormal, exit, exitNormal;
    };
    // World x is the object's z (forward), world -z its x, world y its y.
    const Case cases[] = {
        {"along the object's length through the root box and on through the plate", vector3(80.0f, 0.0f, 0.0f),
         vector3(140.0f, 0.0f, 0.0f), true, 15.0f / 60.0f, 40.0f / 60.0f, vector3(95.0f, 0.0f, 0.0f),
         vector3(-1.0f, 0.0f, 0.0f), vector3(120.0f, 0.0f, 0.0f), vector3(1.0f, 0.0f, 0.0f)},
        {"across the object's width through the root box", vector3(100.0f, 0.0f, 30.0f),
         vector3(100.0f, 0.0f, -30.0f), true, 20.0f / 60.0f, 40.0f / 60.0f, vector3(100.0f, 0.0f, 10.0f),
         vector3(0.0f, 0.0f, 1.0f), vector3(100.0f, 0.0f, -10.0f), vector3(0.0f, 0.0f, -1.0f)},
        {"down through the tower, then the root box", vector3(100.0f, 20.0f, 0.5f), vector3(100.0f, -20.0f, 0.5f),
         true, 7.0f / 40.0f, 22.0f / 40.0f, vector3(100.0f, 13.0f, 0.5f), vector3(0.0f, 1.0f, 0.0f),
         vector3(100.0f, -2.0f, 0.5f), vector3(0.0f, -1.0f, 0.0f)},
        {"above the root box beside the tower", vector3(80.0f, 5.0f, 5.0f), vector3(140.0f, 5.0f, 5.0f), false,
         0.0f, 0.0f, {}, {}, {}, {}},
        {"wholly inside the root box", vector3(99.0f, 0.0f, 1.0f), vector3(101.0f, 0.0f, -1.0f), false, 0.0f, 0.0f,
         {}, {}, {}, {}},
        {"where the shapeless joint stands", vector3(100.0f, -50.0f, 10.0f), vector3(100.0f, -50.0f, -10.0f),
         false, 0.0f, 0.0f, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collision::PointPair pair{};
        const Collision::Segment segment(c.from, c.to - c.from);
        ASSERT_EQ(hierarchy.DetectCollisions(kTurned, kAt, segment, pair), c.meets);
        if (!c.meets)
            continue;
        EXPECT_NEAR(pair.Entry.T, c.entryT, 1e-5f);
        EXPECT_NEAR(pair.Exit.T, c.exitT, 1e-5f);
        ExpectNear(pair.Entry.Position, c.entry, "entry");
        ExpectNear(pair.Exit.Position, c.exit, "exit");
        EXPECT_NEAR(pair.Entry.DistanceSqr, (c.entry - c.from).lengthSquared(), 1e-2f);
        ExpectNear(pair.Entry.Normal, c.entryNormal, "entry normal");
        // The plate's triangles face whichever way they were wound: its normal lies along the line.
        if (c.exit.x == 120.0f) {
            EXPECT_NEAR(std::fabs(pair.Exit.Normal.x), 1.0f, 1e-5f);
        } else {
            ExpectNear(pair.Exit.Normal, c.exitNormal, "exit normal");
        }
    }
}

TEST_F(LegacyHierarchyCollision, OnlyATreeWithAMeshOrABoxHasShapesAndPickingStillMeetsMeshesOnly)
{
    HierarchyStatic bare;
    bare.createChild("Root", nullptr, HierarchyTransform{});
    EXPECT_FALSE(HierarchyDynamic(&bare).hasCollisionShapes());
    EXPECT_FALSE(HierarchyDynamic(nullptr).hasCollisionShapes());
    Collision::PointPair pair{};
    EXPECT_FALSE(HierarchyDynamic(nullptr).DetectCollisions(matrix3::ident, vector3::zero,
                                                            Collision::Segment(vector3::zero, vector3(0, 0, 1)), pair));
    // Picking (the precise selection and the lens flares' occlusion) keeps to the collision meshes:
    // the root box across the line answers nothing there.
    HierarchyDynamic hierarchy(&m_tree);
    Collision::QV2_Point point{vector3::zero, vector3::zero, 1e30f, 1e30f};
    EXPECT_FALSE(hierarchy.DetectCollision(matrix3::ident, vector3::zero,
                                           Collision::Segment(vector3(0.0f, 0.0f, -20.0f), vector3(0.0f, 0.0f, 30.0f)),
                                           point));
    EXPECT_TRUE(hierarchy.DetectCollision(matrix3::ident, vector3::zero,
                                          Collision::Segment(vector3(0.0f, 0.0f, -20.0f), vector3(0.0f, 0.0f, 60.0f)),
                                          point));
    EXPECT_NEAR(point.Position.z, 20.0f, 1e-4f);
}

// An animator of one joint, which the simulation has `simulated` off its rest place while the
// drawn frame has it `drawn` off (drawing must not move what fire meets).
class Shift : public MeshAnimator {
public:
    class Joint : public MeshAnimJoint {
    public:
        Joint(Shift* owner, const vector3& simulated, const vector3& drawn)
            : MeshAnimJoint(owner), m_simulated(simulated), m_drawn(drawn)
        {
        }
        const matrix4* updateCoordSys(const HierarchyJoint* joint) override { return place(joint, m_drawn); }
        const matrix4* GetDeterministicMatrix(const HierarchyJoint* joint) override
        {
            return place(joint, m_simulated);
        }

    private:
        const matrix4* place(const HierarchyJoint* joint, const vector3& by)
        {
            MakeJointMatrix(m_matrix, joint->localRotation, joint->localPosition + by);
            return &m_matrix;
        }
        vector3 m_simulated, m_drawn;
        matrix4 m_matrix = matrix4::ident;
    };
    bool update(float) override { return true; }
};

TEST_F(LegacyHierarchyCollision, AnAnimatedJointIsMetWhereTheSimulationHasIt)
{
    // The tower slides 30 along the object's x for the simulation (and only 5 for the eye). The
    // joint outlives the hierarchy, which owns and deletes the animator.
    auto* shift = new Shift;
    const auto joint = std::make_unique<Shift::Joint>(shift, vector3(30.0f, 0.0f, 0.0f), vector3(5.0f, 0.0f, 0.0f));
    HierarchyDynamic hierarchy(&m_tree);
    ASSERT_TRUE(hierarchy.addAnimator(shift));
    ASSERT_TRUE(hierarchy.pushAnimJoint(joint.get(), m_tree.getJoint("Tower")));
    ASSERT_TRUE(hierarchy.isAnimating());
    struct Probe {
        const char* name;
        float x;
        bool meets;
        float entryY;
    };
    const Probe probes[] = {
        {"where the simulation has it", 30.0f, true, 13.0f},
        {"where it rests", 0.0f, true, 2.0f},  // the root box below it still answers
        {"where it is drawn", 5.0f, true, 2.0f},
        {"beside everything", 60.0f, false, 0.0f},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        Collision::PointPair pair{};
        const Collision::Segment down(vector3(p.x, 20.0f, 0.0f), vector3(0.0f, -40.0f, 0.0f));
        ASSERT_EQ(hierarchy.DetectCollisions(matrix3::ident, vector3::zero, down, pair), p.meets);
        if (p.meets) {
            EXPECT_NEAR(pair.Entry.Position.y, p.entryY, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace legacy_hierarchy_collision
