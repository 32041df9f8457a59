#include "Source/Collision/BVH/Span.h"

#include <algorithm>
#include <type_traits>

#include "Source/Collision/Intersect/Intersect.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Collision {
namespace Internal {

namespace {

// Calls f on every array of a lane, so that a move or an insertion treats them all alike.
template <class Lane, class F>
void EachArray(Lane& lane, F f)
{
    f(lane.min);
    f(lane.max);
    f(lane.minY);
    f(lane.maxY);
    f(lane.minW);
    f(lane.maxW);
    f(lane.type);
    f(lane.collide);
    f(lane.group);
    f(lane.user);
    f(lane.slot);
}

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
    box = newBox;
    m_owner->Moved(this);
}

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

Span::Entry Span::EntryX(const Proxy* p)
{
    const AABB& b = p->box;
    return {b.Min.x, b.Max.x, b.Min.y, b.Max.y, b.Min.z, b.Max.z, p->TypeBits(), p->CollideWith(), p->Group(),
            p->userData, p->m_slot};
}

Span::Entry Span::EntryZ(const Proxy* p)
{
    const AABB& b = p->box;
    return {b.Min.z, b.Max.z, b.Min.y, b.Max.y, b.Min.x, b.Max.x, p->TypeBits(), p->CollideWith(), p->Group(),
            p->userData, p->m_slot};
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
    }
    Proxy* p = new Proxy(box, userData, this, slot);
    m_proxies[slot] = p;
    m_x.Insert(EntryX(p));
    m_z.Insert(EntryZ(p));
    return p;
}

void Span::Remove(Proxy* p)
{
    m_x.Remove(m_x.indexOf[p->m_slot]);
    m_z.Remove(m_z.indexOf[p->m_slot]);
    m_proxies[p->m_slot] = nullptr;
    m_freeSlots.push_back(p->m_slot);
}

void Span::Moved(const Proxy* p)
{
    const AABB& b = p->box;
    const uint32_t ix = m_x.indexOf[p->m_slot];
    const uint32_t iz = m_z.indexOf[p->m_slot];
    m_x.SetBounds(ix, b.Min.x, b.Max.x, b.Min.y, b.Max.y, b.Min.z, b.Max.z);
    m_z.SetBounds(iz, b.Min.z, b.Max.z, b.Min.y, b.Max.y, b.Min.x, b.Max.x);
    m_x.Resort(ix);
    m_z.Resort(iz);
}

void Span::Masked(const Proxy* p)
{
    for (Lane* lane : {&m_x, &m_z}) {
        const uint32_t i = lane->indexOf[p->m_slot];
        lane->type[i] = p->TypeBits();
        lane->collide[i] = p->CollideWith();
        lane->group[i] = p->Group();
    }
}

void Span::Lane::Set(uint32_t i, const Entry& e)
{
    min[i] = e.min;
    max[i] = e.max;
    minY[i] = e.minY;
    maxY[i] = e.maxY;
    minW[i] = e.minW;
    maxW[i] = e.maxW;
    type[i] = e.type;
    collide[i] = e.collide;
    group[i] = e.group;
    user[i] = e.user;
    slot[i] = e.slot;
}

void Span::Lane::SetBounds(uint32_t i, float lo, float hi, float loY, float hiY, float loW, float hiW)
{
    min[i] = lo;
    max[i] = hi;
    minY[i] = loY;
    maxY[i] = hiY;
    minW[i] = loW;
    maxW[i] = hiW;
}

void Span::Lane::Renumber(uint32_t from, uint32_t to)
{
    for (uint32_t k = from; k <= to; ++k) {
        indexOf[slot[k]] = k;
    }
}

// Before the first proxy whose minimum is greater than or equal to the new one's, so a new
// proxy precedes every proxy with an equal minimum; at the end when there is none. The walk
// makes the same comparisons as a walk down a list, so unordered values (NaN) land where
// they would there.
void Span::Lane::Insert(const Entry& e)
{
    const uint32_t n = Size();
    uint32_t i = 0;
    while (i < n && !(min[i] >= e.min)) {
        ++i;
    }
    EachArray(*this, [i](auto& v) { v.insert(v.begin() + i, typename std::decay_t<decltype(v)>::value_type{}); });
    Set(i, e);
    if (indexOf.size() <= e.slot) {
        indexOf.resize(e.slot + 1);
    }
    Renumber(i, n);
}

void Span::Lane::Remove(uint32_t i)
{
    EachArray(*this, [i](auto& v) { v.erase(v.begin() + i); });
    if (i < Size()) {
        Renumber(i, Size() - 1);
    }
}

// The proxy at `from` goes to `to`; the ones between shift by one towards where it was. Most
// moves after a tick's update pass a neighbour or two and shift element by element; a long one
// moves each array's block at once.
void Span::Lane::Move(uint32_t from, uint32_t to)
{
    if (from == to) {
        return;
    }
    const uint32_t lo = from < to ? from : to;
    const uint32_t hi = from < to ? to : from;
    const bool shortMove = hi - lo <= 8;
    EachArray(*this, [from, to, shortMove](auto& v) {
        const auto moving = v[from];
        if (from < to) {
            if (shortMove) {
                for (uint32_t k = from; k < to; ++k) {
                    v[k] = v[k + 1];
                }
            } else {
                std::copy(v.begin() + from + 1, v.begin() + to + 1, v.begin() + from);
            }
        } else {
            if (shortMove) {
                for (uint32_t k = from; k > to; --k) {
                    v[k] = v[k - 1];
                }
            } else {
                std::copy_backward(v.begin() + to, v.begin() + from, v.begin() + from + 1);
            }
        }
        v[to] = moving;
    });
    Renumber(lo, hi);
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
    if (m_countX > m_countZ) {
        m_z.Sweep(pairs, m_countZ);
        --m_countX;
    } else {
        m_x.Sweep(pairs, m_countX);
        --m_countZ;
    }
}

// For each proxy a in order, every later proxy b whose minimum does not pass a's maximum is one
// check; the pair is reported as (b, a) when b and a may collide: not in the same non-zero
// group, one's collide-with bits meet the other's type bits, and the boxes are not separated on
// any axis. Four candidates are tested at once where the arrays allow; the results are the
// same comparisons, taken in the same order of reporting.
void Span::Lane::Sweep(std::vector<std::pair<void*, void*>>& pairs, int32_t& count) const
{
    count = 0;
    const uint32_t n = Size();
    for (uint32_t a = 0; a < n; ++a) {
        const float reach = max[a];
        const float aMin = min[a], aMinY = minY[a], aMaxY = maxY[a], aMinW = minW[a], aMaxW = maxW[a];
        const uint32_t aType = type[a], aCollide = collide[a];
        const int32_t aGroup = group[a];
        void* const aUser = user[a];
        uint32_t b = a + 1;
        bool ended = false;
#if defined(__SSE2__)
        const __m128 vReach = _mm_set1_ps(reach);
        const __m128 vMin = _mm_set1_ps(aMin);
        const __m128 vMinY = _mm_set1_ps(aMinY);
        const __m128 vMaxY = _mm_set1_ps(aMaxY);
        const __m128 vMinW = _mm_set1_ps(aMinW);
        const __m128 vMaxW = _mm_set1_ps(aMaxW);
        const __m128i vType = _mm_set1_epi32(static_cast<int>(aType));
        const __m128i vCollide = _mm_set1_epi32(static_cast<int>(aCollide));
        const __m128i vGroup = _mm_set1_epi32(aGroup);
        const __m128i zero = _mm_setzero_si128();
        for (; b + 4 <= n; b += 4) {
            const __m128 bMin = _mm_loadu_ps(&min[b]);
            const int beyond = _mm_movemask_ps(_mm_cmpgt_ps(bMin, vReach));
            // The candidates before the first one that starts beyond a's reach.
            const int checked = beyond != 0 ? (beyond & -beyond) - 1 : 0xF;
            count += kBitsIn4[checked];
            if (checked != 0) {
                __m128 apart = _mm_or_ps(_mm_cmpgt_ps(bMin, vReach), _mm_cmpgt_ps(vMin, _mm_loadu_ps(&max[b])));
                apart = _mm_or_ps(apart, _mm_cmpgt_ps(_mm_loadu_ps(&minY[b]), vMaxY));
                apart = _mm_or_ps(apart, _mm_cmpgt_ps(vMinY, _mm_loadu_ps(&maxY[b])));
                apart = _mm_or_ps(apart, _mm_cmpgt_ps(_mm_loadu_ps(&minW[b]), vMaxW));
                apart = _mm_or_ps(apart, _mm_cmpgt_ps(vMinW, _mm_loadu_ps(&maxW[b])));
                const __m128i bType = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&type[b]));
                const __m128i bCollide = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&collide[b]));
                __m128i refused = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(bCollide, vType), zero),
                                                _mm_cmpeq_epi32(_mm_and_si128(vCollide, bType), zero));
                if (aGroup != 0) {
                    const __m128i bGroup = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&group[b]));
                    refused = _mm_or_si128(refused, _mm_cmpeq_epi32(bGroup, vGroup));
                }
                refused = _mm_or_si128(refused, _mm_castps_si128(apart));
                unsigned hits = static_cast<unsigned>(~_mm_movemask_ps(_mm_castsi128_ps(refused)) & checked);
                while (hits != 0) {
                    const unsigned k = static_cast<unsigned>(__builtin_ctz(hits));
                    pairs.emplace_back(user[b + k], aUser);
                    hits &= hits - 1;
                }
            }
            if (beyond != 0) {
                ended = true;
                break;
            }
        }
#endif
        for (; !ended && b < n; ++b) {
            if (min[b] > reach) {
                break;
            }
            ++count;
            if (group[b] != 0 && group[b] == aGroup) {
                continue;
            }
            if ((collide[b] & aType) == 0 && (aCollide & type[b]) == 0) {
                continue;
            }
            if (min[b] > reach || aMin > max[b] || minY[b] > aMaxY || aMinY > maxY[b] || minW[b] > aMaxW ||
                aMinW > maxW[b]) {
                continue;
            }
            pairs.emplace_back(user[b], aUser);
        }
    }
}

template <class Shape>
void Span::QueryAlongX(const Shape& shape, float lo, float hi, unsigned mask, std::vector<void*>& out) const
{
    const Lane& x = m_x;
    const uint32_t n = x.Size();
    for (uint32_t i = 0; i < n; ++i) {
        if (!(x.min[i] <= hi)) {
            break;
        }
        if (x.max[i] >= lo && (mask & x.type[i]) != 0 &&
            Intersect(AABB(vector3(x.min[i], x.minY[i], x.minW[i]), vector3(x.max[i], x.maxY[i], x.maxW[i])), shape)) {
            out.push_back(x.user[i]);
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
