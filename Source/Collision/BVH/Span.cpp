#include "Source/Collision/BVH/Span.h"

namespace Collision {
namespace Internal {

// The two lists differ only in their links, their head and the coordinate they sort by.
struct Span::AxisX {
    static float Min(const Proxy* p) { return p->box.Min.x; }
    static float Max(const Proxy* p) { return p->box.Max.x; }
    static Proxy*& Prev(Proxy* p) { return p->m_prevX; }
    static Proxy*& Next(Proxy* p) { return p->m_nextX; }
    static Proxy*& Head(Span* s) { return s->m_headX; }
};

struct Span::AxisZ {
    static float Min(const Proxy* p) { return p->box.Min.z; }
    static float Max(const Proxy* p) { return p->box.Max.z; }
    static Proxy*& Prev(Proxy* p) { return p->m_prevZ; }
    static Proxy*& Next(Proxy* p) { return p->m_nextZ; }
    static Proxy*& Head(Span* s) { return s->m_headZ; }
};

Span::Proxy::Proxy(const AABB& box, void* userData, Span* owner)
    : Collision::Proxy(box, userData), m_owner(owner)
{
}

Span::Proxy::~Proxy()
{
    m_owner->Unlink<AxisX>(this);
    m_owner->Unlink<AxisZ>(this);
}

void Span::Proxy::Update(const AABB& newBox)
{
    box = newBox;
    m_owner->Resort<AxisX>(this);
    m_owner->Resort<AxisZ>(this);
}

Span::Proxy* Span::CreateProxy(const AABB& box, void* userData)
{
    Proxy* p = new Proxy(box, userData, this);
    Insert<AxisX>(p);
    Insert<AxisZ>(p);
    return p;
}

// Before the first proxy whose minimum is greater than or equal to the new one's, so a new
// proxy precedes every proxy with an equal minimum; at the end when there is none.
template <class Axis>
void Span::Insert(Proxy* p)
{
    const float key = Axis::Min(p);
    Proxy* before = nullptr;
    Proxy* at = Axis::Head(this);
    while (at != nullptr && !(Axis::Min(at) >= key)) {
        before = at;
        at = Axis::Next(at);
    }
    Axis::Prev(p) = before;
    Axis::Next(p) = at;
    if (before != nullptr) {
        Axis::Next(before) = p;
    } else {
        Axis::Head(this) = p;
    }
    if (at != nullptr) {
        Axis::Prev(at) = p;
    }
}

template <class Axis>
void Span::Unlink(Proxy* p)
{
    Proxy* prev = Axis::Prev(p);
    Proxy* next = Axis::Next(p);
    if (prev != nullptr) {
        Axis::Next(prev) = next;
    } else if (Axis::Head(this) == p) {
        Axis::Head(this) = next;
    }
    if (next != nullptr) {
        Axis::Prev(next) = prev;
    }
    Axis::Prev(p) = nullptr;
    Axis::Next(p) = nullptr;
}

// An insertion step from the old position: a proxy moving towards the head stops behind the
// nearest proxy whose minimum is less than or equal to its own, one moving towards the tail
// stops before the nearest proxy whose minimum is greater than or equal to its own.
template <class Axis>
void Span::Resort(Proxy* p)
{
    const float key = Axis::Min(p);
    Proxy* prev = Axis::Prev(p);
    Proxy* next = Axis::Next(p);
    const bool afterPrev = prev == nullptr || !(key < Axis::Min(prev));
    const bool beforeNext = next == nullptr || !(key > Axis::Min(next));
    if (afterPrev && beforeNext) {
        return;
    }
    Unlink<Axis>(p);

    Proxy* back = prev;
    while (back != nullptr && key < Axis::Min(back)) {
        back = Axis::Prev(back);
    }
    Proxy* after = back;
    Proxy* forward = back != nullptr ? Axis::Next(back) : Axis::Head(this);
    while (forward != nullptr && key > Axis::Min(forward)) {
        after = forward;
        forward = Axis::Next(forward);
    }

    Axis::Prev(p) = after;
    Axis::Next(p) = forward;
    if (after != nullptr) {
        Axis::Next(after) = p;
    } else {
        Axis::Head(this) = p;
    }
    if (forward != nullptr) {
        Axis::Prev(forward) = p;
    }
}

void Span::DetectCollisions(std::vector<std::pair<void*, void*>>& pairs) const
{
    if (m_countX > m_countZ) {
        Sweep<AxisZ>(pairs, m_countZ);
        --m_countX;
    } else {
        Sweep<AxisX>(pairs, m_countX);
        --m_countZ;
    }
}

template <class Axis>
void Span::Sweep(std::vector<std::pair<void*, void*>>& pairs, int32_t& count) const
{
    count = 0;
    Span* self = const_cast<Span*>(this);
    for (Proxy* a = Axis::Head(self); a != nullptr; a = Axis::Next(a)) {
        const float reach = Axis::Max(a);
        for (Proxy* b = Axis::Next(a); b != nullptr; b = Axis::Next(b)) {
            if (Axis::Min(b) > reach) {
                break;
            }
            ++count;
            if (Intersect(b, a)) {
                pairs.emplace_back(b->userData, a->userData);
            }
        }
    }
}

template <class Shape>
void Span::QueryAlongX(const Shape& shape, float lo, float hi, unsigned mask, std::vector<void*>& out) const
{
    for (Proxy* p = m_headX; p != nullptr; p = p->m_nextX) {
        if (!(p->box.Min.x <= hi)) {
            break;
        }
        if (p->box.Max.x >= lo && Intersect(p, shape, mask)) {
            out.push_back(p->userData);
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
