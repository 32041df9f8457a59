// The simulation's broad phase: sweep and prune over two intrusive lists of proxies, one sorted
// by the boxes' minimum x and one by their minimum z.
//
// The order of the lists, of the reported pairs and the choice of sweep axis depend only on the
// sequence of insertions, updates and removals, never on addresses or time, so peers agree.
#pragma once

#include "Source/Collision/BVH/BVHStatistics.h"
#include "Source/Collision/BVH/Proxy.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Collision {
namespace Internal {

class Span {
public:
    class Proxy : public Collision::Proxy {
    public:
        // Unlinks the proxy from both lists.
        ~Proxy() override;
        // Stores the box, then re-sorts the proxy in the x list and then in the z list.
        void Update(const AABB& box) override;

        Proxy* PrevX() const { return m_prevX; }
        Proxy* NextX() const { return m_nextX; }
        Proxy* PrevZ() const { return m_prevZ; }
        Proxy* NextZ() const { return m_nextZ; }

    private:
        friend class Span;
        Proxy(const AABB& box, void* userData, Span* owner);

        Proxy* m_prevX = nullptr;
        Proxy* m_nextX = nullptr;
        Proxy* m_prevZ = nullptr;
        Proxy* m_nextZ = nullptr;
        Span* m_owner;
    };

    Span() = default;
    // Does nothing: every proxy must be deleted (by whoever created it) before its span.
    ~Span() = default;
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

    // A new proxy (all-ones type and collide-with bits, group 0) linked into the x list and
    // then the z list. The caller owns it; deleting it unlinks it.
    Proxy* CreateProxy(const AABB& box, void* userData);

    // Appends every colliding pair as (later proxy's data, earlier proxy's data) in the order
    // of the swept list. Sweeps the axis that needed fewer pair checks last time; the idle
    // axis's count decays by one per call so that it is measured again after a while.
    void DetectCollisions(std::vector<std::pair<void*, void*>>& pairs) const;
    // The user data of every proxy whose type bits meet the mask and whose box meets the
    // shape, in x-list order.
    void Query(const Segment& seg, unsigned mask, std::vector<void*>& out);
    void Query(const Sphere& sphere, unsigned mask, std::vector<void*>& out);
    void GarbageCollect() {}

    Proxy* HeadX() const { return m_headX; }
    Proxy* HeadZ() const { return m_headZ; }
    int32_t CountX() const { return m_countX; }
    int32_t CountZ() const { return m_countZ; }
    // Pair-check counts as the sweep leaves them (tests script the axis choice with them).
    void SetCounts(int32_t countX, int32_t countZ)
    {
        m_countX = countX;
        m_countZ = countZ;
    }

private:
    struct AxisX;
    struct AxisZ;
    template <class Axis> void Insert(Proxy* p);
    template <class Axis> void Unlink(Proxy* p);
    template <class Axis> void Resort(Proxy* p);
    template <class Axis> void Sweep(std::vector<std::pair<void*, void*>>& pairs, int32_t& count) const;
    template <class Shape> void QueryAlongX(const Shape& shape, float lo, float hi, unsigned mask,
                                            std::vector<void*>& out) const;

    Proxy* m_headX = nullptr;
    Proxy* m_headZ = nullptr;
    mutable int32_t m_countX = 0;
    mutable int32_t m_countZ = 0;
    BVHStatistics m_statistics;
};

}  // namespace Internal
}  // namespace Collision
