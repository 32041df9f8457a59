// The broad phase against a reference model: the list algorithm it describes (two intrusive
// doubly linked lists of proxies, insertion walks, re-sorting walks, sweeps along the list) run
// side by side with the engine's arrays on many small random scenes of insertions, updates,
// deletions, mask and group changes, sweeps and queries. Every output is compared: the x and z
// orders (both directions) and both pair-check counts after every step, each sweep's pairs in
// order, and each query's results in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

using Collision::AABB;
using Collision::Internal::Span;
using Pairs = std::vector<std::pair<void*, void*>>;

// ---- the reference: proxies linked into an x list and a z list ----

class ListSpan {
public:
    struct Node {
        void* user;
        AABB box;
        uint32_t type = 0xFFFFFFFFu, collide = 0xFFFFFFFFu;
        int32_t group = 0;
        Node* prev[2] = {nullptr, nullptr};
        Node* next[2] = {nullptr, nullptr};
    };

    Node* Create(const AABB& box, void* user)
    {
        auto* n = new Node{user, box};
        Insert(n, 0);
        Insert(n, 1);
        return n;
    }
    void Destroy(Node* n)
    {
        Unlink(n, 0);
        Unlink(n, 1);
        delete n;
    }
    void Update(Node* n, const AABB& box)
    {
        n->box = box;
        Resort(n, 0);
        Resort(n, 1);
    }
    void Detect(Pairs& pairs)
    {
        if (countX > countZ) {
            Sweep(pairs, 1, countZ);
            --countX;
        } else {
            Sweep(pairs, 0, countX);
            --countZ;
        }
    }
    template <class Shape>
    void Query(const Shape& shape, float lo, float hi, unsigned mask, std::vector<void*>& out) const
    {
        for (Node* p = head[0]; p != nullptr; p = p->next[0]) {
            if (!(p->box.Min.x <= hi)) break;
            if (p->box.Max.x >= lo && (mask & p->type) != 0 && Collision::Intersect(p->box, shape)) out.push_back(p->user);
        }
    }
    std::vector<void*> Order(int axis) const
    {
        std::vector<void*> users;
        for (Node* p = head[axis]; p != nullptr; p = p->next[axis]) users.push_back(p->user);
        return users;
    }

    Node* head[2] = {nullptr, nullptr};
    int32_t countX = 0, countZ = 0;

private:
    // Axis 0 is the x list, axis 1 the z list.
    static float Min(const Node* n, int axis) { return axis == 0 ? n->box.Min.x : n->box.Min.z; }
    static float Max(const Node* n, int axis) { return axis == 0 ? n->box.Max.x : n->box.Max.z; }

    void Insert(Node* p, int axis)
    {
        const float key = Min(p, axis);
        Node* before = nullptr;
        Node* at = head[axis];
        while (at != nullptr && !(Min(at, axis) >= key)) {
            before = at;
            at = at->next[axis];
        }
        Link(p, before, at, axis);
    }
    void Link(Node* p, Node* after, Node* before, int axis)
    {
        p->prev[axis] = after;
        p->next[axis] = before;
        if (after != nullptr) after->next[axis] = p;
        else head[axis] = p;
        if (before != nullptr) before->prev[axis] = p;
    }
    void Unlink(Node* p, int axis)
    {
        Node* prev = p->prev[axis];
        Node* next = p->next[axis];
        if (prev != nullptr) prev->next[axis] = next;
        else if (head[axis] == p) head[axis] = next;
        if (next != nullptr) next->prev[axis] = prev;
        p->prev[axis] = p->next[axis] = nullptr;
    }
    void Resort(Node* p, int axis)
    {
        const float key = Min(p, axis);
        Node* prev = p->prev[axis];
        Node* next = p->next[axis];
        const bool afterPrev = prev == nullptr || !(key < Min(prev, axis));
        const bool beforeNext = next == nullptr || !(key > Min(next, axis));
        if (afterPrev && beforeNext) return;
        Unlink(p, axis);
        Node* back = prev;
        while (back != nullptr && key < Min(back, axis)) back = back->prev[axis];
        Node* after = back;
        Node* forward = back != nullptr ? back->next[axis] : head[axis];
        while (forward != nullptr && key > Min(forward, axis)) {
            after = forward;
            forward = forward->next[axis];
        }
        Link(p, after, forward, axis);
    }
    static bool Pairable(const Node* a, const Node* b)
    {
        if (a->group != 0 && a->group == b->group) return false;
        if ((a->collide & b->type) == 0 && (b->collide & a->type) == 0) return false;
        const AABB& p = a->box;
        const AABB& q = b->box;
        if (p.Min.x > q.Max.x || q.Min.x > p.Max.x) return false;
        if (p.Min.y > q.Max.y || q.Min.y > p.Max.y) return false;
        if (p.Min.z > q.Max.z || q.Min.z > p.Max.z) return false;
        return true;
    }
    void Sweep(Pairs& pairs, int axis, int32_t& count)
    {
        count = 0;
        for (Node* a = head[axis]; a != nullptr; a = a->next[axis]) {
            const float reach = Max(a, axis);
            for (Node* b = a->next[axis]; b != nullptr; b = b->next[axis]) {
                if (Min(b, axis) > reach) break;
                ++count;
                if (Pairable(b, a)) pairs.emplace_back(b->user, a->user);
            }
        }
    }
};

// ---- random scenes ----

// How a scene draws its numbers: a small whole-unit grid makes equal minimums, touching boxes
// and long runs of overlap common; some scenes add fractions, inverted boxes, infinities and
// NaN.
struct SceneStyle {
    int grid;           // coordinates in [0, grid)
    int maxSize;        // box sizes in [0, maxSize]
    bool fractions;
    bool oddValues;     // inverted boxes, infinities, NaN now and then
    bool fewSweeps = false;  // most sweep steps query instead, so many moves come between sweeps
};

class Scene {
public:
    Scene(uint64_t seed, const SceneStyle& style) : m_random(seed), m_style(style) {}

    float Coordinate()
    {
        float v = static_cast<float>(m_random.Int(m_style.grid));
        if (m_style.fractions && m_random.Int(2) == 0) v += m_random.Unit();
        if (m_style.oddValues && m_random.Int(40) == 0) {
            const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), -0.0f};
            v = odd[m_random.Int(4)];
        }
        return v;
    }
    AABB Box()
    {
        const vector3 min(Coordinate(), Coordinate(), Coordinate());
        vector3 size(float(m_random.Int(m_style.maxSize + 1)), float(m_random.Int(m_style.maxSize + 1)),
                     float(m_random.Int(m_style.maxSize + 1)));
        if (m_style.oddValues && m_random.Int(15) == 0) size[m_random.Int(3)] = -1.0f;  // max below min
        return AABB(min, min + size);
    }
    // A moved box: mostly a small step, as a tick moves an object; sometimes a jump; sometimes the
    // very box it holds (an object at rest), which must leave every order as the lists leave it,
    // also round an unordered key.
    AABB Moved(const AABB& box)
    {
        if (m_random.Int(10) == 0) return box;
        if (m_random.Int(6) == 0) return Box();
        const vector3 step(float(m_random.Int(5) - 2), float(m_random.Int(3) - 1), float(m_random.Int(5) - 2));
        AABB moved(box.Min + step, box.Max + step);
        if (m_random.Int(4) == 0) moved.Max.x += 1.0f;  // a box that grows (a swept box)
        return moved;
    }
    uint32_t Bits() { return m_random.Int(5) == 0 ? m_random.Next() : (1u << m_random.Int(4)) | (m_random.Next() & 3u); }
    int32_t Group()
    {
        if (m_random.Int(3) != 0) return 0;
        return m_random.Int(4) == 0 ? -1 - m_random.Int(2) : 1 + m_random.Int(3);
    }

    QvTest::Random& random() { return m_random; }

private:
    QvTest::Random m_random;
    SceneStyle m_style;
};

struct Tally {
    long scenes = 0, sweeps = 0, sweepsOnZ = 0, pairs = 0, queries = 0, queryHits = 0, moves = 0, deletions = 0,
         maskChanges = 0;
};

std::vector<void*> FastOrder(const Span& span, int axis)
{
    std::vector<void*> users;
    for (Span::Proxy* p = axis == 0 ? span.HeadX() : span.HeadZ(); p != nullptr; p = axis == 0 ? p->NextX() : p->NextZ()) {
        users.push_back(p->userData);
    }
    // Walking back from the tail gives the same order reversed.
    std::vector<void*> back;
    Span::Proxy* tail = axis == 0 ? span.HeadX() : span.HeadZ();
    while (tail != nullptr && (axis == 0 ? tail->NextX() : tail->NextZ()) != nullptr) tail = axis == 0 ? tail->NextX() : tail->NextZ();
    for (Span::Proxy* p = tail; p != nullptr; p = axis == 0 ? p->PrevX() : p->PrevZ()) back.insert(back.begin(), p->userData);
    EXPECT_EQ(back, users) << "links backwards agree with links forwards";
    return users;
}

// One scene: a few dozen steps on up to `capacity` proxies; returns false at the first
// difference (with a failure naming the scene and step).
bool RunScene(uint64_t seed, const SceneStyle& style, int capacity, int steps, Tally& tally)
{
    Scene scene(seed, style);
    QvTest::Random& random = scene.random();
    static int ids[64];
    Span fast;
    ListSpan model;
    std::vector<std::unique_ptr<Span::Proxy>> proxies(static_cast<size_t>(capacity));
    std::vector<ListSpan::Node*> nodes(static_cast<size_t>(capacity), nullptr);
    const std::string where = "scene " + std::to_string(seed);

    for (int step = 0; step < steps; ++step) {
        const int i = random.Int(capacity);
        const int op = random.Int(20);
        if (!proxies[i]) {
            const AABB box = scene.Box();
            proxies[i].reset(fast.CreateProxy(box, &ids[i]));
            nodes[i] = model.Create(box, &ids[i]);
            if (random.Int(3) != 0) {
                const uint32_t type = scene.Bits(), collide = scene.Bits();
                const int32_t group = scene.Group();
                proxies[i]->SetTypeBits(type);
                proxies[i]->SetCollideWith(collide);
                proxies[i]->SetGroup(group);
                nodes[i]->type = type;
                nodes[i]->collide = collide;
                nodes[i]->group = group;
            }
        } else if (op < 9) {
            const AABB box = scene.Moved(proxies[i]->box);
            proxies[i]->Update(box);
            model.Update(nodes[i], box);
            ++tally.moves;
        } else if (op < 11) {
            proxies[i].reset();
            model.Destroy(nodes[i]);
            nodes[i] = nullptr;
            ++tally.deletions;
        } else if (op < 12) {
            // Any one of the three, or all of them, changes on a proxy already in the orders.
            const int which = random.Int(4);
            if (which == 0 || which == 3) {
                const int32_t group = scene.Group();
                proxies[i]->SetGroup(group);
                nodes[i]->group = group;
            }
            if (which == 1 || which == 3) {
                const uint32_t type = scene.Bits();
                proxies[i]->SetTypeBits(type);
                nodes[i]->type = type;
            }
            if (which == 2 || which == 3) {
                const uint32_t collide = scene.Bits();
                proxies[i]->SetCollideWith(collide);
                nodes[i]->collide = collide;
            }
            ++tally.maskChanges;
        } else if (op < 16 && (!style.fewSweeps || random.Int(16) == 0)) {
            if (random.Int(8) == 0) {
                const int32_t x = random.Int(9) - 4, z = random.Int(9) - 4;
                fast.SetCounts(x, z);
                model.countX = x;
                model.countZ = z;
            }
            tally.sweepsOnZ += model.countX > model.countZ;
            Pairs fastPairs, modelPairs;
            fast.DetectCollisions(fastPairs);
            model.Detect(modelPairs);
            ++tally.sweeps;
            tally.pairs += static_cast<long>(modelPairs.size());
            if (fastPairs != modelPairs || fast.CountX() != model.countX || fast.CountZ() != model.countZ) {
                ADD_FAILURE() << where << " step " << step << ": sweep differs (" << fastPairs.size() << " pairs against "
                              << modelPairs.size() << ", counts " << fast.CountX() << "/" << fast.CountZ() << " against "
                              << model.countX << "/" << model.countZ << ")";
                return false;
            }
        } else {
            const unsigned mask = random.Int(4) == 0 ? 0xFFFFFFFFu : scene.Bits();
            std::vector<void*> fastOut, modelOut;
            if (op < 18) {
                const Collision::Segment seg(vector3(scene.Coordinate(), scene.Coordinate(), scene.Coordinate()),
                                             vector3(float(random.Int(21) - 10), float(random.Int(9) - 4), float(random.Int(21) - 10)));
                fast.Query(seg, mask, fastOut);
                const float a = seg.Origin.x, b = seg.Origin.x + seg.Direction.x;
                model.Query(seg, a < b ? a : b, a < b ? b : a, mask, modelOut);
            } else {
                const Collision::Sphere sphere(vector3(scene.Coordinate(), scene.Coordinate(), scene.Coordinate()),
                                               float(random.Int(6)) + 0.5f);
                fast.Query(sphere, mask, fastOut);
                model.Query(sphere, sphere.Center.x - sphere.Radius, sphere.Center.x + sphere.Radius, mask, modelOut);
            }
            ++tally.queries;
            tally.queryHits += static_cast<long>(modelOut.size());
            if (fastOut != modelOut) {
                ADD_FAILURE() << where << " step " << step << ": query differs";
                return false;
            }
        }
        if (FastOrder(fast, 0) != model.Order(0) || FastOrder(fast, 1) != model.Order(1)) {
            ADD_FAILURE() << where << " step " << step << ": list order differs";
            return false;
        }
        // The pair-check counts steer the next sweep's axis: they must agree after every step,
        // not only after a sweep.
        if (fast.CountX() != model.countX || fast.CountZ() != model.countZ) {
            ADD_FAILURE() << where << " step " << step << ": pair-check counts differ";
            return false;
        }
    }
    for (int i = 0; i < capacity; ++i) {
        if (nodes[i] != nullptr) model.Destroy(nodes[i]);
    }
    ++tally.scenes;
    return true;
}

TEST(SpanModel, RandomScenesMatchTheListAlgorithm)
{
    // Scenes of several kinds: crowded grids (many equal minimums and long overlaps, where the
    // sweep's four-at-a-time path and its tail both run), wider ones, and ones with odd values;
    // the last two hold a few hundred proxies, so that queries pass over whole blocks of the x
    // order while proxies move across block boundaries.
    const struct {
        SceneStyle style;
        int capacity, steps, scenes;
    } kinds[] = {
        {{6, 3, false, false}, 12, 60, 3000},
        {{12, 4, true, false}, 40, 80, 3000},
        {{40, 8, true, false}, 60, 120, 2000},
        {{8, 3, true, true}, 24, 80, 2500},
        {{400, 30, true, false, true}, 300, 1500, 60},
        {{120, 20, true, true, true}, 200, 1200, 60},
    };
    Tally tally;
    uint64_t seed = 1;
    for (const auto& kind : kinds) {
        for (int s = 0; s < kind.scenes; ++s) {
            if (!RunScene(seed++, kind.style, kind.capacity, kind.steps, tally)) return;
        }
    }
    EXPECT_GE(tally.scenes, 10000);
    // The scenes exercised what they are meant to: both axes swept, pairs found, queries hit,
    // proxies moved and deleted.
    EXPECT_GT(tally.sweepsOnZ, tally.sweeps / 20);
    EXPECT_GT(tally.pairs, tally.sweeps);
    EXPECT_GT(tally.queryHits, tally.queries / 2);
    EXPECT_GT(tally.moves, 100000);
    EXPECT_GT(tally.deletions, 20000);
    EXPECT_GT(tally.maskChanges, 10000);
    RecordProperty("sweeps", std::to_string(tally.sweeps));
    RecordProperty("pairs", std::to_string(tally.pairs));
}

}  // namespace
