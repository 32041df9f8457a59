// The simulation's broad phase: sweep and prune over two orders of the proxies, one sorted by
// the boxes' minimum x and one by their minimum z.
//
// The order of the lists, of the reported pairs and the choice of sweep axis depend only on the
// sequence of insertions, updates and removals, never on addresses or time, so peers agree.
//
// Each order is kept as a lane: two contiguous arrays holding, at index i, the i-th proxy's
// minimum and a record of its other bounds, masks, group and slot. Re-sorting after an update is
// a short move inside the arrays and a sweep reads them front to back. A proxy knows its slot;
// each lane maps a slot to the proxy's index in that lane, and the span keeps the user data by
// slot.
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
        // Takes the proxy out of both orders.
        ~Proxy() override;
        // Stores the box, then re-sorts the proxy in the x order and then in the z order. A box
        // equal in every bit to the stored one changes nothing while both orders are sorted
        // (no unordered key), so it is passed over.
        void Update(const AABB& box) override;
        // Asks the caches for the proxy's entries in both orders, so that an update soon after
        // does not wait for them one by one. Changes nothing.
        void Warm() const override;
        void SetTypeBits(uint32_t bits) override;
        void SetCollideWith(uint32_t bits) override;
        void SetGroup(int32_t group) override;

        // Neighbours in the x and z orders (null at the ends).
        Proxy* PrevX() const;
        Proxy* NextX() const;
        Proxy* PrevZ() const;
        Proxy* NextZ() const;

    private:
        friend class Span;
        Proxy(const AABB& box, void* userData, Span* owner, uint32_t slot);

        Span* m_owner;
        uint32_t m_slot;
    };

    Span() = default;
    // Does nothing: every proxy must be deleted (by whoever created it) before its span.
    ~Span() = default;
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

    // A new proxy (all-ones type and collide-with bits, group 0) placed in the x order and then
    // the z order, before every proxy of an equal minimum. The caller owns it; deleting it
    // takes it out.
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

    Proxy* HeadX() const;
    Proxy* HeadZ() const;
    int32_t CountX() const { return m_countX; }
    int32_t CountZ() const { return m_countZ; }
    // Pair-check counts as the sweep leaves them (tests script the axis choice with them).
    void SetCounts(int32_t countX, int32_t countZ)
    {
        m_countX = countX;
        m_countZ = countZ;
    }

private:
    // What one index of a lane holds besides its minimum and slot. `max` is on the lane's own
    // axis, `minW`/`maxW` on the other horizontal axis (z for the x lane, x for the z lane). One
    // record of two 16-byte halves per index, so that passing a neighbour moves a record, a key
    // and a slot rather than a dozen arrays, and a sweep turns four records into four columns
    // with two transposes. The first half holds the bounds that part most candidates (the lane's
    // own axis and the other horizontal one), so the second is read only for the few left.
    struct alignas(16) Record {
        float max, minW, maxW, minY;
        float maxY;
        uint32_t type, collide;
        int32_t group;
    };
    struct Entry {
        float min;
        Record rec;
        uint32_t slot;
    };

    struct Lane {
        std::vector<float> min;  // the sort keys, read by the re-sort walks and the sweep
        std::vector<Record> rec;
        std::vector<uint32_t> slot;
        std::vector<uint32_t> indexOf;  // by slot
        bool unsorted = false;          // a NaN key has been here since the lane was last empty
        // Per block of kBlock indices, a bound no maximum in the block exceeds (NaN maxima left
        // out), so that a query can pass over blocks that cannot meet it. Raised as entries move
        // or grow, made exact again once per pass of the pair detection.
        static constexpr uint32_t kBlockBits = 6;
        static constexpr uint32_t kBlock = 1u << kBlockBits;
        mutable std::vector<float> blockMax;


        uint32_t Size() const { return static_cast<uint32_t>(min.size()); }
        void SetKey(uint32_t i, float key);
        void RaiseBlock(uint32_t i, float max);
        void RaiseBlocks(uint32_t lo, uint32_t hi);
        void ExactBlocks(uint32_t from) const;
        void Insert(const Entry& e);
        void Remove(uint32_t i);
        void Resort(uint32_t i);
        void Move(uint32_t from, uint32_t to);
        void Renumber(uint32_t from, uint32_t to);
        void Sweep(const std::vector<void*>& users, std::vector<std::pair<void*, void*>>& pairs, int32_t& count) const;
    };

    static void Bounds(const AABB& b, bool alongZ, float& key, Record& r);
    static Entry EntryOf(const Proxy* p, bool alongZ);
    void Moved(const Proxy* p);
    void Warm(const Proxy* p) const;
    void Masked(const Proxy* p);
    void Remove(Proxy* p);
    Proxy* At(const Lane& lane, uint32_t i) const { return m_proxies[lane.slot[i]]; }
    Proxy* Beside(const Lane& lane, const Proxy* p, int step) const;
    template <class Shape> void QueryAlongX(const Shape& shape, float lo, float hi, unsigned mask,
                                            std::vector<void*>& out) const;

    Lane m_x;
    Lane m_z;
    std::vector<Proxy*> m_proxies;     // by slot; null for a free slot
    std::vector<void*> m_users;        // by slot: the proxies' user data
    std::vector<uint32_t> m_freeSlots;
    mutable int32_t m_countX = 0;
    mutable int32_t m_countZ = 0;
    BVHStatistics m_statistics;
};

}  // namespace Internal
}  // namespace Collision
