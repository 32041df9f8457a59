// The broad phase: list order, pair order and pair set, queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

using Collision::AABB;
using Collision::Internal::Span;
using Pairs = std::vector<std::pair<void*, void*>>;

// User data: the address of one of these ids.
struct Objects {
    int ids[64];
    Objects()
    {
        for (int i = 0; i < 64; ++i) ids[i] = i;
    }
    void* operator[](int i) { return &ids[i]; }
    static int Id(void* p) { return *static_cast<int*>(p); }
};

AABB BoxX(float minX, float maxX) { return AABB(vector3(minX, 0, 0), vector3(maxX, 1, 1)); }

std::vector<int> ListX(const Span& span)
{
    std::vector<int> ids;
    for (Span::Proxy* p = span.HeadX(); p; p = p->NextX()) ids.push_back(Objects::Id(p->userData));
    return ids;
}

std::vector<int> ListZ(const Span& span)
{
    std::vector<int> ids;
    for (Span::Proxy* p = span.HeadZ(); p; p = p->NextZ()) ids.push_back(Objects::Id(p->userData));
    return ids;
}

std::vector<std::pair<int, int>> Ids(const Pairs& pairs)
{
    std::vector<std::pair<int, int>> ids;
    for (const auto& p : pairs) ids.emplace_back(Objects::Id(p.first), Objects::Id(p.second));
    return ids;
}

std::vector<int> Ids(const std::vector<void*>& out)
{
    std::vector<int> ids;
    for (void* p : out) ids.push_back(Objects::Id(p));
    return ids;
}

using IdPairs = std::vector<std::pair<int, int>>;

TEST(Span, ProxyStartsWithAllBitsAndNoGroup)
{
    Span span;
    Objects o;
    std::unique_ptr<Span::Proxy> p(span.CreateProxy(BoxX(0, 1), o[0]));
    EXPECT_EQ(p->TypeBits(), 0xFFFFFFFFu);
    EXPECT_EQ(p->CollideWith(), 0xFFFFFFFFu);
    EXPECT_EQ(p->Group(), 0);
    EXPECT_EQ(p->userData, o[0]);
    EXPECT_EQ(p->box.Max, vector3(1, 1, 1));
    EXPECT_EQ(span.CountX(), 0);
    EXPECT_EQ(span.CountZ(), 0);
}

TEST(Span, EqualMinimumsPutTheNewerFirst)
{
    Span span;
    Objects o;
    std::unique_ptr<Span::Proxy> a(span.CreateProxy(BoxX(0, 1), o[0]));
    std::unique_ptr<Span::Proxy> b(span.CreateProxy(BoxX(0, 2), o[1]));
    std::unique_ptr<Span::Proxy> c(span.CreateProxy(BoxX(-1, 0.5f), o[2]));
    std::unique_ptr<Span::Proxy> d(span.CreateProxy(BoxX(5, 6), o[3]));
    EXPECT_EQ(ListX(span), (std::vector<int>{2, 1, 0, 3}));
    // The z minimums are all 0: newest first throughout.
    EXPECT_EQ(ListZ(span), (std::vector<int>{3, 2, 1, 0}));

    // An x sweep reports (later in the list, earlier in the list): (0, 1) for the equal pair.
    Pairs pairs;
    span.DetectCollisions(pairs);
    EXPECT_EQ(Ids(pairs), (IdPairs{{1, 2}, {0, 2}, {0, 1}}));
    EXPECT_EQ(span.CountX(), 3);
    EXPECT_EQ(span.CountZ(), -1);
}

TEST(Span, TouchingBoxesAreTestedAndReported)
{
    Span span;
    Objects o;
    std::unique_ptr<Span::Proxy> a(span.CreateProxy(BoxX(0, 1), o[0]));
    std::unique_ptr<Span::Proxy> b(span.CreateProxy(BoxX(1, 2), o[1]));
    std::unique_ptr<Span::Proxy> c(span.CreateProxy(BoxX(2.0001f, 3), o[2]));
    std::unique_ptr<Span::Proxy> d(span.CreateProxy(AABB(vector3(0, 1, 0), vector3(1, 2, 1)), o[3]));  // touches a on y
    Pairs pairs;
    span.DetectCollisions(pairs);
    EXPECT_EQ(Ids(pairs), (IdPairs{{0, 3}, {1, 3}, {1, 0}}));
    // Checks: 3 against 0 and 1; 0 against 1; 1 against nothing (2 starts beyond 2).
    EXPECT_EQ(span.CountX(), 3);
}

TEST(Span, GroupsAndMasks)
{
    const struct {
        uint32_t typeA, collideA, typeB, collideB;
        int32_t groupA, groupB;
        bool pair;
    } cases[] = {
        {1, 1, 1, 1, 0, 0, true},
        {1, 1, 1, 1, 5, 5, false},   // same non-zero group
        {1, 1, 1, 1, 5, 6, true},
        {1, 1, 1, 1, 0, 5, true},
        {1, 2, 2, 4, 0, 0, true},    // a collides with b's kind, b not with a's: still a pair
        {4, 2, 1, 4, 0, 0, true},    // b collides with a's kind only
        {1, 4, 2, 8, 0, 0, false},
        {0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0, false},
    };
    for (const auto& c : cases) {
        Span span;
        Objects o;
        std::unique_ptr<Span::Proxy> a(span.CreateProxy(BoxX(0, 1), o[0]));
        std::unique_ptr<Span::Proxy> b(span.CreateProxy(BoxX(0.5f, 2), o[1]));
        a->SetTypeBits(c.typeA);
        a->SetCollideWith(c.collideA);
        a->SetGroup(c.groupA);
        b->SetTypeBits(c.typeB);
        b->SetCollideWith(c.collideB);
        b->SetGroup(c.groupB);
        Pairs pairs;
        span.DetectCollisions(pairs);
        EXPECT_EQ(pairs.size(), c.pair ? 1u : 0u) << c.typeA << "/" << c.collideA << " " << c.typeB << "/" << c.collideB;
        EXPECT_EQ(Collision::Intersect(a.get(), b.get()), c.pair);
        EXPECT_EQ(Collision::Intersect(b.get(), a.get()), c.pair);
    }
}

TEST(Span, ResortRules)
{
    Span span;
    Objects o;
    std::vector<std::unique_ptr<Span::Proxy>> p;
    for (int i = 0; i < 5; ++i) p.emplace_back(span.CreateProxy(BoxX(float(i), float(i) + 0.5f), o[i]));
    ASSERT_EQ(ListX(span), (std::vector<int>{0, 1, 2, 3, 4}));

    const struct {
        int proxy;
        float minX;
        std::vector<int> order;
    } steps[] = {
        {2, 1.0f, {0, 1, 2, 3, 4}},   // same minimum as its predecessor: stays
        {2, 3.0f, {0, 1, 2, 3, 4}},   // same minimum as its successor: stays
        {4, 1.0f, {0, 1, 4, 2, 3}},   // towards the head: behind the nearest minimum <= its own
        {0, 3.0f, {1, 4, 0, 2, 3}},   // towards the tail: before the nearest minimum >= its own
        {3, -5.0f, {3, 1, 4, 0, 2}},  // to the head
        {3, 9.0f, {1, 4, 0, 2, 3}},   // to the tail
        {1, 3.0f, {4, 1, 0, 2, 3}},   // (4 at 1, 0 at 3, 2 at 3): stops before the first equal
        {2, 1.0f, {4, 2, 1, 0, 3}},   // back behind 4 (equal)
    };
    for (const auto& s : steps) {
        AABB box = p[s.proxy]->box;
        box.Min.x = s.minX;
        p[s.proxy]->Update(box);
        EXPECT_EQ(ListX(span), s.order) << "moving " << s.proxy << " to " << s.minX;
    }
    // The z list was not disturbed by the x moves (all z minimums equal).
    EXPECT_EQ(ListZ(span), (std::vector<int>{4, 3, 2, 1, 0}));
    // Deleting unlinks from both lists, head included.
    p[4].reset();
    EXPECT_EQ(ListX(span), (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(ListZ(span), (std::vector<int>{3, 2, 1, 0}));
    p[3].reset();
    p[0].reset();
    EXPECT_EQ(ListX(span), (std::vector<int>{2, 1}));
    EXPECT_EQ(ListZ(span), (std::vector<int>{2, 1}));
    p[2].reset();
    p[1].reset();
    EXPECT_EQ(span.HeadX(), nullptr);
    EXPECT_EQ(span.HeadZ(), nullptr);
}

TEST(Span, AxisChoiceFollowsTheCounts)
{
    Span span;
    Objects o;
    // On x all three overlap (3 checks); on z they are apart (0 checks once sorted).
    std::unique_ptr<Span::Proxy> a(span.CreateProxy(AABB(vector3(0, 0, 0), vector3(5, 1, 1)), o[0]));
    std::unique_ptr<Span::Proxy> b(span.CreateProxy(AABB(vector3(1, 0, 10), vector3(5, 1, 11)), o[1]));
    std::unique_ptr<Span::Proxy> c(span.CreateProxy(AABB(vector3(2, 0, 20), vector3(5, 1, 21)), o[2]));

    const struct {
        int32_t x, z;          // counts before the call
        int32_t afterX, afterZ;
    } cases[] = {
        {10, 10, 3, 9},   // ties sweep x
        {11, 10, 10, 0},  // x busier: z is swept and x decays by one
        {0, 0, 3, -1},
        {3, -1, 2, 0},
        {-5, -6, -6, 0},
    };
    for (const auto& k : cases) {
        span.SetCounts(k.x, k.z);
        Pairs pairs;
        span.DetectCollisions(pairs);
        EXPECT_TRUE(pairs.empty());
        EXPECT_EQ(span.CountX(), k.afterX) << k.x << "/" << k.z;
        EXPECT_EQ(span.CountZ(), k.afterZ) << k.x << "/" << k.z;
    }
    // From a fresh start the sweeps alternate as the counts say.
    span.SetCounts(0, 0);
    std::vector<int32_t> xs, zs;
    for (int i = 0; i < 6; ++i) {
        Pairs pairs;
        span.DetectCollisions(pairs);
        xs.push_back(span.CountX());
        zs.push_back(span.CountZ());
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{3, 2, 1, 0, 3, 2}));
    EXPECT_EQ(zs, (std::vector<int32_t>{-1, 0, 0, 0, -1, 0}));
}

TEST(Span, ScriptedSequenceGivesThisPairOrder)
{
    Span span;
    Objects o;
    std::vector<std::unique_ptr<Span::Proxy>> p(8);
    auto box = [](float x0, float z0, float x1, float z1) { return AABB(vector3(x0, 0, z0), vector3(x1, 1, z1)); };
    p[0].reset(span.CreateProxy(box(0, 0, 2, 2), o[0]));
    p[1].reset(span.CreateProxy(box(1, 5, 3, 6), o[1]));
    p[2].reset(span.CreateProxy(box(1, 1, 4, 5.5f), o[2]));
    p[3].reset(span.CreateProxy(box(3.5f, 0, 5, 1), o[3]));
    p[4].reset(span.CreateProxy(box(0, 4, 1, 5), o[4]));
    p[3]->SetGroup(7);
    p[2]->SetGroup(7);

    Pairs pairs;
    span.DetectCollisions(pairs);  // x sweep: x list 4, 0, 2, 1, 3
    EXPECT_EQ(ListX(span), (std::vector<int>{4, 0, 2, 1, 3}));
    EXPECT_EQ(Ids(pairs), (IdPairs{{2, 4}, {1, 4}, {2, 0}, {1, 2}}));
    EXPECT_EQ(span.CountX(), 7);

    pairs.clear();
    span.DetectCollisions(pairs);  // x busier than z (-1): z sweep: z list 3, 0, 2, 4, 1
    EXPECT_EQ(ListZ(span), (std::vector<int>{3, 0, 2, 4, 1}));
    EXPECT_EQ(Ids(pairs), (IdPairs{{2, 0}, {4, 2}, {1, 2}, {1, 4}}));
    EXPECT_EQ(span.CountZ(), 6);
    EXPECT_EQ(span.CountX(), 6);

    p[1]->Update(box(-1, -1, 0, 0));  // to the head of both lists, touching 0 at a corner
    p[4].reset();
    p[5].reset(span.CreateProxy(box(2, 2, 3, 3), o[5]));
    pairs.clear();
    span.DetectCollisions(pairs);  // 6 == 6: x sweep: x list 1, 0, 2, 5, 3
    EXPECT_EQ(ListX(span), (std::vector<int>{1, 0, 2, 5, 3}));
    EXPECT_EQ(Ids(pairs), (IdPairs{{0, 1}, {2, 0}, {5, 0}, {5, 2}}));
}

// ---- random boxes against an O(n^2) check ----

struct Model {
    AABB box;
    uint32_t type, collide;
    int32_t group;
};

bool ModelPair(const Model& a, const Model& b)
{
    if (a.group != 0 && a.group == b.group) return false;
    if ((a.collide & b.type) == 0 && (b.collide & a.type) == 0) return false;
    for (int i = 0; i < 3; ++i) {
        if (a.box.Min[i] > b.box.Max[i] || b.box.Min[i] > a.box.Max[i]) return false;
    }
    return true;
}

AABB RandomBox(QvTest::Random& random, float world)
{
    // Whole-unit coordinates make touching boxes common.
    const vector3 min(float(random.Int(int(world))), float(random.Int(int(world))), float(random.Int(int(world))));
    const vector3 size(float(1 + random.Int(4)), float(1 + random.Int(4)), float(1 + random.Int(4)));
    return AABB(min, min + size);
}

template <class Next>
void CheckSorted(Span::Proxy* head, Next next, int axis)
{
    for (Span::Proxy* p = head; p; p = next(p)) {
        Span::Proxy* q = next(p);
        if (q) {
            ASSERT_LE(p->box.Min[axis], q->box.Min[axis]);
        }
    }
}

TEST(Span, RandomBoxesGiveTheBruteForcePairSet)
{
    QvTest::Random random(301);
    Span span;
    Objects o;
    const int n = 60;
    std::vector<std::unique_ptr<Span::Proxy>> proxies(n);
    std::vector<Model> models(n);
    auto place = [&](int i) {
        models[i].box = RandomBox(random, 20);
        if (!proxies[i]) {
            proxies[i].reset(span.CreateProxy(models[i].box, o[i]));
            models[i].type = 1u << random.Int(3);
            models[i].collide = random.Int(4) == 0 ? 0u : (random.Next() & 7u);
            models[i].group = random.Int(3) == 0 ? 1 + random.Int(3) : 0;
            proxies[i]->SetTypeBits(models[i].type);
            proxies[i]->SetCollideWith(models[i].collide);
            proxies[i]->SetGroup(models[i].group);
        } else {
            proxies[i]->Update(models[i].box);
        }
    };
    for (int i = 0; i < n; ++i) place(i);

    std::set<int> sweptAxes;
    for (int round = 0; round < 200; ++round) {
        // Move some, delete some, re-create some.
        for (int k = 0; k < 10; ++k) {
            const int i = random.Int(n);
            if (proxies[i] && random.Int(6) == 0) {
                proxies[i].reset();
            } else {
                place(i);
            }
        }
        CheckSorted(span.HeadX(), [](Span::Proxy* p) { return p->NextX(); }, 0);
        CheckSorted(span.HeadZ(), [](Span::Proxy* p) { return p->NextZ(); }, 2);

        const int32_t countX = span.CountX(), countZ = span.CountZ();
        sweptAxes.insert(countX > countZ ? 2 : 0);
        Pairs pairs;
        span.DetectCollisions(pairs);
        std::set<std::pair<int, int>> found;
        for (const auto& pr : Ids(pairs)) {
            const auto key = std::minmax(pr.first, pr.second);
            EXPECT_TRUE(found.insert(key).second) << "pair reported twice";
        }
        std::set<std::pair<int, int>> expected;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (proxies[i] && proxies[j] && ModelPair(models[i], models[j])) expected.emplace(i, j);
            }
        }
        ASSERT_EQ(found, expected) << "round " << round;
    }
    EXPECT_EQ(sweptAxes.size(), 2u) << "both axes were swept";
}

TEST(Span, QueriesMatchBruteForceInXListOrder)
{
    QvTest::Random random(302);
    Span span;
    Objects o;
    const int n = 50;
    std::vector<std::unique_ptr<Span::Proxy>> proxies;
    for (int i = 0; i < n; ++i) {
        proxies.emplace_back(span.CreateProxy(RandomBox(random, 20), o[i]));
        proxies.back()->SetTypeBits(1u << random.Int(3));
    }
    int nonEmpty = 0;
    for (int q = 0; q < 300; ++q) {
        const unsigned mask = random.Next() & 7u;
        const Collision::Segment seg(random.Vec(-2, 22), random.Vec(-15, 15));
        const Collision::Sphere sphere(random.Vec(-2, 22), random.Range(0.5f, 4));
        std::vector<void*> segHits, sphereHits;
        span.Query(seg, mask, segHits);
        span.Query(sphere, mask, sphereHits);
        std::vector<int> expectSeg, expectSphere;
        // The box test against a sphere accepts boxes up to 2r away on one axis; the query only
        // looks at boxes that overlap the sphere's x interval.
        const float lo = sphere.Center.x - sphere.Radius, hi = sphere.Center.x + sphere.Radius;
        for (Span::Proxy* p = span.HeadX(); p; p = p->NextX()) {
            if ((mask & p->TypeBits()) && Collision::Intersect(p->box, seg)) expectSeg.push_back(Objects::Id(p->userData));
            if ((mask & p->TypeBits()) && p->box.Min.x <= hi && p->box.Max.x >= lo && Collision::Intersect(p->box, sphere)) {
                expectSphere.push_back(Objects::Id(p->userData));
            }
        }
        EXPECT_EQ(Ids(segHits), expectSeg) << q;
        EXPECT_EQ(Ids(sphereHits), expectSphere) << q;
        nonEmpty += !expectSeg.empty();
    }
    EXPECT_GT(nonEmpty, 20);
}

// A long row of unit boxes (a few hundred, so the x order spans several of the blocks a query
// passes over); one of them grows far to the right by an update, by a short or a long move in
// the order, or a new proxy reaches there. A query far to the right must still find it, with no
// pair detection in between, in x-list order as a walk over every proxy finds.
TEST(Span, QueriesFindABoxThatGrewAcrossTheOrder)
{
    struct Case {
        const char* what;
        int moved;          // index in the row, or -1 for a new proxy
        float min, max;     // its new extent on x
        bool detectFirst;   // a pair detection before the update
    };
    const Case cases[] = {
        {"grows in place", 10, 10.0f, 900.0f, true},
        {"passes one neighbour over a block edge", 63, 64.5f, 900.0f, true},
        {"passes one neighbour back over a block edge", 64, 62.5f, 900.0f, true},
        {"moves a long way right", 3, 200.5f, 900.0f, true},
        {"moves a long way left", 250, 1.5f, 900.0f, true},
        {"moves with no detection since the row was made", 127, 128.5f, 900.0f, false},
        {"is new", -1, 70.5f, 900.0f, true},
    };
    const int n = 300;
    for (const Case& c : cases) {
        Span span;
        std::vector<int> ids(n + 1);
        std::vector<std::unique_ptr<Span::Proxy>> proxies;
        for (int i = 0; i < n; ++i) {
            ids[i] = i;
            proxies.emplace_back(span.CreateProxy(BoxX(float(i), float(i) + 1.0f), &ids[i]));
        }
        Pairs pairs;
        if (c.detectFirst) span.DetectCollisions(pairs);
        ids[n] = n;
        if (c.moved < 0) {
            proxies.emplace_back(span.CreateProxy(BoxX(c.min, c.max), &ids[n]));
        } else {
            proxies[c.moved]->Update(BoxX(c.min, c.max));
        }
        const Collision::Sphere sphere(vector3(800.0f, 0.5f, 0.5f), 2.0f);
        const Collision::Segment seg(vector3(850.0f, 0.5f, 0.5f), vector3(-20.0f, 0.0f, 0.0f));
        std::vector<void*> sphereHits, segHits;
        span.Query(sphere, ~0u, sphereHits);
        span.Query(seg, ~0u, segHits);
        std::vector<int> expectSphere, expectSeg;
        for (Span::Proxy* p = span.HeadX(); p; p = p->NextX()) {
            if (p->box.Min.x <= 802.0f && p->box.Max.x >= 798.0f && Collision::Intersect(p->box, sphere)) {
                expectSphere.push_back(*static_cast<int*>(p->userData));
            }
            if (Collision::Intersect(p->box, seg)) expectSeg.push_back(*static_cast<int*>(p->userData));
        }
        const int grown = c.moved < 0 ? n : c.moved;
        EXPECT_EQ(expectSphere, std::vector<int>{grown}) << c.what;
        std::vector<int> gotSphere, gotSeg;
        for (void* u : sphereHits) gotSphere.push_back(*static_cast<int*>(u));
        for (void* u : segHits) gotSeg.push_back(*static_cast<int*>(u));
        EXPECT_EQ(gotSphere, expectSphere) << c.what;
        EXPECT_EQ(gotSeg, expectSeg) << c.what;
    }
}

TEST(Span, QueryEdgeCases)
{
    Span span;
    Objects o;
    std::unique_ptr<Span::Proxy> a(span.CreateProxy(BoxX(0, 1), o[0]));
    std::unique_ptr<Span::Proxy> b(span.CreateProxy(BoxX(2, 3), o[1]));
    std::unique_ptr<Span::Proxy> c(span.CreateProxy(BoxX(5, 6), o[2]));
    std::vector<void*> out;
    // Negative direction: queried over [origin.x + direction.x, origin.x].
    span.Query(Collision::Segment(vector3(2.5f, 0.5f, 0.5f), vector3(-2, 0, 0)), 0xFFFFFFFFu, out);
    EXPECT_EQ(Ids(out), (std::vector<int>{0, 1}));
    out.clear();
    span.Query(Collision::Segment(vector3(2.5f, 0.5f, 0.5f), vector3(-2, 0, 0)), 0u, out);
    EXPECT_TRUE(out.empty()) << "mask 0 matches nothing";
    out.clear();
    span.Query(Collision::Sphere(vector3(4, 0.5f, 0.5f), 1.0f), 0xFFFFFFFFu, out);
    EXPECT_EQ(Ids(out), (std::vector<int>{1, 2})) << "touching both";
    out.clear();
    // Results keep appending.
    out.push_back(o[9]);
    b->SetTypeBits(4);
    span.Query(Collision::Sphere(vector3(4, 0.5f, 0.5f), 1.0f), 2u, out);
    EXPECT_EQ(Ids(out), (std::vector<int>{9, 2}));
    span.GarbageCollect();
}

}  // namespace
