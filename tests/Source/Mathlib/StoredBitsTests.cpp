// Results of the maths and collision functions against bit patterns stored here. The same file
// is built twice, against the optimised libraries and with every maths and collision source
// compiled without optimisation, so both builds are held to the same bits: peers in lock step
// may not differ in one of them.
//
// To regenerate after a deliberate change: QV_PRINT_STORED_BITS=1 ./maths_stored_bits_tests
// prints the table in source form.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Distance/Distance.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Mathlib/Frustum.h"
#include "Source/Mathlib/LinearInterp.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector4.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

using QvTest::Bits;

// The bits of every result of one family, in order; compared through their FNV-1a hash with
// the first few words kept in the clear so that a failure shows where it starts.
class Recorder {
public:
    // Keeping the bit pattern rather than the value makes 0.0f and -0.0f count as different, and
    // gives a NaN a word that can be compared.
    void Add(float f) { m_words.push_back(Bits(f)); }
    void Add(uint32_t u) { m_words.push_back(u); }
    void Add(bool b) { m_words.push_back(b ? 1u : 0u); }
    // A negative number wraps modulo 2^32, so -1 is recorded as 0xFFFFFFFF.
    void Add(int i) { m_words.push_back(static_cast<uint32_t>(i)); }
    void Add(const vector3& v) { Add(v.x); Add(v.y); Add(v.z); }
    void Add(const vector4& v) { Add(v.x); Add(v.y); Add(v.z); Add(v.w); }
    // The order is w, x, y, z, as the components lie in memory. Reordering the calls in these
    // overloads would change the stored hashes.
    void Add(const quat& q) { Add(q.w); Add(q.x); Add(q.y); Add(q.z); }
    void Add(const matrix3& m) { for (float e : m.m) Add(e); }
    void Add(const matrix4& m) { for (float e : m.m) Add(e); }
    void Add(const Plane3& p) { Add(p.normal); Add(p.d); }

    // Each word is fed in low byte first by shifting, so the hash does not depend on the byte
    // order of the machine: 0x3F800000 goes in as 00, 00, 80, 3F. The multiplication is meant to
    // wrap modulo 2^64.
    uint64_t Hash() const
    {
        uint64_t h = 14695981039346656037ull;
        for (uint32_t w : m_words) {
            for (int i = 0; i < 4; ++i) {
                h ^= (w >> (8 * i)) & 0xFFu;
                h *= 1099511628211ull;
            }
        }
        return h;
    }
    const std::vector<uint32_t>& Words() const { return m_words; }

private:
    std::vector<uint32_t> m_words;
};

// Each family scales its loops by this count, so changing it changes the hashes while the first
// four words stay as they are.
constexpr int kCount = 400;

// Each family seeds its own stream, so an extra draw in one does not shift the inputs of the
// others. Within a family, the number and order of the draws are part of the stored result.
void Vectors(Recorder& r)
{
    QvTest::Random random(1);
    for (int i = 0; i < kCount; ++i) {
        vector3 a = random.Vec(-10, 10), b = random.Vec(-10, 10);
        // The blend factor goes past both ends of 0 to 1, and the length can be negative, so
        // extrapolation and reversed directions are recorded too.
        const float t = random.Range(-0.5f, 1.5f), len = random.Range(-3, 3);
        r.Add(dot(a, b));
        r.Add(cross(a, b));
        r.Add(a.length());
        // The calls work in place, so n is set back to a before each one. Without that, the next
        // result would depend on the one before.
        vector3 n = a;
        r.Add(n.NormalizeToLength(len));
        n = a;
        r.Add(n.normalize());
        n = a;
        // The limit runs from about 2 to 8, while a can be up to about 17 long, so both shortened
        // and untouched vectors turn up.
        r.Add(n.ClampMagnitudeMax(len + 5));
        r.Add(vector3().VectorsBlend(a, b, t));
        vector2 v2(a.x, a.y);
        v2.NormalizeToLength(len);
        r.Add(v2.x);
        r.Add(v2.y);
        const vector4 c(a.x, a.y, a.z, t);
        r.Add(c.YValue());
        r.Add(vector4().VectorsBlend(c, vector4(b.x, b.y, b.z, len), t));
        vector3 p, q;
        // Only the perpendicular pair is given a unit vector. Normalising a any earlier would
        // change the inputs of the calls above.
        a.NormalizeToLength(1.0f);
        mathlibMakePerpendicularVectors(a, p, q);
        r.Add(p);
        r.Add(q);
        // The argument runs from about -2 to 2, which reaches the clamp on both sides of the
        // arccosine's domain.
        r.Add(safeACos(t * 2 - 1));
    }
}

void Matrices(Recorder& r)
{
    QvTest::Random random(2);
    for (int i = 0; i < kCount; ++i) {
        matrix3 m;
        m.MakeRotateXYZ(random.Range(-4, 4), random.Range(-4, 4), random.Range(-4, 4));
        r.Add(m);
        matrix3 s = m;
        // The factors can be negative or close to zero, so the determinant of s, their product,
        // sometimes falls to the size at which invert gives the identity.
        s.Scale(random.Vec(-2, 2));
        r.Add(s);
        r.Add(s * m);
        r.Add(random.Vec(-5, 5) * s);
        matrix3 inv = s;
        r.Add(inv.invert());
        matrix3 face;
        r.Add(face.MakeRotationToFace(random.Vec(-1, 1), random.Vec(-1, 1)));

        matrix4 affine = matrix4::ident;
        // Only the first three columns are written, so the last column keeps the 0, 0, 0, 1 of the
        // identity and invertMatrix can treat the matrix as affine.
        for (int row = 0; row < 3; ++row) affine.PutVector3InRow(row, s.GetRow(row));
        affine.PutVector3InRow(3, random.Vec(-100, 100));
        matrix4 out;
        invertMatrix(affine, out);
        r.Add(out);
        matrix4 general;
        for (float& e : general.m) e = random.Range(-2, 2);
        // invertGeneral does not pivot and depends on the upper-left 2x2 block. Raising its
        // diagonal to between 1 and 5 makes a nearly singular block less likely.
        general.m[0] += 3;
        general.m[5] += 3;
        invertGeneral(general, out);
        r.Add(out);
        r.Add(affine * general);
        r.Add(random.Vec(-5, 5) * affine);
        matrix4 scaled = general;
        r.Add(scaled.Scale(random.Range(-2, 2)));
        // This scales the matrix already scaled on the line above, so the second result depends on
        // the first.
        r.Add(scaled.Scale(random.Vec(-2, 2)));
    }
}

void Quaternions(Recorder& r)
{
    QvTest::Random random(3);
    for (int i = 0; i < kCount; ++i) {
        vector4 a4 = vector4(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
        vector4 b4 = vector4(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
        a4 *= 1.0f / a4.length();
        b4 *= 1.0f / b4.length();
        // The offset is at most about 0.062 long, which keeps the dot product with a4 near 1. The
        // sum is not normalised again, so b may be slightly off unit length. The extra draw
        // happens only on these passes.
        if (i % 4 == 0) b4 = a4 + vector4(0.05f, -0.03f, 0.02f, 0.01f) * random.Range(-1, 1);  // linear range
        // The quat constructor takes w first, so the x of the vector4 becomes w and its w becomes
        // z.
        const quat a(a4.x, a4.y, a4.z, a4.w), b(b4.x, b4.y, b4.z, b4.w);
        const float t = random.Range(-0.25f, 1.25f);
        r.Add(quat(a, b, t));
        matrix3 m;
        a.ToMatrix3(m);
        r.Add(m);
    }
}

void PlanesAndFrustums(Recorder& r)
{
    QvTest::Random random(4);
    for (int i = 0; i < kCount / 4; ++i) {
        Frustum f;
        f.setFromFOVs(random.Range(0.1f, 5), random.Range(0.1f, 2), random.Range(0.1f, 2), random.Range(0.1f, 2),
                      random.Range(0.1f, 2));
        for (const Plane3& p : f.planes) r.Add(p);
        matrix4 proj;
        for (float& e : proj.m) e = random.Range(-2, 2);
        Frustum g;
        g.setFromMatrix(proj);
        for (const Plane3& p : g.planes) r.Add(p);
        matrix3 axes;
        axes.MakeRotateXYZ(random.Range(-4, 4), random.Range(-4, 4), random.Range(-4, 4));
        // From here on f is the moved frustum. The points tested below are placed around its new
        // eye, so the transform has to come first.
        f.transform(axes.GetRow(2), axes.GetRow(1), axes.GetRow(0), random.Vec(-50, 50));
        for (const Plane3& p : f.planes) r.Add(p);
        for (int k = 0; k < 8; ++k) {
            const vector3 p = f.eye + random.Vec(-20, 20);
            r.Add(f.insideFrustum(p));
            r.Add(f.isSphereInside(p, random.Range(0, 5)));
            // The second corner adds offsets from 0 to 10, so the minimum corner does not exceed
            // the maximum on any axis.
            r.Add(f.AABBIntersection(p, p + random.Vec(0, 10)));
        }
        matrix4 m = matrix4::ident;
        for (int row = 0; row < 3; ++row) m.PutVector3InRow(row, axes.GetRow(row));
        m.PutVector3InRow(3, random.Vec(-50, 50));
        r.Add(Plane3(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1), random.Range(-9, 9)) * m);
    }
    LinearInterp li;
    for (int i = 0; i < kCount; ++i) {
        // Seven updates cover at most 1.4 of a duration of up to 3, so new targets arrive both
        // during a move and after it has ended.
        if (i % 7 == 0) li.SetTarget(random.Range(-100, 100), random.Range(0, 3));
        li.Update(random.Range(0, 0.2f));
        r.Add(li.Value());
        r.Add(li.Rate());
    }
}

Collision::OBB RandomOBB(QvTest::Random& random)
{
    Collision::OBB box;
    box.Center = random.Vec(-3, 3);
    box.Axes.MakeRotateXYZ(random.Range(-3, 3), random.Range(-3, 3), random.Range(-3, 3));
    box.Extents = random.Vec(0.2f, 2);
    return box;
}

void Intersections(Recorder& r)
{
    using namespace Collision;
    QvTest::Random random(5);
    for (int i = 0; i < kCount; ++i) {
        const OBB box = RandomOBB(random), other = RandomOBB(random);
        const Segment seg(random.Vec(-6, 6), random.Vec(-8, 8));
        const Sphere sphere(random.Vec(-5, 5), random.Range(0.1f, 3));
        AABB aabb;
        box.ComputeAABB(aabb);
        vector3 corners[8];
        box.ComputeVertices(corners);
        for (const vector3& c : corners) r.Add(c);
        r.Add(Intersect(aabb, sphere));
        r.Add(Intersect(aabb, seg));
        r.Add(Intersect(box, seg));
        r.Add(Intersect(box, sphere));
        r.Add(Intersect(box, other));
        int quantity = 0;
        vector3 points[2];
        r.Add(FindIntersection(seg, box, quantity, points));
        r.Add(quantity);
        // Only the reported points are recorded. The array is shared with the sphere query below,
        // so other entries could be left over from an earlier call.
        for (int k = 0; k < quantity; ++k) r.Add(points[k]);
        r.Add(FindIntersection(seg, sphere, quantity, points));
        r.Add(quantity);
        for (int k = 0; k < quantity; ++k) r.Add(points[k]);
        // Starting at zero gives the recorded word a defined value even if a miss leaves it
        // unwritten.
        float distance = 0;
        r.Add(FindFirstIntersectionDistance(seg, box, distance));
        r.Add(distance);
        const Triangle tri(random.Vec(-3, 3), random.Vec(-3, 3), random.Vec(-3, 3));
        vector3 hit;
        float t = 0;
        r.Add(FindIntersection(seg, tri, hit, &t));
        r.Add(hit);
        r.Add(t);
        float s = 0;
        r.Add(DistanceSqr(sphere.Center, tri, &s, &t));
        r.Add(s);
        r.Add(t);
        // Every fifth pair is parallel, with the second direction half as long, to cover the case
        // where two lines have no single closest pair of points. Those passes draw one vector
        // fewer.
        const Segment seg2(random.Vec(-6, 6), i % 5 == 0 ? seg.Direction * 0.5f : random.Vec(-8, 8));
        r.Add(DistanceSqr(seg, seg2, &s, &t));
        r.Add(s);
        r.Add(t);
        r.Add(Intersect(tri, sphere));
        r.Add(Intersect(Capsule(seg, 0.5f), Capsule(seg2, random.Range(0, 2))));
    }
}

void BroadPhaseAndMesh(Recorder& r)
{
    using namespace Collision;
    QvTest::Random random(6);
    Internal::Span span;
    static int ids[100];
    // Declared after span, so the proxies are destroyed before it.
    std::vector<std::unique_ptr<Internal::Span::Proxy>> proxies;
    for (int i = 0; i < 100; ++i) {
        // Each proxy carries a pointer to its id. Pairs and hits come back as void pointers and
        // are recorded as ids, because addresses could differ from run to run.
        ids[i] = i;
        const vector3 c = random.Vec(0, 50);
        proxies.emplace_back(span.CreateProxy(AABB(c, c + random.Vec(0.5f, 4)), &ids[i]));
        proxies.back()->SetTypeBits(1u << random.Int(3));
        proxies.back()->SetCollideWith(random.Next() & 7u);
    }
    for (int round = 0; round < 40; ++round) {
        for (auto& p : proxies) {
            AABB box = p->box;
            const vector3 move = random.Vec(-1, 1);
            // Both corners move by the same vector, so a box drifts while keeping its size apart
            // from rounding.
            box.Min += move;
            box.Max += move;
            p->Update(box);
        }
        std::vector<std::pair<void*, void*>> pairs;
        span.DetectCollisions(pairs);
        r.Add(span.CountX());
        r.Add(span.CountZ());
        // Pairs are recorded in the order in which they are reported, so a change of order alone
        // also fails the test.
        for (const auto& pr : pairs) {
            r.Add(*static_cast<int*>(pr.first));
            r.Add(*static_cast<int*>(pr.second));
        }
        std::vector<void*> hits;
        span.Query(Segment(random.Vec(0, 50), random.Vec(-20, 20)), 3u, hits);
        span.Query(Sphere(random.Vec(0, 50), random.Range(1, 8)), 6u, hits);
        for (void* h : hits) r.Add(*static_cast<int*>(h));
    }

    std::vector<vector3> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < 30; ++i) vertices.push_back(random.Vec(-2, 2));
    // Sixty indices make twenty triangles. An index may repeat within a triangle, so degenerate
    // ones can occur, but each stays below the 30 vertices.
    for (int i = 0; i < 60; ++i) indices.push_back(static_cast<uint16_t>(random.Int(30)));
    const Mesh mesh(vertices, indices, OBB(vector3(-2, -2, -2), vector3(2, 2, 2)));
    for (int i = 0; i < kCount / 2; ++i) {
        const Segment seg(random.Vec(-4, 4), random.Vec(-8, 8));
        QV2_Point point{};
        // The search starts with the largest finite distance, so a hit at any ordinary distance is
        // nearer.
        point.T = FLT_MAX;
        r.Add(mesh.FindIntersection(seg, point));
        r.Add(point.Position);
        r.Add(point.Normal);
        r.Add(point.DistanceSqr);
        r.Add(point.T);
        PointPair pair{};
        pair.Entry.T = FLT_MAX;
        pair.Exit.T = FLT_MIN;
        r.Add(mesh.FindIntersection(seg, pair));
        r.Add(pair.Exit.Position);
        r.Add(pair.Exit.Normal);
        r.Add(pair.Exit.T);
    }
}

// One row of the table: a family, the hash of all its words and its first four words. The name
// must match the function's name, because the printed row uses it for both.
struct Stored {
    const char* name;
    std::function<void(Recorder&)> run;
    uint64_t hash;
    uint32_t first[4];
};

// Generated once; see the comment at the top.
const Stored kStored[] = {
    {"Vectors", Vectors, 0x4C1E1CDE93B39E86ull, {0x4290BB58, 0xC283F668, 0xC28B48ED, 0xC260FAE7}},
    {"Matrices", Matrices, 0x97D9662EBC86F1FAull, {0xBE23D9D9, 0x3DC63FAD, 0xBF7B7BC7, 0x3F78F591}},
    {"Quaternions", Quaternions, 0x839E42376A798C5Dull, {0x3F17796B, 0xBF3F5EE2, 0xBE1BF951, 0x3E8DC7EC}},
    {"PlanesAndFrustums", PlanesAndFrustums, 0xF5E540EABBCD8209ull, {0x00000000, 0x3F3491B7, 0xBF3577E7, 0x00000000}},
    {"Intersections", Intersections, 0x29CF2D5A158202E9ull, {0xC095F806, 0x3CDDED50, 0xBFB28FCC, 0xC0374B96}},
    {"BroadPhaseAndMesh", BroadPhaseAndMesh, 0xBB552BBFB7201AE2ull, {0x00000193, 0xFFFFFFFF, 0x0000005E, 0x0000003E}},
};

TEST(StoredBits, ResultsMatchTheStoredPatterns)
{
    // Only the presence of the variable counts, so setting it to 0 also turns printing on.
    const bool print = std::getenv("QV_PRINT_STORED_BITS") != nullptr;
    for (const Stored& s : kStored) {
        Recorder r;
        s.run(r);
        // The code below reads four words by index, so a shorter record has to end the test here.
        ASSERT_GE(r.Words().size(), 4u);
        if (print) {
            std::printf("    {\"%s\", %s, 0x%016llXull, {0x%08X, 0x%08X, 0x%08X, 0x%08X}},\n", s.name, s.name,
                        static_cast<unsigned long long>(r.Hash()), r.Words()[0], r.Words()[1], r.Words()[2],
                        r.Words()[3]);
            // Printing skips the comparisons, so such a run says nothing about whether the table
            // still matches.
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(r.Words()[i], s.first[i]) << s.name << " word " << i;
        }
        // If the four words agree and only this fails, the difference lies later in the record.
        // The word count helps to tell a changed value from a changed number of results.
        EXPECT_EQ(r.Hash(), s.hash) << s.name << ": " << r.Words().size() << " words";
    }
}

}  // namespace
