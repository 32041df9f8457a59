// The legacy picking targets without a device: a fixed camera at the origin looking down -z, the
// targets' circles, boxes and triangles against screen points and band boxes, and the kit world's
// objects picked through their own targets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/GL/rglTypes.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/StateBlock/MeshShaders.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

// The camera at the origin looking down -z (an identity view), 70 degrees, aspect 1.
class FixedCamera : public Camera {
public:
    explicit FixedCamera(float farClip = 900000.0f)
    {
        setFarClip(farClip);
        m_view = matrix4::ident;
        update();
    }
};

// The screen size of `units` world units across at `depth` in front of the fixed camera.
float ScreenUnits(const Camera& camera, float units, float depth)
{
    return 0.5f * camera.getProjectionMatrix()[0] * units / depth;
}

// A one-joint tree whose root carries a box of half extents `extents` and, when given, one mesh of
// those triangles (model-space x, y, z per vertex, three indices a triangle).
class Model {
public:
    Model(const vector3& extents, const std::vector<vector3>& vertices, const std::vector<uint16_t>& triangles)
    {
        HierarchyJoint* root = m_tree.createChild("Root", nullptr, HierarchyTransform{});
        root->box = Collision::OBB(-extents, extents);
        m_root = root;
        if (!vertices.empty()) {
            BasicMesh* level = BasicMesh::create();
            level->groups.resize(1);
            BasicMesh::TriGroup& group = level->groups[0];
            group.vertexCount = static_cast<uint32_t>(vertices.size());
            group.vertices.resize(vertices.size());
            for (size_t k = 0; k < vertices.size(); ++k) {
                group.vertices[k].values[kFatPosition + 0] = vertices[k].x;
                group.vertices[k].values[kFatPosition + 1] = vertices[k].y;
                group.vertices[k].values[kFatPosition + 2] = vertices[k].z;
            }
            group.primitiveGroups.resize(1);
            group.primitiveGroups[0].type = trianglePrim;
            group.primitiveGroups[0].indices = triangles;
            MultiMesh* multi = MultiMesh::create();
            multi->levels.push_back(level);
            m_mesh.addSubMesh(multi);
            root->attachRenderableIndex(0);
            m_tree.setParentMesh(&m_mesh);
        }
        m_hierarchy = std::make_unique<HierarchyDynamic>(&m_tree);
    }
    HierarchyDynamic* hierarchy() { return m_hierarchy.get(); }
    // A collision mesh on the root (owned by the joint).
    void collide(const std::vector<vector3>& vertices, const std::vector<uint16_t>& triangles)
    {
        m_root->SetCollisionMesh(new Collision::Mesh(vertices, triangles, m_root->box));
    }

private:
    HierarchyJoint* m_root = nullptr;
    ParentMesh m_mesh;
    HierarchyStatic m_tree;
    std::unique_ptr<HierarchyDynamic> m_hierarchy;
};

// A right triangle on the model's x-y plane with its right angle at (-10, -10), counter-clockwise
// as the camera sees it, or clockwise.
const std::vector<vector3> kTriangle = {vector3(-10.0f, -10.0f, 0.0f), vector3(10.0f, -10.0f, 0.0f),
                                        vector3(-10.0f, 10.0f, 0.0f)};
const std::vector<uint16_t> kCounterClockwise = {0, 1, 2};
const std::vector<uint16_t> kClockwise = {0, 2, 1};

const matrix3 kUpright = matrix3::ident;

}  // namespace

TEST(LegacySelTargCircle, APointHitsWithinTheScreenRadiusOrTheLeastCircleAndNeverARadiusOfNothing)
{
    FixedCamera camera;
    struct Case {
        const char* name;
        float radius;
        float offset;  // screen x from the centre
        bool hit;
    };
    const float big = ScreenUnits(camera, 25.0f, 1000.0f);
    ASSERT_GT(big, 0.01f) << "the big circle is above the least one";
    const Case cases[] = {
        {"at the centre", 25.0f, 0.0f, true},
        {"just inside", 25.0f, big * 0.99f, true},
        {"just outside", 25.0f, big * 1.01f, false},
        {"small: within the least circle", 1.0f, 0.0099f, true},
        {"small: past the least circle", 1.0f, 0.0101f, false},
        {"no radius, at the centre", 0.0f, 0.0f, false},
        {"negative radius, at the centre", -5.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelTarg target;
        target.compute(vector3(0.0f, 0.0f, -1000.0f), c.radius, kUpright, 0.0f, &camera);
        EXPECT_NEAR(target.m_x, 0.5f, 1e-6f);
        EXPECT_NEAR(target.m_y, 0.5f, 1e-6f);
        EXPECT_NEAR(target.m_depth, 1000.0f, 1e-3f);
        EXPECT_EQ(target.intersectPoint(0.5f + c.offset, 0.5f), c.hit);
        EXPECT_EQ(target.intersectPoint(0.5f, 0.5f - c.offset), c.hit) << "vertically alike at aspect 1";
    }
}

TEST(LegacySelTargCircle, OnScreenInFrontAndOverlappingTheScreenOnly)
{
    FixedCamera camera;
    struct Case {
        const char* name;
        vector3 at;
        bool onScreen;
    };
    const Case cases[] = {
        {"ahead", vector3(0.0f, 0.0f, -1000.0f), true},
        {"behind", vector3(0.0f, 0.0f, 1000.0f), false},
        {"far to the right", vector3(5000.0f, 0.0f, -1000.0f), false},
        {"far below", vector3(0.0f, -5000.0f, -1000.0f), false},
        // The centre is off the screen but its circle reaches in.
        {"just past the left edge", vector3(-720.0f, 0.0f, -1000.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelTarg target;
        target.compute(c.at, 25.0f, kUpright, 0.0f, &camera);
        EXPECT_EQ(target.isOnScreen(), c.onScreen);
    }
    // Without a camera there is no screen: never on it, never hit.
    SelTarg lost;
    lost.compute(vector3(0.0f, 0.0f, -1000.0f), 25.0f, kUpright, 0.0f, nullptr);
    EXPECT_FALSE(lost.isOnScreen());
    EXPECT_FALSE(lost.intersectPoint(0.5f, 0.5f));
}

TEST(LegacySelTargCircle, ABandBoxCoversTheShareOfTheCirclesSquareAndNothingWithoutArea)
{
    FixedCamera camera;
    SelTarg target;
    target.compute(vector3(0.0f, 0.0f, -1000.0f), 25.0f, kUpright, 0.0f, &camera);
    const float r = target.m_screenRadius;
    struct Case {
        const char* name;
        PrimRectangle rect;
        float covered;
    };
    const Case cases[] = {
        {"the whole screen", {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
        {"the left half", {0.0f, 0.0f, 0.5f, 1.0f}, 0.5f},
        {"a quarter", {0.5f, 0.5f, 1.0f, 1.0f}, 0.25f},
        {"elsewhere", {0.9f, 0.9f, 0.05f, 0.05f}, 0.0f},
        {"no width", {0.5f - r, 0.0f, 0.0f, 1.0f}, 0.0f},
        {"no height", {0.0f, 0.5f, 1.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(target.intersectRect(c.rect, false), c.covered, 1e-4f);
    }
    // Behind the camera the circle has no size to cover.
    SelTarg behind;
    behind.compute(vector3(0.0f, 0.0f, 1000.0f), 25.0f, kUpright, 0.0f, &camera);
    EXPECT_EQ(behind.intersectRect(PrimRectangle{0.0f, 0.0f, 1.0f, 1.0f}, false), 0.0f);
}

TEST(LegacySelTargBox, NearerThanItsLimitTheMouseRayMustMeetTheBox)
{
    FixedCamera camera;
    // A box 20 wide and 200 high inside a sphere of 100: beside the box but inside the circle.
    Model model(vector3(10.0f, 100.0f, 10.0f), {}, {});
    const float beside = ScreenUnits(camera, 40.0f, 1000.0f);
    struct Case {
        const char* name;
        vector3 at;
        float limit;
        float x;
        bool hit;
    };
    const Case cases[] = {
        {"at the centre", vector3(0.0f, 0.0f, -1000.0f), 8000.0f, 0.5f, true},
        {"beside the box, within the limit: a miss", vector3(0.0f, 0.0f, -1000.0f), 8000.0f, 0.5f + beside, false},
        {"beside the box, past the limit: the circle", vector3(0.0f, 0.0f, -1000.0f), 500.0f, 0.5f + beside, true},
        {"at the limit: the circle", vector3(0.0f, 0.0f, -1000.0f), 1000.0f, 0.5f + beside, true},
        {"outside the circle", vector3(0.0f, 0.0f, -1000.0f), 8000.0f, 0.7f, false},
        {"behind: the circle, which misses", vector3(0.0f, 0.0f, 1000.0f), 8000.0f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OBBSelTarg target(c.limit, model.hierarchy());
        target.compute(c.at, 100.0f, kUpright, 0.0f, &camera);
        EXPECT_EQ(target.intersectPoint(c.x, 0.5f), c.hit);
    }
    // Not computed yet: the circle decides (and there is none).
    OBBSelTarg fresh(8000.0f, model.hierarchy());
    EXPECT_FALSE(fresh.intersectPoint(0.5f, 0.5f));
    EXPECT_EQ(fresh.getRectangleStamp(), -1);
}

TEST(LegacySelTargBox, TheBandBoxCoversTheProjectedFrontFacesAndFallsBackToTheCirclePastTheLimit)
{
    FixedCamera camera;
    Model model(vector3(10.0f, 10.0f, 10.0f), {}, {});
    struct Case {
        const char* name;
        float limit;
        PrimRectangle rect;
        float covered;
    };
    const Case cases[] = {
        {"the whole screen", 8000.0f, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
        {"the left half", 8000.0f, {0.0f, 0.0f, 0.5f, 1.0f}, 0.5f},
        {"elsewhere", 8000.0f, {0.9f, 0.9f, 0.05f, 0.05f}, 0.0f},
        {"no area", 8000.0f, {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f},
        // Past the limit the circle's square answers: a box near its centre covers a part of it.
        {"past the limit, near the centre", 500.0f, {0.49f, 0.49f, 0.02f, 0.02f}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OBBSelTarg target(c.limit, model.hierarchy());
        target.compute(vector3(0.0f, 0.0f, -1000.0f), 100.0f, kUpright, 0.0f, &camera);
        SelTarg circle;
        circle.compute(vector3(0.0f, 0.0f, -1000.0f), 100.0f, kUpright, 0.0f, &camera);
        const float expected = c.covered >= 0.0f ? c.covered : circle.intersectRect(c.rect, false);
        EXPECT_NEAR(target.intersectRect(c.rect, false), expected, 1e-3f);
    }
}

TEST(LegacySelTargBox, TheRectangleTestGrowsTheBoxTwiceThePointTestOnce)
{
    FixedCamera camera;
    Model model(vector3(10.0f, 10.0f, 10.0f), {}, {});
    OBBSelTarg target(8000.0f, model.hierarchy());
    // s = 1: the point test's box has half extents 20, the rectangle test's 40.
    target.compute(vector3(0.0f, 0.0f, -1000.0f), 100.0f, kUpright, 1.0f, &camera);
    EXPECT_TRUE(target.intersectPoint(0.5f + ScreenUnits(camera, 19.0f, 1000.0f), 0.5f));
    EXPECT_FALSE(target.intersectPoint(0.5f + ScreenUnits(camera, 25.0f, 1000.0f), 0.5f));
    PrimRectangle rect{};
    target.getRectangle(&rect, false, 1.0e6f);
    EXPECT_EQ(target.getRectangleStamp(), target.m_frame) << "rebuilt for this frame";
    // The front face of the twice-grown box lies 40 in front of the centre: half width 40 there.
    EXPECT_NEAR(rect.x + rect.width, 0.5f + ScreenUnits(camera, 40.0f, 960.0f), 1e-4f);
    EXPECT_NEAR(rect.x, 0.5f - ScreenUnits(camera, 40.0f, 960.0f), 1e-4f);
    // Centred on the target: already symmetric here.
    PrimRectangle centred{};
    target.getRectangleCentred(&centred, false, 1.0e6f);
    EXPECT_NEAR(centred.x + 0.5f * centred.width, 0.5f, 1e-5f);
    // Past the depth asked for, the circle's square.
    target.getRectangle(&rect, false, 500.0f);
    EXPECT_NEAR(rect.width, 2.0f * target.m_screenRadius, 1e-6f);
}

TEST(LegacySelTargPrecise, NearerThanTheTriangleLimitOnlyFrontFacingTrianglesUnderThePointCount)
{
    FixedCamera camera;
    Model front(vector3(10.0f, 10.0f, 10.0f), kTriangle, kCounterClockwise);
    Model back(vector3(10.0f, 10.0f, 10.0f), kTriangle, kClockwise);
    Model bare(vector3(10.0f, 10.0f, 10.0f), {}, {});
    // The lower-left quarter lies on the triangle, the upper-right one only in its box.
    struct Case {
        const char* name;
        Model* model;
        float depth;
        float dx, dy;  // model units from the centre
        bool hit;
    };
    const Case cases[] = {
        {"on the triangle", &front, 1000.0f, -5.0f, -5.0f, true},
        {"in the box, off the triangle", &front, 1000.0f, 5.0f, 5.0f, false},
        {"off the triangle past the triangle limit: the box", &front, 2000.0f, 5.0f, 5.0f, true},
        {"a clockwise triangle never counts", &back, 1000.0f, -5.0f, -5.0f, false},
        {"a clockwise triangle past the triangle limit: the box", &back, 2000.0f, -5.0f, -5.0f, true},
        {"outside the box", &front, 1000.0f, 15.0f, 0.0f, false},
        // A hull whose joints hold no triangles (drawn from a model of its own) is its box.
        {"no triangles to test: the box", &bare, 1000.0f, 5.0f, 5.0f, true},
        {"no triangles, outside the box", &bare, 1000.0f, 15.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreciseSelTarg target(1500.0f, 12000.0f, c.model->hierarchy());
        target.compute(vector3(0.0f, 0.0f, -c.depth), 100.0f, kUpright, 0.0f, &camera);
        const float x = 0.5f + ScreenUnits(camera, c.dx, c.depth);
        const float y = 0.5f + ScreenUnits(camera, c.dy, c.depth);
        EXPECT_EQ(target.intersectPoint(x, y), c.hit);
    }
}

TEST(LegacySelTargPrecise, TheCollisionMeshAnswersBeforeTheTriangles)
{
    FixedCamera camera;
    // The drawn triangle covers the lower-left half; the collision mesh the whole square, turned
    // and moved with the object.
    Model model(vector3(10.0f, 10.0f, 10.0f), kTriangle, kCounterClockwise);
    model.collide({vector3(-10.0f, -10.0f, 0.0f), vector3(10.0f, -10.0f, 0.0f), vector3(10.0f, 10.0f, 0.0f),
                   vector3(-10.0f, 10.0f, 0.0f)},
                  {0, 1, 2, 0, 2, 3});
    Model drawnOnly(vector3(10.0f, 10.0f, 10.0f), kTriangle, kCounterClockwise);
    struct Case {
        const char* name;
        Model* model;
        vector3 at;
        float dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {"off the drawn triangle, on the collision mesh", &model, vector3(0.0f, 0.0f, -1000.0f), 5.0f, 5.0f, true},
        {"off the drawn triangle, no collision mesh", &drawnOnly, vector3(0.0f, 0.0f, -1000.0f), 5.0f, 5.0f, false},
        {"moved aside, off the drawn triangle, on the mesh", &model, vector3(30.0f, 0.0f, -1000.0f), 35.0f, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreciseSelTarg target(1500.0f, 12000.0f, c.model->hierarchy());
        target.compute(c.at, 100.0f, kUpright, 0.0f, &camera);
        const float depth = -c.at.z;
        EXPECT_EQ(target.intersectPoint(0.5f + ScreenUnits(camera, c.dx, depth), 0.5f + ScreenUnits(camera, c.dy, depth)),
                  c.hit);
    }
}

TEST(LegacySelTargPrecise, TheBandBoxUsesTrianglesNearerThanHalfTheLimitAndTheBoxBeyond)
{
    FixedCamera camera;
    Model front(vector3(10.0f, 10.0f, 10.0f), kTriangle, kCounterClockwise);
    Model back(vector3(10.0f, 10.0f, 10.0f), kTriangle, kClockwise);
    Model bare(vector3(10.0f, 10.0f, 10.0f), {}, {});
    const PrimRectangle leftHalf{0.0f, 0.0f, 0.5f, 1.0f};
    struct Case {
        const char* name;
        Model* model;
        float depth;
        PrimRectangle rect;
        float covered;
    };
    // Three quarters of the triangle's area lies left of its centre; half of the box's faces do.
    const Case cases[] = {
        {"triangles: the left half", &front, 600.0f, leftHalf, 0.75f},
        {"triangles: the whole screen", &front, 600.0f, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
        {"between half the limit and the limit: the box", &front, 1000.0f, leftHalf, 0.5f},
        {"only a clockwise triangle: nothing", &back, 600.0f, leftHalf, 0.0f},
        {"no area", &front, 600.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f},
        {"no triangles to test: the box", &bare, 600.0f, leftHalf, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreciseSelTarg target(1500.0f, 12000.0f, c.model->hierarchy());
        target.compute(vector3(0.0f, 0.0f, -c.depth), 100.0f, kUpright, 0.0f, &camera);
        EXPECT_NEAR(target.intersectRect(c.rect, false), c.covered, 2e-3f);
    }
}

TEST(LegacySelTargPrecise, ATriangleAtOrPastTheFarPlaneNeitherCountsNorGrowsTheRectangle)
{
    // The far plane 605 away: the object at 600 (within half the triangle limit), one triangle
    // tilted back past the plane and one in front of it, both counter-clockwise.
    FixedCamera camera(605.0f);
    const std::vector<vector3> vertices = {vector3(-10.0f, -10.0f, 0.0f), vector3(10.0f, -10.0f, 0.0f),
                                           vector3(-10.0f, 10.0f, 0.0f), vector3(30.0f, 30.0f, -20.0f),
                                           vector3(40.0f, 30.0f, -20.0f), vector3(30.0f, 40.0f, -20.0f)};
    Model model(vector3(50.0f, 50.0f, 50.0f), vertices, {0, 1, 2, 3, 4, 5});
    PreciseSelTarg target(1500.0f, 12000.0f, model.hierarchy());
    target.compute(vector3(0.0f, 0.0f, -600.0f), 100.0f, kUpright, 0.0f, &camera);
    const float far = ScreenUnits(camera, 33.0f, 620.0f);
    EXPECT_FALSE(target.intersectPoint(0.5f + far, 0.5f + far)) << "on the far triangle";
    const float near = ScreenUnits(camera, 5.0f, 600.0f);
    EXPECT_TRUE(target.intersectPoint(0.5f - near, 0.5f - near)) << "on the near triangle";
    // The cached rectangle holds the near triangle alone.
    PrimRectangle rect{};
    target.getRectangle(&rect, false, 1.0e6f);
    const float edge = ScreenUnits(camera, 10.0f, 600.0f);
    EXPECT_NEAR(rect.x, 0.5f - edge, 1e-4f);
    EXPECT_NEAR(rect.x + rect.width, 0.5f + edge, 1e-4f);
    EXPECT_NEAR(rect.y + rect.height, 0.5f + edge, 1e-4f);
    // Over the whole screen: the far triangle adds no area either.
    EXPECT_NEAR(target.intersectRect(PrimRectangle{0.0f, 0.0f, 1.0f, 1.0f}, false), 1.0f, 1e-5f);
}

TEST(LegacySelTargPieces, ClippingATriangleToARectangleKeepsTheAreaInside)
{
    struct Case {
        const char* name;
        vector3 a, b, c;
        PrimRectangle rect;
        int count;
        float area;
    };
    const Case cases[] = {
        {"inside", vector3(0.2f, 0.2f, 0.0f), vector3(0.8f, 0.2f, 0.0f), vector3(0.2f, 0.8f, 0.0f),
         {0.0f, 0.0f, 1.0f, 1.0f}, 3, 0.18f},
        {"holding the whole rectangle", vector3(-0.5f, -0.5f, 0.0f), vector3(3.0f, -0.5f, 0.0f),
         vector3(-0.5f, 3.0f, 0.0f), {0.0f, 0.0f, 1.0f, 1.0f}, 4, 1.0f},
        {"a corner cut off", vector3(0.5f, 0.25f, 0.0f), vector3(1.5f, 0.25f, 0.0f), vector3(0.5f, 0.75f, 0.0f),
         {0.0f, 0.0f, 1.0f, 1.0f}, 4, 0.1875f},
        {"wholly outside", vector3(2.0f, 2.0f, 0.0f), vector3(3.0f, 2.0f, 0.0f), vector3(2.0f, 3.0f, 0.0f),
         {0.0f, 0.0f, 1.0f, 1.0f}, 0, 0.0f},
        {"straddling the left edge", vector3(-0.5f, 0.25f, 0.0f), vector3(0.5f, 0.25f, 0.0f),
         vector3(-0.5f, 0.75f, 0.0f), {0.0f, 0.0f, 1.0f, 1.0f}, 3, 0.0625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vector3 in[3] = {c.a, c.b, c.c};
        vector3 out[16];
        const int n = verticesClipToRect(out, in, 3, c.rect);
        EXPECT_EQ(n, c.count);
        float area = 0.0f;
        for (int i = 1; i + 1 < n; ++i)
            area += 0.5f * std::fabs((out[i].x - out[0].x) * (out[i + 1].y - out[0].y) -
                                     (out[i + 1].x - out[0].x) * (out[i].y - out[0].y));
        EXPECT_NEAR(area, c.area, 1e-5f);
    }
    // The line of y = x meets x = 1 at (1, 1), z 0.
    const vector3 meet = linesIntersect(vector3(0.0f, 0.0f, 5.0f), vector3(2.0f, 2.0f, 5.0f), vector3(1.0f, -1.0f, 0.0f),
                                        vector3(1.0f, 3.0f, 0.0f));
    EXPECT_NEAR(meet.x, 1.0f, 1e-6f);
    EXPECT_NEAR(meet.y, 1.0f, 1e-6f);
    EXPECT_EQ(meet.z, 0.0f);
}

TEST(LegacySelTargPieces, AProjectedVertexIsCodedAgainstTheRectangleAndTheFarPlane)
{
    FixedCamera camera(2000.0f);
    const PrimRectangle rect{0.25f, 0.25f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        vector3 p;
        uint32_t clip;
    };
    const Case cases[] = {
        {"inside", vector3(0.0f, 0.0f, -1000.0f), 0u},
        {"left", vector3(-600.0f, 0.0f, -1000.0f), ProjectedVertex::Left},
        {"right and above", vector3(600.0f, 600.0f, -1000.0f), ProjectedVertex::Right | ProjectedVertex::Above},
        {"below", vector3(0.0f, -600.0f, -1000.0f), ProjectedVertex::Below},
        {"past the far plane", vector3(0.0f, 0.0f, -2500.0f), ProjectedVertex::Far},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectedVertex v = projectVertex(c.p, camera.getViewMatrix(), camera.getProjectionMatrix(), rect);
        EXPECT_EQ(v.clip, c.clip);
    }
}

// ---- The kit world's objects --------------------------------------------------------------------

class LegacyKitPicking : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kit tree's root carries a box of the hull's size while these tests run.
        HierarchyJoint* root = SimKit::kitJointTree().getRoot();
        ASSERT_NE(root, nullptr);
        m_box = root->box;
        root->box = Collision::OBB(vector3(-20.0f, -20.0f, -20.0f), vector3(20.0f, 20.0f, 20.0f));
        m_type = SimKit::kitMeshStatic(EntType::Ship, "Picked", 1000.0f, 60.0f);
        // No near-plane growth: the boxes keep their size at every distance.
        m_type->dscl = 0.0f;
        m_type->dsclFar = 0.0f;
    }
    void TearDown() override { SimKit::kitJointTree().getRoot()->box = m_box; }

    SimKit::World m_world{2};
    EntStatic* m_type = nullptr;
    Collision::OBB m_box;
};

TEST_F(LegacyKitPicking, AHullIsPickedThroughTheTargetItsTypeChoseAtTheCameraOfTheFrame)
{
    FixedCamera camera;
    struct Case {
        const char* name;
        float limit;  // the type's precise-selection limit (0: 1000 and 8000)
        float depth;
        float dx;     // world units right of the hull's centre
        bool hit;
    };
    const Case cases[] = {
        {"at its centre, within the box limit", 0.0f, 5000.0f, 0.0f, true},
        {"in its circle off its box, within the box limit", 0.0f, 5000.0f, 40.0f, false},
        {"in its circle, past the box limit", 0.0f, 9000.0f, 40.0f, true},
        {"in its circle off its box, a limit of 1000 reaching 8000", 1000.0f, 7000.0f, 40.0f, false},
        {"in its circle, past that box limit", 500.0f, 7000.0f, 40.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_type->preciseSelectionLimit = c.limit;
        auto* hull = SimKit::file(new SimKit::KitHull(EntType::Ship, "Picked", nullptr), vector3(0.0f, 0.0f, -c.depth));
        ASSERT_NE(dynamic_cast<PreciseSelTarg*>(hull->getSelTarg()), nullptr);
        hull->setDistanceToCamera(c.depth);
        hull->computeSelTarg(&camera);
        const SelTarg* target = hull->getSelTarg();
        EXPECT_NEAR(target->m_depth, c.depth, 1e-2f);
        EXPECT_EQ(target->intersectPoint(0.5f + ScreenUnits(camera, c.dx, c.depth), 0.5f), c.hit);
    }
}

// The model tool's ship loaded as the program loads it: the mesh shaders in, so that each group's
// vertices go to its vertex array, as they do before any frame is drawn.
std::unique_ptr<EntWithMeshStatic> LoadUploadedShip(const PMXLegacy::Model& model)
{
    QvTest::TempDir dir;
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(model);
    QvTest::WriteFile(dir / "Ship/Frame/Frame.pmx", std::string(bytes.begin(), bytes.end()));
    std::string windows = dir.Path();
    for (char& ch : windows)
        ch = ch == '/' ? '\\' : ch;
    EXPECT_TRUE(FilePath::AddAlias("data", "model data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    // Each file read afresh: the model cache would hand the second load the first's model.
    staticModelsClear();
    MeshShadersInstall();
    auto record = std::make_unique<EntWithMeshStatic>(EntType::Ship, "FRAME");
    record->CollisionFamily = -1;
    record->LoadModel("");
    MeshShadersReset();
    staticModelsClear();
    FilePath::RemoveAlias("data", "model data");
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
    return record;
}

// Its drawn hull is a square on the model's x-y plane centred at (-0.4, 0) with half side 0.5 (the
// pod's collision mesh and drawn square lie moved and turned with the pod's joint, off to the right);
// the root's box spans x -0.9 to 0.8, y -0.5 to 0.5, z -0.1 to 0.3. The demo ships' files add a
// collision mesh over that box; turned a quarter about y, the flat hull is seen edge on.
TEST(LegacyDemoShipPick, ThroughTheHullItsUploadedTrianglesOrItsHullMeshHitAndBesideThemNothing)
{
    const std::unique_ptr<EntWithMeshStatic> plain = LoadUploadedShip(PMXLegacy::MountingModel());
    const std::unique_ptr<EntWithMeshStatic> solid =
        LoadUploadedShip(PMXLegacy::WithHullCollision(PMXLegacy::MountingModel()));
    ASSERT_NE(plain->hierarchy, nullptr);
    ASSERT_NE(solid->hierarchy, nullptr);
    const auto* mesh = dynamic_cast<const ParentMesh*>(plain->hierarchy->getParentMesh());
    ASSERT_NE(mesh, nullptr);
    const BasicMesh* hull = mesh->getSubMesh(0, 0);
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(hull->getNumTriGroups(), 1u);
    EXPECT_TRUE(hull->getTriGroup(0).vertices.empty()) << "the vertex array took the vertices";
    ASSERT_NE(solid->hierarchy->getRoot()->getCollisionMesh(), nullptr);

    HierarchyDynamic plainHierarchy(plain->hierarchy);
    HierarchyDynamic solidHierarchy(solid->hierarchy);
    uint32_t triangles = 0;
    plainHierarchy.walk(
        [](const JointAnimStack* stack, void* user) {
            for (const JointAnimStack::Triangles& list : stack->meshes)
                *static_cast<uint32_t*>(user) += list.triangleCount;
        },
        &triangles);
    EXPECT_EQ(triangles, 4u) << "the hull's and the pod's two triangles each";

    // A quarter turn about y: the model's z axis points along the screen's x.
    matrix3 edgeOn = matrix3::ident;
    edgeOn.PutVector3InRow(0, vector3(0.0f, 0.0f, -1.0f));
    edgeOn.PutVector3InRow(2, vector3(1.0f, 0.0f, 0.0f));
    FixedCamera camera;
    const float depth = 100.0f;
    struct Case {
        const char* name;
        HierarchyDynamic* hierarchy;
        const matrix3* orientation;
        float x, y;  // screen offsets in world units at the ship's depth
        bool hit;
    };
    const Case cases[] = {
        {"facing: the hull's middle, off the pod's collision mesh", &plainHierarchy, &kUpright, -0.4f, 0.0f, true},
        {"facing: the hull's corner", &plainHierarchy, &kUpright, -0.85f, -0.45f, true},
        {"facing: in the box, beside hull and pod", &plainHierarchy, &kUpright, 0.5f, -0.4f, false},
        {"facing: outside the box", &plainHierarchy, &kUpright, 1.2f, 0.0f, false},
        {"edge on: beside the flat hull's edge", &plainHierarchy, &edgeOn, 0.05f, 0.0f, false},
        {"edge on, hull mesh: the same point", &solidHierarchy, &edgeOn, 0.05f, 0.0f, true},
        {"edge on, hull mesh: past the box", &solidHierarchy, &edgeOn, 0.35f, 0.0f, false},
        {"facing, hull mesh: beside the drawn hull, in the box", &solidHierarchy, &kUpright, 0.5f, -0.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreciseSelTarg target(1500.0f, 12000.0f, c.hierarchy);
        target.compute(vector3(0.0f, 0.0f, -depth), 2.0f, *c.orientation, 0.0f, &camera);
        EXPECT_EQ(target.intersectPoint(0.5f + ScreenUnits(camera, c.x, depth), 0.5f + ScreenUnits(camera, c.y, depth)),
                  c.hit);
    }
}
