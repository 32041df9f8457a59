// The hash-map tests' independent account of the hash and the list order, and a look inside the
// table.
#pragma once

#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace HashMapTest {

using stdext::MSVC2012::hash_compare;
using stdext::MSVC2012::hash_map;

// ---- An independent account of the hash ------------------------------------------------------------

inline uint32_t ModelFnv1a(const std::string& s)
{
    // This start value is also the hash of an empty string. Each byte is mixed in as unsigned
    // before the multiplication, which wraps at 32 bits.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < s.size(); ++i)
        h = (h ^ static_cast<uint8_t>(s[i])) * 16777619u;
    return h;
}

// (16807 * q) mod (2^31 - 1) in 64-bit arithmetic.
inline uint32_t ModelParkMiller(uint32_t value)
{
    // The top bit is dropped, so values that differ only there hash alike. The product can need 46
    // bits, hence the 64-bit type. Both 0 and 0x7fffffff give 0.
    const uint64_t q = value & 0x7fffffffu;
    return static_cast<uint32_t>((16807u * q) % 0x7fffffffu);
}

inline uint32_t ModelHash(const std::string& key) { return ModelParkMiller(ModelFnv1a(key)); }
// The key is mixed with a constant before the step, so key 0 does not hash to 0. Keys -1 and
// 0x7fffffff differ only in the top bit and therefore share a hash.
inline uint32_t ModelHash(int key) { return ModelParkMiller(static_cast<uint32_t>(key) ^ 0xdeadbeefu); }

// Bytes compare as unsigned, so "z" comes before "\x80", and a text comes before any longer one
// that starts with it.
inline bool ModelBefore(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]);
    }
    return a.size() < b.size();
}
inline bool ModelBefore(int a, int b) { return a < b; }

// The list order and the bucket count; the runs of one bucket stand together in key order.
template<class K>
struct HashModel {
    std::vector<K> order;
    // Has to stay a power of two, since Bucket masks with buckets - 1.
    uint32_t buckets = 8;

    uint32_t Bucket(const K& k) const { return ModelHash(k) & (buckets - 1); }
    bool Contains(const K& k) const
    {
        // Two keys are equal when neither comes before the other.
        return std::any_of(order.begin(), order.end(), [&](const K& o) { return !ModelBefore(o, k) && !ModelBefore(k, o); });
    }
    void Place(const K& k)
    {
        const uint32_t b = Bucket(k);
        size_t i = 0;
        // Finds the start of the bucket's run. A bucket with no elements yet begins its run at the
        // end of the list.
        while (i < order.size() && Bucket(order[i]) != b)
            ++i;
        if (i == order.size()) {
            order.push_back(k);
            return;
        }
        // Steps over smaller keys but never leaves the run. After 93 and 72, key 16 skips 93 of
        // another bucket, stops at 72 and gives 93, 16, 72.
        while (i < order.size() && Bucket(order[i]) == b && ModelBefore(order[i], k))
            ++i;
        order.insert(order.begin() + static_cast<ptrdiff_t>(i), k);
    }
    bool Insert(const K& k)
    {
        if (Contains(k))
            return false;
        Place(k);
        // Tested after the insertion: the 9th element grows 8 buckets to 64, the 65th gives 512,
        // and the 513th gives 1024.
        if (order.size() > buckets) {
            buckets = buckets < 512 ? buckets * 8 : buckets * 2;
            // The new count must be set first because Place computes buckets from it. Elements are
            // placed again in their old list order, which decides the order of the new runs.
            const std::vector<K> old = std::move(order);
            order.clear();
            for (const K& o : old)
                Place(o);
        }
        return true;
    }
    void Erase(const K& k)
    {
        // The key must be present, as erasing at end() is undefined. The bucket count does not
        // shrink here; only Clear resets it.
        order.erase(std::find_if(order.begin(), order.end(), [&](const K& o) { return !ModelBefore(o, k) && !ModelBefore(k, o); }));
    }
    void Clear()
    {
        order.clear();
        buckets = 8;
    }
};

// ---- A look inside the table -------------------------------------------------------------------------

template<class K, class V>
class Probe : public hash_map<K, V> {
public:
    using typename hash_map<K, V>::iterator;
    uint32_t Buckets() const { return this->bucket_count; }
    uint32_t Mask() const { return this->bucket_mask; }
    float MaxLoad() const { return this->max_load_factor; }
    size_t BoundsSize() const { return this->bucket_bounds.size(); }
    // The bounds are stored in pairs, so bucket 3 has entries 6 and 7. The second names the last
    // element itself, not the position after it.
    iterator First(uint32_t b) const { return this->bucket_bounds[2 * b]; }
    iterator Last(uint32_t b) const { return this->bucket_bounds[2 * b + 1]; }
    uint32_t BucketOf(const K& k) const { return hash_compare<K>()(k) & this->bucket_mask; }

    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        for (const auto& e : *this)
            keys.push_back(e.first);
        return keys;
    }

    // Every bucket's elements stand together in ascending key order, and the bounds name the first
    // and last of them (both the list's end for an empty bucket).
    testing::AssertionResult Consistent()
    {
        // Rebuilds the expected bounds from a walk over the list, to be compared with the stored
        // ones at the end.
        std::vector<iterator> first(Buckets(), this->end()), last(Buckets(), this->end());
        std::vector<bool> closed(Buckets(), false);
        // Means that no element has been seen yet; bucket numbers stay below the bucket count and
        // cannot reach it.
        uint32_t previous = UINT32_MAX;
        for (iterator it = this->begin(); it != this->end(); ++it) {
            const uint32_t b = BucketOf(it->first);
            if (b != previous) {
                if (previous != UINT32_MAX)
                    closed[previous] = true;
                // A bucket is closed once the walk moves on to another, so the sequence 0, 5, 0
                // fails at its third element.
                if (closed[b])
                    return testing::AssertionFailure() << "bucket " << b << " is split";
                first[b] = it;
            } else if (!hash_compare<K>()(last[b]->first, it->first)) {
                return testing::AssertionFailure() << "bucket " << b << " is out of key order";
            }
            last[b] = it;
            previous = b;
        }
        // Checked before the loop below, which indexes the bounds up to twice the bucket count.
        if (BoundsSize() != 2 * static_cast<size_t>(Buckets()))
            return testing::AssertionFailure() << "bounds size " << BoundsSize();
        for (uint32_t b = 0; b < Buckets(); ++b) {
            if (First(b) != first[b] || Last(b) != last[b])
                return testing::AssertionFailure() << "bounds of bucket " << b << " are wrong";
        }
        return testing::AssertionSuccess();
    }
};

template<class K, class V>
void Insert(Probe<K, V>& map, std::initializer_list<K> keys)
{
    // Keys go in as listed, since the insertion order affects the list order; the values are
    // default ones.
    for (const K& k : keys)
        map.insert(std::pair<K, V>(k, V()));
}

}  // namespace HashMapTest
