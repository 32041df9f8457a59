// Horizontal circles kept as lists of angular segments, cut where another circle of the same array
// covers them, so that a group of overlapping circles draws as the outline of their union.
// ArcArraySet keeps one array per horizontal reference plane; a sphere added to the set gives the
// circle where each plane cuts it. Drawing only: nothing here feeds the simulation.
//
// Angles run from the +x axis towards the +z axis, in radians from 0 to 2 pi; the point at angle a
// of a circle with centre c and radius r is (c.x + r cos a, c.y, c.z + r sin a).
#pragma once

#include <cstddef>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

// A vector that keeps its first N elements in place and moves to the heap only beyond them.
// Elements must be cheap to copy and default-constructible.
template<class T, size_t N>
class InPlaceVector {
public:
    InPlaceVector() = default;
    InPlaceVector(const InPlaceVector& other) { *this = other; }
    InPlaceVector& operator=(const InPlaceVector& other)
    {
        if (this == &other)
            return *this;
        m_size = other.m_size;
        m_heap = other.m_heap;
        for (size_t i = 0; i < N; ++i)
            m_inPlace[i] = other.m_inPlace[i];
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    bool onHeap() const { return m_size > N; }
    T* begin() { return onHeap() ? m_heap.data() : m_inPlace; }
    T* end() { return begin() + m_size; }
    const T* begin() const { return onHeap() ? m_heap.data() : m_inPlace; }
    const T* end() const { return begin() + m_size; }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }
    void push_back(const T& value)
    {
        if (m_size < N) {
            m_inPlace[m_size++] = value;
            return;
        }
        if (m_size == N)
            m_heap.assign(m_inPlace, m_inPlace + N);
        m_heap.push_back(value);
        ++m_size;
    }
    void clear()
    {
        m_heap.clear();
        m_size = 0;
    }

private:
    T m_inPlace[N] = {};
    std::vector<T> m_heap;
    size_t m_size = 0;
};

class ArcArray {
public:
    struct ArcSegment {
        float start = 0.0f;
        float end = 0.0f;
        bool visible = true;
    };

    struct Arc {
        vector3 centre;
        float radius = 0.0f;
        vector4 colour;
        InPlaceVector<ArcSegment, 4> segments;

        void addSegment(float start, float end, bool visible);
        // Cuts the range out of the arc; a start above the end wraps through 0.
        void removeSegment(float start, float end);
        // Cuts both arcs where each lies inside the other's circle: a circle wholly inside the
        // other loses every segment; concentric (centres within 0.001 squared) and touching
        // circles keep theirs.
        void intersect(Arc& other);
    };

    // The most points one segment is drawn through: its two exact ends and every table angle
    // between them.
    static constexpr int kMaxSegmentPoints = 66;

    ArcArray() = default;

    // An arc with one visible segment from 0 to 2 pi.
    void addCircle(const vector3& centre, float radius, const vector4& colour);
    // The circle where the plane y = height cuts the sphere; nothing when it does not cut it.
    void addSphere(const vector3& centre, float radius, const vector4& colour, float height);
    // Orders the arcs by their centres' x (the compatible sort), then cuts every overlapping pair.
    void computeIntersections();
    // Every visible segment whose start lies below its end, into the line batch the caller has
    // started. Returns the number of lines claimed.
    int render() const;
    // The lines claimed (0 when the batch had no room).
    int renderArcSegment(const vector3& centre, float radius, const vector4& colour, float start, float end) const;
    // The points a segment is drawn through (at most kMaxSegmentPoints into `points`): the exact
    // start, the sine table's angles between the ends, the exact end. Returns their number.
    static int segmentPoints(const vector3& centre, float radius, float start, float end, vector3* points);
    // The polar angle of (x, z) in (-pi/4, 7pi/4], from +x towards +z.
    static float polarAngle(float x, float z);
    // The sine table: entry i holds sin(i pi / 32) for i = 0..80 (cosines 16 entries on); filled on
    // first use.
    static const float* sineTable();
    // The table entry of an angle (whole steps of pi / 32), kept within the entries whose cosine the
    // table also holds (0..64).
    static int tableIndex(float angle);
    // An angle one turn past either end of 0..2 pi brought back into it.
    static float intoCircle(float angle);

    static bool sortCB(const Arc& a, const Arc& b) { return a.centre.x < b.centre.x; }

    // Removes every arc.
    void clear();
    const InPlaceVector<Arc, 4>& arcs() const { return m_arcs; }
    InPlaceVector<Arc, 4>& arcs() { return m_arcs; }

private:
    InPlaceVector<Arc, 4> m_arcs;
};

class ArcArraySet {
public:
    struct Plane {
        vector4 colour;
        float height = 0.0f;
        // Applied to the radii of the spheres added.
        float scale = 1.0f;
    };

    // Planes closer than this in height to one of the set are not added.
    static constexpr float kPlaneSpacing = 100.0f;

    ArcArraySet() = default;
    ~ArcArraySet();
    ArcArraySet(const ArcArraySet&) = delete;
    ArcArraySet& operator=(const ArcArraySet&) = delete;

    // Nothing when a plane of the set lies within 100 of this height; else a new plane with an
    // empty array.
    void addPlane(float height, float scale, const vector4& colour);
    // The sphere's circle on every plane, its radius times the plane's scale, in its colour.
    void addSphere(const vector3& centre, float radius);
    void computeIntersections();
    void render() const;
    // Empties every array; the planes stay.
    void clear();

    size_t planeCount() const { return m_planes.size(); }
    const Plane& plane(size_t i) const { return *m_planes[i]; }
    const ArcArray& array(size_t i) const { return *m_arrays[i]; }

private:
    std::vector<ArcArray*> m_arrays;
    std::vector<Plane*> m_planes;
};
