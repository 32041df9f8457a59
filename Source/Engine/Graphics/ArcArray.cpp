/*
 * Turns overlapping circles into the outline of their union and produces the points to draw it.
 * Circles enter an array directly or as plane cuts of spheres, each starting as one full segment;
 * computeIntersections then cuts each overlapping pair, and render draws what is still visible.
 * Circles must therefore be added before the intersections are computed, as later ones stay uncut
 * until another call. The set repeats these steps for each of its planes, pairing plane and array
 * by index.
 */
#include "Source/Engine/Graphics/ArcArray.h"

#include <cmath>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

constexpr float kArcPi = 3.14159265f;
constexpr float kArcTwoPi = 6.2831855f;
constexpr float kArcStep = kArcPi / 32.0f;
// Table indices per radian (32 / pi).
constexpr float kArcStepsPerRadian = 10.185916f;
constexpr int kArcTableEntries = 81;
// Sixteen steps of pi / 32 make a quarter turn, and cos(a) = sin(a + pi / 2), so one table serves
// both functions.
constexpr int kArcCosineOffset = 16;
// The sine table's last usable sine index: its cosine is the table's last entry.
constexpr int kArcLastIndex = kArcTableEntries - 1 - kArcCosineOffset;
constexpr float kArcCentresApart = 0.001f;

}  // namespace

const float* ArcArray::sineTable()
{
    static const struct Table {
        float entries[kArcTableEntries];
        Table()
        {
            for (int i = 0; i < kArcTableEntries; ++i)
                entries[i] = std::sin(static_cast<float>(i) * kArcStep);
        }
    } table;
    return table.entries;
}

int ArcArray::tableIndex(float angle)
{
    const int index = static_cast<int>(angle * kArcStepsPerRadian);
    return index < 0 ? 0 : (index > kArcLastIndex ? kArcLastIndex : index);
}

float ArcArray::intoCircle(float angle)
{
    // One turn is enough for intersect: its sums of two polar angles, with or without the half
    // turn taken off, stay within one turn of the circle.
    if (angle > kArcTwoPi)
        return angle - kArcTwoPi;
    if (angle < 0.0f)
        return angle + kArcTwoPi;
    return angle;
}

// ---- Arcs ------------------------------------------------------------------------------------------

void ArcArray::Arc::addSegment(float start, float end, bool visible) { segments.push_back({start, end, visible}); }

void ArcArray::Arc::removeSegment(float start, float end)
{
    // A range from 5.356 to 0.927 is cut as 0 to 0.927 and then 5.356 to 2 pi. On a full circle
    // this leaves 0.927 to 5.356 plus two zero-length segments, which render skips.
    if (start > end) {
        removeSegment(0.0f, end);
        end = kArcTwoPi;
    }
    // The loop covers only the segments present at the start, and the tail of a split is appended
    // after it, since push_back may move the elements to the heap while `s` still refers to one.
    const size_t existing = segments.size();
    bool split = false;
    ArcSegment remembered;
    for (size_t i = 0; i < existing; ++i) {
        ArcSegment& s = segments[i];
        if (start >= s.start && s.end >= end) {
            remembered = s;
            split = true;
            s.end = start;
        } else if (s.start >= start && end >= s.end) {
            // A segment wholly inside the range is hidden, not erased, so indices stay put during
            // the loop.
            s.visible = false;
        } else if (start > s.start && s.end > start) {
            s.end = start;
        } else if (end > s.start && s.end > end) {
            s.start = end;
        }
    }
    if (split)
        addSegment(end, remembered.end, remembered.visible);
}

void ArcArray::Arc::intersect(Arc& other)
{
    Arc& a = *this;
    Arc& b = other;
    const vector3 delta = b.centre - a.centre;
    const float s = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
    if (s <= kArcCentresApart)
        return;
    const float diff = a.radius - b.radius;
    // Comparing squares avoids the root: with radii 10 and 3, b lies wholly inside a when the
    // centres are less than 7 apart.
    if (diff > 0.0f && s < diff * diff) {
        for (ArcSegment& segment : b.segments)
            segment.visible = false;
        return;
    }
    if (diff < 0.0f && s < diff * diff) {
        for (ArcSegment& segment : a.segments)
            segment.visible = false;
        return;
    }
    const float dist = std::sqrt(s);
    if (dist >= a.radius + b.radius - kArcCentresApart)
        return;
    const float ra2 = a.radius * a.radius;
    const float rb2 = b.radius * b.radius;
    const float dist2 = dist * dist;
    const float fourDist2 = 4.0f * dist2;
    const float chordA = dist2 - rb2 + ra2;
    // hA is the distance from a's centre to the common chord, along the line of centres, and m is
    // half the chord. Radii 5 and 5 with centres 6 apart give chordA = 36, hA = 3 and m = 4.
    const float hA = chordA / (2.0f * dist);
    const float radicandA = (ra2 * fourDist2 - chordA * chordA) / fourDist2;
    // Rounding can push the radicand below zero when the circles barely touch; it then counts as
    // zero and nothing is cut.
    const float m = radicandA > 0.0f ? std::sqrt(radicandA) : 0.0f;
    if (m == 0.0f)
        return;
    const float chordB = dist2 - ra2 + rb2;
    const float hB = chordB / (2.0f * dist);
    const float radicandB = (rb2 * fourDist2 - chordB * chordB) / fourDist2;
    const float n = radicandB > 0.0f ? std::sqrt(radicandB) : 0.0f;

    const float a0 = polarAngle(delta.x, delta.z);
    const float a1 = polarAngle(hA, m);
    const float a2 = polarAngle(hA, -m);
    const float a3 = polarAngle(hB, n);
    const float a4 = polarAngle(hB, -n);
    const float cutA1 = intoCircle(a0 + a1);
    const float cutA2 = intoCircle(a0 + a2);
    // Seen from b, the other centre lies in the opposite direction, hence the half turn. In the 5,
    // 5, 6 example along +x, a loses 5.356 to 0.927 through 0, and b loses 2.214 to 4.069, around
    // pi.
    const float cutB3 = intoCircle(a0 - kArcPi + a3);
    const float cutB4 = intoCircle(a0 - kArcPi + a4);
    a.removeSegment(cutA2, cutA1);
    b.removeSegment(cutB4, cutB3);
}

float ArcArray::polarAngle(float x, float z)
{
    // Dividing by the larger component keeps the atan argument within -1 to 1; the added constant
    // picks the quadrant.
    if (std::fabs(x) <= std::fabs(z)) {
        if (z <= 0.0f)
            return std::atan(x / -z) + 1.5f * kArcPi;
        return std::atan(-x / z) + 0.5f * kArcPi;
    }
    if (x <= 0.0f)
        return std::atan(z / x) + kArcPi;
    return std::atan(z / x);
}

// ---- Arrays ----------------------------------------------------------------------------------------

void ArcArray::addCircle(const vector3& centre, float radius, const vector4& colour)
{
    Arc arc;
    arc.centre = centre;
    arc.radius = radius;
    arc.colour = colour;
    arc.addSegment(0.0f, kArcTwoPi, true);
    m_arcs.push_back(arc);
}

void ArcArray::addSphere(const vector3& centre, float radius, const vector4& colour, float height)
{
    const float d = centre.y - height;
    if (std::fabs(d) >= radius)
        return;
    const float squared = radius * radius - d * d;
    // Written as a negated test so that a NaN is turned away too.
    if (!(squared > 0.0f))
        return;
    // A sphere of radius 5 whose centre is 3 above the plane gives a circle of radius 4.
    const float circle = std::sqrt(squared);
    if (circle > 0.0f)
        addCircle(vector3(centre.x, height, centre.z), circle, colour);
}

void ArcArray::computeIntersections()
{
    VRK::StdLib::Sort::sort(m_arcs.begin(), m_arcs.end(), sortCB);
    const size_t count = m_arcs.size();
    // A hidden arc is still compared, because intersect cuts by centre and radius whatever
    // segments remain.
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            Arc& a = m_arcs[i];
            Arc& b = m_arcs[j];
            const vector3 delta = b.centre - a.centre;
            const float reach = a.radius + b.radius;
            if (reach * reach > delta.x * delta.x + delta.y * delta.y + delta.z * delta.z)
                a.intersect(b);
        }
}

int ArcArray::segmentPoints(const vector3& centre, float radius, float start, float end, vector3* points)
{
    const float* table = sineTable();
    int count = 0;
    points[count++] = vector3(centre.x + radius * std::cos(start), centre.y, centre.z + radius * std::sin(start));
    for (int step = 1; count < kMaxSegmentPoints - 1; ++step) {
        const float t = start + static_cast<float>(step) * kArcStep;
        // The exact end is added after the loop, whose bound on count keeps one place free for it.
        if (!(t <= end))
            break;
        // The index is truncated, so inner points sit on table angles: from start 0.05 the first
        // step reaches 0.148, which is index 1, or 0.098. Arcs of equal radius and centre thus
        // share their inner points.
        const int index = tableIndex(t);
        points[count++] = vector3(centre.x + radius * table[index + kArcCosineOffset], centre.y,
                                  centre.z + radius * table[index]);
    }
    points[count++] = vector3(centre.x + radius * std::cos(end), centre.y, centre.z + radius * std::sin(end));
    return count;
}

int ArcArray::render() const
{
    int lines = 0;
    for (const Arc& arc : m_arcs)
        for (const ArcSegment& segment : arc.segments)
            if (segment.visible && segment.start < segment.end)
                lines += renderArcSegment(arc.centre, arc.radius, arc.colour, segment.start, segment.end);
    return lines;
}

// ---- Sets of planes --------------------------------------------------------------------------------

ArcArraySet::~ArcArraySet()
{
    // The set owns its planes and arrays through raw pointers, which is why it cannot be copied.
    for (ArcArray* array : m_arrays)
        delete array;
    for (Plane* plane : m_planes)
        delete plane;
}

void ArcArraySet::addPlane(float height, float scale, const vector4& colour)
{
    // With a plane at 0, one at 60 is refused along with its scale and colour, while one at
    // exactly 100 is added.
    for (const Plane* plane : m_planes)
        if (std::fabs(plane->height - height) < kPlaneSpacing)
            return;
    // Both vectors must grow together, since addSphere uses one index for the two. A new plane's
    // array starts empty, without the spheres added earlier.
    m_planes.push_back(new Plane{colour, height, scale});
    m_arrays.push_back(new ArcArray);
}

void ArcArraySet::addSphere(const vector3& centre, float radius)
{
    for (size_t i = 0; i < m_planes.size(); ++i)
        m_arrays[i]->addSphere(centre, m_planes[i]->scale * radius, m_planes[i]->colour, m_planes[i]->height);
}

void ArcArraySet::computeIntersections()
{
    for (ArcArray* array : m_arrays)
        array->computeIntersections();
}

void ArcArraySet::render() const
{
    for (const ArcArray* array : m_arrays)
        array->render();
}

void ArcArraySet::clear()
{
    for (ArcArray* array : m_arrays)
        array->clear();
}
