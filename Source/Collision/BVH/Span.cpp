#include "Source/Collision/BVH/Span.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

#include "Source/Collision/Intersect/Intersect.h"

namespace Collision {
namespace Internal {

namespace {

#if defined(__SSE2__)
// The number of candidates a block of four checked: the set bits of a 4-bit mask (a table, since
// without a population-count instruction in the target the builtin is a library call).
constexpr int32_t kBitsIn4[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
#endif

}  // namespace

Span::Proxy::Proxy(const AABB& box, void* userData, Span* owner, uint32_t slot)
    : Collision::Proxy(box, userData), m_owner(owner), m_slot(slot)
{
}

Span::Proxy::~Proxy()
{
    m_owner->Remove(this);
}

void Span::Proxy::Update(const AABB& newBox)
{
    // The lanes hold this box already and, being sorted, would keep the proxy where it is: its
    // re-sort stops at once when neither neighbour's key passes its own. (After an unordered
    // key the walks may still move it, so then it is re-sorted as always.)
    static_assert(sizeof(AABB) == 6 * sizeof(float), "a box is its six bounds");
    if (std::memcmp(&box, &newBox, sizeof(AABB)) == 0 && !m_owner->m_x.unsorted && !m_owner->m_z.unsorted) {
        return;
    }
    box = newBox;
    m_owner->Moved(this);
}

void Span::Proxy::Warm() const { m_owner->Warm(this); }

void Span::Proxy::SetTypeBits(uint32_t bits)
{
    Collision::Proxy::SetTypeBits(bits);
    m_owner->Masked(this);
}

void Span::Proxy::SetCollideWith(uint32_t bits)
{
    Collision::Proxy::SetCollideWith(bits);
    m_owner->Masked(this);
}

void Span::Proxy::SetGroup(int32_t group)
{
    if (group == Group()) {
        return;
    }
    Collision::Proxy::SetGroup(group);
    m_owner->Masked(this);
}

Span::Proxy* Span::Proxy::PrevX() const { return m_owner->Beside(m_owner->m_x, this, -1); }
Span::Proxy* Span::Proxy::NextX() const { return m_owner->Beside(m_owner->m_x, this, 1); }
Span::Proxy* Span::Proxy::PrevZ() const { return m_owner->Beside(m_owner->m_z, this, -1); }
Span::Proxy* Span::Proxy::NextZ() const { return m_owner->Beside(m_owner->m_z, this, 1); }

Span::Proxy* Span::HeadX() const { return m_x.Size() != 0 ? At(m_x, 0) : nullptr; }
Span::Proxy* Span::HeadZ() const { return m_z.Size() != 0 ? At(m_z, 0) : nullptr; }

Span::Proxy* Span::Beside(const Lane& lane, const Proxy* p, int step) const
{
    const uint32_t i = lane.indexOf[p->m_slot];
    if (step < 0) {
        return i != 0 ? At(lane, i - 1) : nullptr;
    }
    return i + 1 < lane.Size() ? At(lane, i + 1) : nullptr;
}

// A box's bounds as a lane along x (or z) keeps them: the key and the record's bounds.
void Span::Bounds(const AABB& b, bool alongZ, float& key, Record& r)
{
    key = alongZ ? b.Min.z : b.Min.x;
    r.max = alongZ ? b.Max.z : b.Max.x;
    r.minY = b.Min.y;
    r.maxY = b.Max.y;
    r.minW = alongZ ? b.Min.x : b.Min.z;
    r.maxW = alongZ ? b.Max.x : b.Max.z;
}

Span::Entry Span::EntryOf(const Proxy* p, bool alongZ)
{
    Entry e{};
    Bounds(p->box, alongZ, e.min, e.rec);
    e.rec.type = p->TypeBits();
    e.rec.collide = p->CollideWith();
    e.rec.group = p->Group();
    e.slot = p->m_slot;
    return e;
}

Span::Proxy* Span::CreateProxy(const AABB& box, void* userData)
{
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_proxies.size());
        m_proxies.push_back(nullptr);
        m_users.push_back(nullptr);
    }
    Proxy* p = new Proxy(box, userData, this, slot);
    m_proxies[slot] = p;
    m_users[slot] = userData;
    m_x.Insert(EntryOf(p, false));
    m_z.Insert(EntryOf(p, true));
    return p;
}

void Span::Remove(Proxy* p)
{
    m_x.Remove(m_x.indexOf[p->m_slot]);
    m_z.Remove(m_z.indexOf[p->m_slot]);
    m_proxies[p->m_slot] = nullptr;
    m_users[p->m_slot] = nullptr;
    m_freeSlots.push_back(p->m_slot);
}

void Span::Moved(const Proxy* p)
{
    const uint32_t ix = m_x.indexOf[p->m_slot];
    const uint32_t iz = m_z.indexOf[p->m_slot];
    float key;
    Bounds(p->box, false, key, m_x.rec[ix]);
    m_x.SetKey(ix, key);
    m_x.RaiseBlock(ix, m_x.rec[ix].max);
    Bounds(p->box, true, key, m_z.rec[iz]);
    m_z.SetKey(iz, key);
    m_z.RaiseBlock(iz, m_z.rec[iz].max);
    m_x.Resort(ix);
    m_z.Resort(iz);
}

void Span::Warm(const Proxy* p) const
{
#if defined(__GNUC__)
    const uint32_t ix = m_x.indexOf[p->m_slot];
    const uint32_t iz = m_z.indexOf[p->m_slot];
    __builtin_prefetch(&m_x.min[ix], 1, 3);
    __builtin_prefetch(&m_x.rec[ix], 1, 3);
    __builtin_prefetch(&m_z.min[iz], 1, 3);
    __builtin_prefetch(&m_z.rec[iz], 1, 3);
#else
    (void)p;
#endif
}

void Span::Masked(const Proxy* p)
{
    for (Lane* lane : {&m_x, &m_z}) {
        Record& r = lane->rec[lane->indexOf[p->m_slot]];
        r.type = p->TypeBits();
        r.collide = p->CollideWith();
        r.group = p->Group();
    }
}

void Span::Lane::SetKey(uint32_t i, float key)
{
    unsorted = unsorted || std::isnan(key);
    min[i] = key;
}

void Span::Lane::RaiseBlock(uint32_t i, float max)
{
    float& bound = blockMax[i >> kBlockBits];
    if (max > bound) {
        bound = max;
    }
}

// Entries moved only among the blocks of [lo, hi]: each of them gets the greatest of their bounds.
void Span::Lane::RaiseBlocks(uint32_t lo, uint32_t hi)
{
    const uint32_t first = lo >> kBlockBits;
    const uint32_t last = hi >> kBlockBits;
    if (first == last) {
        return;
    }
    float bound = blockMax[first];
    for (uint32_t b = first + 1; b <= last; ++b) {
        bound = blockMax[b] > bound ? blockMax[b] : bound;
    }
    for (uint32_t b = first; b <= last; ++b) {
        blockMax[b] = bound;
    }
}

void Span::Lane::ExactBlocks(uint32_t from) const
{
    const uint32_t n = Size();
    blockMax.resize((n + kBlock - 1) >> kBlockBits);
    for (uint32_t b = from >> kBlockBits; b < blockMax.size(); ++b) {
        float bound = -std::numeric_limits<float>::infinity();
        const uint32_t end = std::min(n, (b + 1) << kBlockBits);
        for (uint32_t i = b << kBlockBits; i < end; ++i) {
            bound = rec[i].max > bound ? rec[i].max : bound;
        }
        blockMax[b] = bound;
    }
}

// Through local pointers: the build lets any store alias any object, so a store through the
// vector would otherwise make the loop read both vectors' addresses again at every step.
void Span::Lane::Renumber(uint32_t from, uint32_t to)
{
    const uint32_t* const slots = slot.data();
    uint32_t* const index = indexOf.data();
    for (uint32_t k = from; k <= to; ++k) {
        index[slots[k]] = k;
    }
}

// Before the first proxy whose minimum is greater than or equal to the new one's, so a new
// proxy precedes every proxy with an equal minimum; at the end when there is none. A lane that
// has never held an unordered key (NaN) since it was last empty is sorted, and that place is
// found by halving; otherwise (the walks may have left it out of order round such a key, even
// after the key has gone) the walk makes the same comparisons as a walk down a list, so
// values land where they would there.
void Span::Lane::Insert(const Entry& e)
{
    const uint32_t n = Size();
    uint32_t i = 0;
    if (!unsorted && !std::isnan(e.min)) {
        i = static_cast<uint32_t>(std::lower_bound(min.begin(), min.end(), e.min) - min.begin());
    } else {
        while (i < n && !(min[i] >= e.min)) {
            ++i;
        }
    }
    unsorted = unsorted || std::isnan(e.min);
    min.insert(min.begin() + i, e.min);
    rec.insert(rec.begin() + i, e.rec);
    slot.insert(slot.begin() + i, e.slot);
    if (indexOf.size() <= e.slot) {
        indexOf.resize(e.slot + 1);
    }
    Renumber(i, n);
    ExactBlocks(i);
}

void Span::Lane::Remove(uint32_t i)
{
    min.erase(min.begin() + i);
    rec.erase(rec.begin() + i);
    slot.erase(slot.begin() + i);
    if (i < Size()) {
        Renumber(i, Size() - 1);
    } else if (Size() == 0) {
        unsorted = false;
    }
    ExactBlocks(i);
}

// The proxy at `from` goes to `to`; the ones between shift by one towards where it was. Most
// moves after a tick's update pass a neighbour or two and shift element by element; a long one
// (a new object placed far from where it was made) moves each array's block at once.
void Span::Lane::Move(uint32_t from, uint32_t to)
{
    if (from == to) {
        return;
    }
    const float key = min[from];
    const Record moving = rec[from];
    const uint32_t movingSlot = slot[from];
    const uint32_t lo = from < to ? from : to;
    const uint32_t hi = from < to ? to : from;
    if (hi - lo > 8) {
        if (from < to) {
            std::copy(min.begin() + from + 1, min.begin() + to + 1, min.begin() + from);
            std::copy(rec.begin() + from + 1, rec.begin() + to + 1, rec.begin() + from);
            std::copy(slot.begin() + from + 1, slot.begin() + to + 1, slot.begin() + from);
        } else {
            std::copy_backward(min.begin() + to, min.begin() + from, min.begin() + from + 1);
            std::copy_backward(rec.begin() + to, rec.begin() + from, rec.begin() + from + 1);
            std::copy_backward(slot.begin() + to, slot.begin() + from, slot.begin() + from + 1);
        }
        min[to] = key;
        rec[to] = moving;
        slot[to] = movingSlot;
        Renumber(lo, hi);
        RaiseBlocks(lo, hi);
        return;
    }
    if (from < to) {
        for (uint32_t k = from; k < to; ++k) {
            min[k] = min[k + 1];
            rec[k] = rec[k + 1];
            slot[k] = slot[k + 1];
            indexOf[slot[k]] = k;
        }
    } else {
        for (uint32_t k = from; k > to; --k) {
            min[k] = min[k - 1];
            rec[k] = rec[k - 1];
            slot[k] = slot[k - 1];
            indexOf[slot[k]] = k;
        }
    }
    min[to] = key;
    rec[to] = moving;
    slot[to] = movingSlot;
    indexOf[movingSlot] = to;
    RaiseBlocks(from < to ? from : to, from < to ? to : from);
}

// An insertion step from the old position: a proxy moving towards the head stops behind the
// nearest proxy whose minimum is less than or equal to its own, one moving towards the tail
// stops before the nearest proxy whose minimum is greater than or equal to its own.
void Span::Lane::Resort(uint32_t i)
{
    const uint32_t n = Size();
    const float key = min[i];
    const bool afterPrev = i == 0 || !(key < min[i - 1]);
    const bool beforeNext = i + 1 == n || !(key > min[i + 1]);
    if (afterPrev && beforeNext) {
        return;
    }
    // Walk the order as it is without the proxy: index k there is k below i, k + 1 from i on.
    int64_t back = static_cast<int64_t>(i) - 1;
    while (back >= 0 && key < min[static_cast<uint32_t>(back)]) {
        --back;
    }
    uint32_t place = static_cast<uint32_t>(back + 1);
    while (place + 1 < n && key > min[place < i ? place : place + 1]) {
        ++place;
    }
    Move(i, place);
}

void Span::DetectCollisions(std::vector<std::pair<void*, void*>>& pairs) const
{
    m_x.ExactBlocks(0);
    if (m_countX > m_countZ) {
        m_z.Sweep(m_users, pairs, m_countZ);
        --m_countX;
    } else {
        m_x.Sweep(m_users, pairs, m_countX);
        --m_countZ;
    }
}

// For each proxy a in order, every later proxy b whose minimum does not pass a's maximum is one
// check; the pair is reported as (b, a) when b and a may collide: not in the same non-zero
// group, one's collide-with bits meet the other's type bits, and the boxes are not separated on
// any axis. Four candidates are tested at once where the arrays allow; the results are the same
// comparisons, taken in the same order of reporting.
void Span::Lane::Sweep(const std::vector<void*>& users, std::vector<std::pair<void*, void*>>& pairs,
                       int32_t& count) const
{
    count = 0;
    const uint32_t n = Size();
    const float* const keys = min.data();
    const Record* const recs = rec.data();
    const uint32_t* const slots = slot.data();
    for (uint32_t a = 0; a < n; ++a) {
        const Record& ra = recs[a];
        const float reach = ra.max;
        const float aMin = keys[a];
        void* const aUser = users[slots[a]];
        uint32_t b = a + 1;
        bool ended = false;
#if defined(__SSE2__)
        const __m128 vReach = _mm_set1_ps(reach);
        const __m128 vMin = _mm_set1_ps(aMin);
        const __m128 vMinY = _mm_set1_ps(ra.minY);
        const __m128 vMaxY = _mm_set1_ps(ra.maxY);
        const __m128 vMinW = _mm_set1_ps(ra.minW);
        const __m128 vMaxW = _mm_set1_ps(ra.maxW);
        const __m128i vType = _mm_set1_epi32(static_cast<int>(ra.type));
        const __m128i vCollide = _mm_set1_epi32(static_cast<int>(ra.collide));
        const __m128i vGroup = _mm_set1_epi32(ra.group);
        const __m128i zero = _mm_setzero_si128();
        for (; b + 4 <= n; b += 4) {
            const __m128 bMin = _mm_loadu_ps(&keys[b]);
            const int beyond = _mm_movemask_ps(_mm_cmpgt_ps(bMin, vReach));
            // The candidates before the first one that starts beyond a's reach.
            const int checked = beyond != 0 ? (beyond & -beyond) - 1 : 0xF;
            count += kBitsIn4[checked];
            if (checked != 0) {
                const float* r = &recs[b].max;
                // Four records' first halves become max, minW, maxW, minY: the bounds that part
                // most candidates. Only when one of the checked ones is not yet apart do the second
                // halves (maxY, type, collide, group) become columns too.
                __m128 bMax = _mm_load_ps(r), bMinW = _mm_load_ps(r + 8), bMaxW = _mm_load_ps(r + 16),
                       bMinY = _mm_load_ps(r + 24);
                _MM_TRANSPOSE4_PS(bMax, bMinW, bMaxW, bMinY);
                __m128 apart = _mm_or_ps(_mm_cmpgt_ps(bMin, vReach), _mm_cmpgt_ps(vMin, bMax));
                apart = _mm_or_ps(apart, _mm_cmpgt_ps(bMinW, vMaxW));
                apart = _mm_or_ps(apart, _mm_cmpgt_ps(vMinW, bMaxW));
                apart = _mm_or_ps(apart, _mm_cmpgt_ps(bMinY, vMaxY));
                if ((~_mm_movemask_ps(apart) & checked) != 0) {
                    __m128 bMaxY = _mm_load_ps(r + 4), bType = _mm_load_ps(r + 12), bCollide = _mm_load_ps(r + 20),
                           bGroup = _mm_load_ps(r + 28);
                    _MM_TRANSPOSE4_PS(bMaxY, bType, bCollide, bGroup);
                    apart = _mm_or_ps(apart, _mm_cmpgt_ps(vMinY, bMaxY));
                    __m128i refused =
                        _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(bCollide), vType), zero),
                                      _mm_cmpeq_epi32(_mm_and_si128(vCollide, _mm_castps_si128(bType)), zero));
                    if (ra.group != 0) {
                        refused = _mm_or_si128(refused, _mm_cmpeq_epi32(_mm_castps_si128(bGroup), vGroup));
                    }
                    refused = _mm_or_si128(refused, _mm_castps_si128(apart));
                    unsigned hits = static_cast<unsigned>(~_mm_movemask_ps(_mm_castsi128_ps(refused)) & checked);
                    while (hits != 0) {
                        const unsigned k = static_cast<unsigned>(__builtin_ctz(hits));
                        pairs.emplace_back(users[slots[b + k]], aUser);
                        hits &= hits - 1;
                    }
                }
            }
            if (beyond != 0) {
                ended = true;
                break;
            }
        }
#endif
        for (; !ended && b < n; ++b) {
            if (keys[b] > reach) {
                break;
            }
            ++count;
            const Record& rb = recs[b];
            if (rb.group != 0 && rb.group == ra.group) {
                continue;
            }
            if ((rb.collide & ra.type) == 0 && (ra.collide & rb.type) == 0) {
                continue;
            }
            if (aMin > rb.max || rb.minY > ra.maxY || ra.minY > rb.maxY || rb.minW > ra.maxW || ra.minW > rb.maxW) {
                continue;
            }
            pairs.emplace_back(users[slots[b]], aUser);
        }
    }
}

template <class Shape>
void Span::QueryAlongX(const Shape& shape, float lo, float hi, unsigned mask, std::vector<void*>& out) const
{
    const Lane& x = m_x;
    const uint32_t n = x.Size();
    // In a sorted lane a block whose maxima all fall short of lo holds no result, and passing it
    // cannot pass the walk's end: the first minimum beyond hi ends it wherever it lies.
    const bool skipping = !x.unsorted;
    for (uint32_t i = 0; i < n; ++i) {
        if (skipping && (i & (Lane::kBlock - 1)) == 0 && !(x.blockMax[i >> Lane::kBlockBits] >= lo)) {
            i += Lane::kBlock - 1;
            continue;
        }
        if (!(x.min[i] <= hi)) {
            break;
        }
        const Record& r = x.rec[i];
        if (r.max >= lo && (mask & r.type) != 0 &&
            Intersect(AABB(vector3(x.min[i], r.minY, r.minW), vector3(r.max, r.maxY, r.maxW)), shape)) {
            out.push_back(m_users[x.slot[i]]);
        }
    }
}

void Span::Query(const Segment& seg, unsigned mask, std::vector<void*>& out)
{
    const float a = seg.Origin.x;
    const float b = seg.Origin.x + seg.Direction.x;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    QueryAlongX(seg, lo, hi, mask, out);
}

void Span::Query(const Sphere& sphere, unsigned mask, std::vector<void*>& out)
{
    QueryAlongX(sphere, sphere.Center.x - sphere.Radius, sphere.Center.x + sphere.Radius, mask, out);
}

}  // namespace Internal
}  // namespace Collision
