// The collision mesh: first contact, entry and exit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

using namespace Collision;

// A closed unit cube [0, 1]^3, twelve triangles wound counter-clockwise seen from outside.
Mesh Cube()
{
    // Vertices 0 to 3 go round the z = 0 face and 4 to 7 lie directly above them at z = 1, so
    // vertex k + 4 is vertex k raised by one.
    const std::vector<vector3> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                    {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // The winding fixes the sign of each normal the tests expect. Triangle 0 is (0, 2, 1), so e0 =
    // (1, 1, 0) and e1 = (1, 0, 0), and e0 x e1 = (0, 0, -1), out of the cube.
    const std::vector<uint16_t> i = {
        0, 2, 1, 0, 3, 2,  // z = 0, facing -z
        4, 5, 6, 4, 6, 7,  // z = 1, facing +z
        0, 1, 5, 0, 5, 4,  // y = 0, facing -y
        3, 7, 6, 3, 6, 2,  // y = 1, facing +y
        0, 4, 7, 0, 7, 3,  // x = 0, facing -x
        1, 2, 6, 1, 6, 5,  // x = 1, facing +x
    };
    return Mesh(v, i, OBB(vector3(0, 0, 0), vector3(1, 1, 1)));
}

QV2_Point FreshPoint()
{
    QV2_Point p{};
    // A contact counts only when its t is below the value already stored, so the search has to
    // start from the largest float.
    p.T = FLT_MAX;
    return p;
}

PointPair FreshPair()
{
    PointPair p{};
    p.Entry.T = FLT_MAX;
    // FLT_MIN is the smallest positive normal float, not the most negative one. An exit must lie
    // above it, so a contact at t = 0 never becomes the exit.
    p.Exit.T = FLT_MIN;
    return p;
}

// A Segment holds an origin and a direction, so t runs from 0 at a to 1 at b and is a fraction of
// the length, not a distance.
Segment SegmentBetween(const vector3& a, const vector3& b) { return Segment(a, b - a); }

TEST(Mesh, BuildsTrianglesInIndexOrder)
{
    const Mesh cube = Cube();
    ASSERT_EQ(cube.Triangles().size(), 12u);
    EXPECT_EQ(cube.Triangles()[0].V0, vector3(0, 0, 0));
    EXPECT_EQ(cube.Triangles()[0].E0, vector3(1, 1, 0));
    EXPECT_EQ(cube.Triangles()[0].E1, vector3(1, 0, 0));
    // Triangle 11 comes from indices 33 to 35, which are 1, 6, 5, so its V0 is vertex 1.
    EXPECT_EQ(cube.Triangles()[11].V0, vector3(1, 0, 0));
    EXPECT_EQ(cube.Vertices().size(), 8u);
    EXPECT_EQ(cube.Indices().size(), 36u);
    EXPECT_EQ(cube.BoundingBox().Extents, vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(cube.BadIndexCount(), 0u);
}

TEST(Mesh, OutOfRangeIndicesMakeNoTriangle)
{
    const std::vector<vector3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The eleven indices split into (0, 1, 2), (0, 1, 3) and (2, 1, 0), with 1, 2 left over. Index
    // 3 is past the last of three vertices, so that whole triple counts as bad: 3 + 2 = 5.
    const Mesh mesh(v, {0, 1, 2, 0, 1, 3, 2, 1, 0, 1, 2}, OBB());
    EXPECT_EQ(mesh.Triangles().size(), 2u);
    EXPECT_EQ(mesh.BadIndexCount(), 5u) << "one triple out of range, two indices left over";
    QV2_Point p = FreshPoint();
    EXPECT_TRUE(mesh.FindIntersection(SegmentBetween(vector3(0.2f, 0.2f, 1), vector3(0.2f, 0.2f, -1)), p));
}

TEST(Mesh, EmptyMeshNeverIntersects)
{
    const Mesh empty({}, {}, OBB());
    QV2_Point p = FreshPoint();
    EXPECT_FALSE(empty.FindIntersection(SegmentBetween(vector3(0, 0, -5), vector3(0, 0, 5)), p));
    EXPECT_EQ(p.T, FLT_MAX);
    PointPair pair = FreshPair();
    EXPECT_FALSE(empty.FindIntersection(SegmentBetween(vector3(0, 0, -5), vector3(0, 0, 5)), pair));
}

TEST(Mesh, FirstContact)
{
    const Mesh cube = Cube();
    QV2_Point p = FreshPoint();
    // The direction is (0, 0, 4), so z = 0 is reached at t = 1/4, one unit from the origin. With x
    // different from y the line misses the face diagonals and meets one triangle per face.
    ASSERT_TRUE(cube.FindIntersection(SegmentBetween(vector3(0.25f, 0.5f, -1), vector3(0.25f, 0.5f, 3)), p));
    EXPECT_EQ(p.Position, vector3(0.25f, 0.5f, 0));
    EXPECT_EQ(p.Normal, vector3(0, 0, -1)) << "e0 x e1 of the face met first";
    EXPECT_EQ(p.T, 0.25f);
    EXPECT_EQ(p.DistanceSqr, 1.0f);

    // A contact not below the preset t is ignored.
    QV2_Point limited = FreshPoint();
    limited.T = 0.25f;
    EXPECT_FALSE(cube.FindIntersection(SegmentBetween(vector3(0.25f, 0.5f, -1), vector3(0.25f, 0.5f, 3)), limited));
    EXPECT_EQ(limited.T, 0.25f);
    // A miss leaves the normal at zero; it is not normalised as it is after a hit.
    EXPECT_EQ(limited.Normal, vector3::zero);
}

TEST(Mesh, EntryAndExit)
{
    const Mesh cube = Cube();
    PointPair pair = FreshPair();
    // x falls by 4 over the segment: x = 1 at t = 0.5, two units along (squared 4), and x = 0 at t
    // = 0.75, three units along (squared 9).
    ASSERT_TRUE(cube.FindIntersection(SegmentBetween(vector3(3, 0.25f, 0.75f), vector3(-1, 0.25f, 0.75f)), pair));
    EXPECT_EQ(pair.Entry.Position, vector3(1, 0.25f, 0.75f));
    EXPECT_EQ(pair.Entry.Normal, vector3(1, 0, 0));
    EXPECT_EQ(pair.Entry.T, 0.5f);
    EXPECT_EQ(pair.Entry.DistanceSqr, 4.0f);
    EXPECT_EQ(pair.Exit.Position, vector3(0, 0.25f, 0.75f));
    EXPECT_EQ(pair.Exit.Normal, vector3(1, 0, 0)) << "the negated e0 x e1 of the x = 0 face";
    EXPECT_EQ(pair.Exit.T, 0.75f);
    EXPECT_EQ(pair.Exit.DistanceSqr, 9.0f);
}

TEST(Mesh, SharedEdgeKeepsTheFirstTriangle)
{
    // The diagonal of the z = 0 face is shared by triangles 0 and 1, whose edges differ.
    const Mesh cube = Cube();
    PointPair pair = FreshPair();
    // The segment is 1.5 long and ends inside the cube, so it meets only z = 0, at t = 1 / 1.5.
    // That one contact serves as both entry and exit, with opposite normals.
    ASSERT_TRUE(cube.FindIntersection(SegmentBetween(vector3(0.5f, 0.5f, -1), vector3(0.5f, 0.5f, 0.5f)), pair));
    EXPECT_EQ(pair.Entry.T, 2.0f / 3.0f);
    EXPECT_EQ(pair.Exit.T, 2.0f / 3.0f);
    EXPECT_EQ(pair.Entry.Normal, vector3(0, 0, -1));
    EXPECT_EQ(pair.Exit.Normal, vector3(0, 0, 1));

    // Which triangle won shows in the normal: two triangles sharing an edge, wound opposite.
    const std::vector<vector3> v = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-4, 0, 0}};
    // Both triangles contain the edge from (0, 0, 0) to (0, 2, 0). The first has e0 x e1 along +z,
    // the second along -z, and an equal t does not replace the stored contact.
    const Mesh twin(v, {0, 1, 2, 3, 2, 0}, OBB());
    QV2_Point first = FreshPoint();
    ASSERT_TRUE(twin.FindIntersection(SegmentBetween(vector3(0, 1, 1), vector3(0, 1, -1)), first));
    EXPECT_EQ(first.T, 0.5f);
    EXPECT_EQ(first.Normal, vector3(0, 0, 1));
    EXPECT_EQ(first.Position, vector3(0, 1, 0));
    PointPair both = FreshPair();
    ASSERT_TRUE(twin.FindIntersection(SegmentBetween(vector3(0, 1, 1), vector3(0, 1, -1)), both));
    EXPECT_EQ(both.Entry.Normal, vector3(0, 0, 1));
    EXPECT_EQ(both.Exit.Normal, vector3(0, 0, -1)) << "the exit keeps the first triangle too";
}

TEST(Mesh, TouchingInOnePointGivesOppositeNormals)
{
    const Mesh cube = Cube();
    PointPair pair = FreshPair();
    // Grazing the corner (1, 1, 1) from outside.
    ASSERT_TRUE(cube.FindIntersection(SegmentBetween(vector3(2, 2, 2), vector3(1, 1, 1)), pair));
    EXPECT_EQ(pair.Entry.Position, vector3(1, 1, 1));
    EXPECT_EQ(pair.Exit.Position, vector3(1, 1, 1));
    EXPECT_EQ(pair.Entry.T, 1.0f);
    EXPECT_EQ(pair.Exit.T, 1.0f);
    // Three faces meet at this corner, so the test requires only that the two normals are
    // opposite, not which face supplied them.
    EXPECT_EQ(pair.Entry.Normal, -pair.Exit.Normal);
}

TEST(Mesh, DegenerateTriangleIsNeverHit)
{
    // The vertices are collinear, so e0 x e1 is zero, although the segment passes straight through
    // the middle one.
    const std::vector<vector3> v = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Mesh flat(v, {0, 1, 2}, OBB());
    QV2_Point p = FreshPoint();
    EXPECT_FALSE(flat.FindIntersection(SegmentBetween(vector3(1, 0, 1), vector3(1, 0, -1)), p));
}

TEST(Mesh, ContactAtTheOriginSetsOnlyTheEntry)
{
    // A contact at t = 0 is not above the exit's preset smallest positive t: the exit keeps
    // its zero normal, which normalising turns into (0, 0, 1).
    const Mesh cube = Cube();
    PointPair pair = FreshPair();
    ASSERT_TRUE(cube.FindIntersection(SegmentBetween(vector3(0.5f, 0.5f, 1), vector3(0.5f, 0.5f, 2)), pair));
    EXPECT_EQ(pair.Entry.T, 0.0f);
    EXPECT_EQ(pair.Entry.Normal, vector3(0, 0, 1));
    EXPECT_EQ(pair.Exit.T, FLT_MIN);
    // A recorded exit on this face would have the negated normal, (0, 0, -1), so this value shows
    // that none was stored.
    EXPECT_EQ(pair.Exit.Normal, vector3(0, 0, 1));
}

}  // namespace
