/*
 * Plans routes round boxes enlarged so that the mover can be treated as a point. addObject
 * collects the obstacles; a plan moves ends that lie in an obstacle out of it, finds the nearest
 * obstacle on the last leg, has it insert corner points and, if asked, cuts out points that are
 * not needed. findPath goes round one obstacle after another, while findPathForShipAvoidance
 * handles one and gives only the next point. Spare route nodes and the obstacle pool are static
 * and shared, so planning must stay on one thread.
 */
#include "Source/Engine/Avoidance/PathFinder.h"

#include <cmath>
#include <iterator>

#include "Source/Engine/FixedSizeObjAllocator.h"

namespace {

// Faces 0 to 5 are +x, -x, +z, -z, +y and -y. The tables are indexed by OBB_Face, and getHitDist
// casts an index straight to it, so the orders must agree.
const int kAxis[6] = {0, 0, 2, 2, 1, 1};
const float kSign[6] = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
const int kOpposite[6] = {1, 0, 3, 2, 5, 4};

FixedSizeObjAllocator<PathFinderObstacleOBB, 500>& ObstaclePool()
{
    static FixedSizeObjAllocator<PathFinderObstacleOBB, 500> pool("PathFinderObstacleOBB");
    return pool;
}

float& At(vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
float At(const vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

vector3 Normalised(const vector3& v, const vector3& fallback)
{
    if (v.lengthSquared() == 0.0f)
        return fallback;
    vector3 n = v;
    n.normalize();
    return n;
}

// The outward normal of a face in the box's own frame.
vector3 FaceNormal(int face)
{
    vector3 n = vector3::zero;
    At(n, kAxis[face]) = kSign[face];
    return n;
}

// The middle of the edge shared by two faces (on different axes).
vector3 EdgeMiddle(const float* e, int f1, int f2)
{
    vector3 c = vector3::zero;
    At(c, kAxis[f1]) = kSign[f1] * e[kAxis[f1]];
    At(c, kAxis[f2]) = kSign[f2] * e[kAxis[f2]];
    return c;
}

// The distance between two points measured on two axes only.
float DistanceOnAxes(const vector3& a, const vector3& b, int axis1, int axis2)
{
    const float d1 = At(a, axis1) - At(b, axis1);
    const float d2 = At(a, axis2) - At(b, axis2);
    return std::sqrt(d1 * d1 + d2 * d2);
}

// The ship-avoidance route, kept for all calls.
std::list<vector3>& ShipPath()
{
    static std::list<vector3> path;
    return path;
}

// Nodes taken out of routes wait here to be spliced into the next: every avoiding ship plans a
// route every tick, and once the longest route has been seen planning allocates nothing.
std::list<vector3>& SpareNodes()
{
    static std::list<vector3> spare;
    return spare;
}

// Puts a point in front of `before`, allocating only when there is no spare node. Iterators to the
// other nodes stay valid, which the planners rely on.
std::list<vector3>::iterator Insert(std::list<vector3>& path, std::list<vector3>::iterator before, const vector3& point)
{
    std::list<vector3>& spare = SpareNodes();
    if (spare.empty())
        return path.insert(before, point);
    path.splice(before, spare, spare.begin());
    const std::list<vector3>::iterator node = std::prev(before);
    *node = point;
    return node;
}

// The nodes change lists instead of being freed. An iterator to one stays usable but then walks
// the spare list, so callers must not go on from it.
void Release(std::list<vector3>& path, std::list<vector3>::iterator first, std::list<vector3>::iterator last)
{
    SpareNodes().splice(SpareNodes().end(), path, first, last);
}

}  // namespace

// Obstacles ---------------------------------------------------------------------------------------

void* PathFinderObstacleOBB::operator new(size_t) noexcept { return ObstaclePool().allocate(); }

void PathFinderObstacleOBB::operator delete(void* slot) noexcept { ObstaclePool().release(slot); }

// Encloses the box over its movement during the coming second: the centre goes half a second ahead
// and each half extent grows by that half step along its axis. Before the mover's size is added,
// an extent of 100 and a speed of 40 along the axis give 120 + 20 = 140 about a centre 20 ahead,
// covering -120 to 160.
PathFinderObstacleOBB::PathFinderObstacleOBB(const Collision::OBB& box, const vector3& extent, const vector3& velocity,
                                             float extra)
{
    const vector3 halfSecond = velocity * 0.5f;
    for (int i = 0; i < 3; ++i) {
        const vector3 axis = box.Axis(i);
        m_axes[i] = axis;
        // The three products project the mover's half size, given on the world axes, onto this
        // axis. Adding them here is what lets the planning treat the mover as a point.
        m_halfExtents[i] = 1.2f * At(box.Extents, i) + std::fabs(dot(axis, halfSecond)) +
                           std::fabs(axis.x * extent.x) + std::fabs(axis.y * extent.y) +
                           std::fabs(axis.z * extent.z) + extra;
    }
    m_centre = box.Center + halfSecond;
}

// Relies on axes of unit length at right angles to each other, as does toWorld, which undoes this.
vector3 PathFinderObstacleOBB::toLocal(const vector3& world) const
{
    const vector3 d = world - m_centre;
    return vector3(dot(m_axes[0], d), dot(m_axes[1], d), dot(m_axes[2], d));
}

vector3 PathFinderObstacleOBB::toWorld(const vector3& local) const
{
    return m_centre + m_axes[0] * local.x + m_axes[1] * local.y + m_axes[2] * local.z;
}

bool PathFinderObstacleOBB::isPointInsideOrOnEdge(const vector3& p) const
{
    const vector3 d = p - m_centre;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dot(m_axes[i], d)) > m_halfExtents[i])
            return false;
    }
    return true;
}

// Moves the point straight out through the face with the smallest gap and leaves its other two
// coordinates alone. With half extents of 100 and a margin of 5, local (90, 10, 0) becomes (105,
// 10, 0).
vector3 PathFinderObstacleOBB::getClosestPointOnEdge(const vector3& p, float margin) const
{
    vector3 l = toLocal(p);
    int nearest = 0;
    float best = 0.0f;
    for (int face = 0; face < 6; ++face) {
        const int axis = kAxis[face];
        const float gap = std::fabs(kSign[face] * m_halfExtents[axis] - At(l, axis));
        if (face == 0 || gap < best) {
            best = gap;
            nearest = face;
        }
    }
    const int axis = kAxis[nearest];
    At(l, axis) = kSign[nearest] * (m_halfExtents[axis] + margin);
    return toWorld(l);
}

// Both points are in the box's own frame. A face counts if `a` is on or outside its plane and the
// segment heads inwards, so a start inside the box meets no face and gives false.
bool PathFinderObstacleOBB::getHitDist(const vector3& a, const vector3& b, OBB_Face& face, float* distance) const
{
    for (int f = 0; f < 6; ++f) {
        const int k = kAxis[f];
        const float sign = kSign[f];
        const float o = sign * At(a, k) - m_halfExtents[k];
        const float along = At(b, k) - At(a, k);
        if (!(o >= 0.0f && sign * along < 0.0f))
            continue;
        const float span = std::fabs(along);
        // From x = 300 to -300 with a half extent of 100, o is 200, span 600 and t a third, so p.x
        // is 100, on the face.
        const float t = o / span;
        const vector3 p = a + (b - a) * t;
        bool within = true;
        for (int other = 0; other < 3; ++other) {
            if (other != k && std::fabs(At(p, other)) > m_halfExtents[other])
                within = false;
        }
        if (!within)
            continue;
        // The entry face: the segment may still end before reaching it.
        if (o > span)
            return false;
        face = static_cast<OBB_Face>(f);
        if (distance != nullptr)
            *distance = (p - a).length();
        return true;
    }
    return false;
}

bool PathFinderObstacleOBB::isHitBySegment(const vector3& from, const vector3& to, float* distance) const
{
    OBB_Face face = OBB_None;
    return getHitDist(toLocal(from), toLocal(to), face, distance);
}

// Looks only at the leg from `from` to the node after it, adds the points needed to go round this
// box and returns the last one added, from which the caller plans on; `from` itself when none was
// added.
std::list<vector3>::iterator PathFinderObstacleOBB::findPathAround(std::list<vector3>& path,
                                                                   std::list<vector3>::iterator from,
                                                                   float margin) const
{
    const std::list<vector3>::iterator next = std::next(from);
    if (next == path.end())
        return from;
    const vector3 a = toLocal(*from);
    const vector3 b = toLocal(*next);
    const vector3 u = Normalised(b - a, vector3(0.0f, 0.0f, 1.0f));
    OBB_Face entry = OBB_None;
    float entryDistance = 0.0f;
    if (!getHitDist(a, b, entry, &entryDistance))
        return from;
    const vector3 pIn = a + u * entryDistance;
    OBB_Face exit = OBB_None;
    float exitDistance = 0.0f;
    // The exit is found by following the leg backwards: the face met first from the far end is
    // where the segment leaves.
    if (!getHitDist(b, a, exit, &exitDistance)) {
        // The end lies inside: it stops where the segment enters.
        *next = toWorld(pIn);
        return from;
    }
    const vector3 pOut = b - u * exitDistance;
    if (entry == exit)
        return from;
    const float* e = m_halfExtents;
    const vector3 nIn = FaceNormal(entry);
    const vector3 nOut = FaceNormal(exit);
    if (exit != kOpposite[entry]) {
        // Round the shared edge.
        const vector3 r = Normalised(cross(nIn, nOut), vector3::zero);
        const vector3 m = Normalised(nIn + nOut, vector3::zero);
        const vector3 c = EdgeMiddle(e, entry, exit);
        const float d1 = DistanceOnAxes(c, pIn, kAxis[entry], kAxis[exit]);
        const float d2 = DistanceOnAxes(c, pOut, kAxis[entry], kAxis[exit]);
        // Unfolds the two faces flat, where the shortest way is a straight line, and finds where
        // it crosses the edge. With the points 30 and 90 from the edge, w is 0.75, so positions of
        // 0 and 40 along it put the corner at 10.
        const float w = d1 + d2 != 0.0f ? d2 / (d1 + d2) : 0.0f;
        const vector3 corner = c + r * (w * dot(r, pIn) + (1.0f - w) * dot(r, pOut)) + m * margin;
        Insert(path, next, toWorld(pIn));
        return Insert(path, next, toWorld(corner));
    }
    // Through to the opposite face: over the side face that makes the shortest way.
    bool found = false;
    float bestLength = 0.0f;
    vector3 best1, best2;
    for (int f = 0; f < 6; ++f) {
        if (f == entry || f == kOpposite[entry])
            continue;
        const vector3 nSide = FaceNormal(f);
        const vector3 r = Normalised(cross(nIn, nSide), vector3::zero);
        const vector3 m1 = Normalised(nIn + nSide, vector3::zero);
        const vector3 m2 = Normalised(nSide + nOut, vector3::zero);
        const vector3 c1 = EdgeMiddle(e, entry, f);
        const vector3 c2 = EdgeMiddle(e, f, exit);
        const float d1 = DistanceOnAxes(c1, pIn, kAxis[entry], kAxis[f]);
        const float d2 = DistanceOnAxes(c2, pOut, kAxis[f], kAxis[exit]);
        // How far the way shifts along r for each unit travelled over the three unfolded faces.
        // With 50 to each edge, a box 200 deep and positions of 0 and 60, k is 60 / 300 = 0.2, so
        // the edges are crossed at 10 and 50.
        const float k = (dot(r, pOut) - dot(r, pIn)) / (2.0f * e[kAxis[entry]] + d1 + d2);
        const vector3 p1 = c1 + r * (dot(r, pIn) + d1 * k) + m1 * margin;
        const vector3 p2 = c2 + r * (dot(r, pOut) - d2 * k) + m2 * margin;
        const float length = (pIn - p1).length() + (p1 - p2).length() + (p2 - pOut).length();
        if (!found || length < bestLength) {
            found = true;
            bestLength = length;
            best1 = p1;
            best2 = p2;
        }
    }
    Insert(path, next, toWorld(pIn));
    Insert(path, next, toWorld(best1));
    return Insert(path, next, toWorld(best2));
}

// The path finder ---------------------------------------------------------------------------------

PathFinder::PathFinder(float margin, bool optimize, bool) : m_margin(margin), m_optimize(optimize)
{
    m_obstacles.reserve(8);
}

PathFinder::~PathFinder() { clearObjects(); }

void PathFinder::addObject(const Collision::OBB& box, const vector3& extent, const vector3& velocity, float extra)
{
    auto* obstacle = new PathFinderObstacleOBB(box, extent, velocity, extra);
    // The class's operator new is noexcept, so a null from the pool skips the constructor and
    // arrives here; that obstacle is then left out.
    if (obstacle != nullptr)
        m_obstacles.push_back(obstacle);
}

// The finder owns its obstacles; deleting them hands their slots back to the pool.
void PathFinder::clearObjects()
{
    for (PathFinderObstacleOBB* obstacle : m_obstacles)
        delete obstacle;
    m_obstacles.clear();
}

// Returns the number of obstacles when none is hit. `skip`, if given, must have an entry for every
// obstacle, and the first added wins a tie.
size_t PathFinder::nearestHit(const vector3& from, const vector3& to, const std::vector<bool>* skip) const
{
    size_t nearest = m_obstacles.size();
    float nearestDistance = 0.0f;
    for (size_t i = 0; i < m_obstacles.size(); ++i) {
        float distance = 0.0f;
        if ((skip == nullptr || !(*skip)[i]) && m_obstacles[i]->isHitBySegment(from, to, &distance) &&
            (nearest == m_obstacles.size() || distance < nearestDistance)) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Leaves the route as the true start, the moved start if there is one, and the end, so the last
// two nodes are the leg still to be planned. The old route's nodes go to the spares.
vector3 PathFinder::beginRoute(const vector3& start, const vector3& end, std::list<vector3>& path, bool& startMoved,
                               bool& moved) const
{
    Release(path, path.begin(), path.end());
    Insert(path, path.end(), start);
    vector3 s = start;
    vector3 e = end;
    moveEndsOut(s, e, startMoved, moved);
    if (startMoved)
        Insert(path, path.end(), s);
    Insert(path, path.end(), e);
    return e;
}

// Each obstacle tests the ends as the earlier ones left them, so the outcome depends on the order
// of adding. The flags are only ever set, so the caller must clear them first.
void PathFinder::moveEndsOut(vector3& s, vector3& e, bool& startMoved, bool& moved) const
{
    for (const PathFinderObstacleOBB* obstacle : m_obstacles) {
        if (obstacle->isPointInsideOrOnEdge(s)) {
            s = obstacle->getClosestPointOnEdge(s, m_margin);
            startMoved = true;
            moved = true;
        }
        if (obstacle->isPointInsideOrOnEdge(e)) {
            e = obstacle->getClosestPointOnEdge(e, m_margin);
            moved = true;
        }
    }
}

// Goes round the nearest obstacle only and hands back a single point. Returns false, with the
// target as the waypoint, when the way is clear and neither end had to move.
bool PathFinder::findPathForShipAvoidance(const vector3& position, const vector3& target, vector3& waypoint)
{
    if (m_obstacles.empty()) {
        waypoint = target;
        return false;
    }
    std::list<vector3>& path = ShipPath();
    bool startMoved = false;
    bool moved = false;
    const vector3 e = beginRoute(position, target, path, startMoved, moved);
    const std::list<vector3>::iterator before = std::prev(std::prev(path.end()));
    const size_t nearest = nearestHit(*before, e, nullptr);
    if (nearest == m_obstacles.size() && !moved) {
        waypoint = target;
        return false;
    }
    if (nearest != m_obstacles.size())
        m_obstacles[nearest]->findPathAround(path, before, m_margin);
    if (m_optimize)
        optimizePath(path);
    Release(path, path.begin(), std::next(path.begin()));
    // The first node was the ship's own position. The moved start is passed over too, unless it is
    // the only point left, since front() needs one.
    if (startMoved && path.size() > 1)
        Release(path, path.begin(), std::next(path.begin()));
    waypoint = path.front();
    return true;
}

bool PathFinder::findPath(const vector3& start, const vector3& end, std::list<vector3>& path, bool* startInside)
{
    if (m_obstacles.empty()) {
        // Straight there; the caller's nodes are reused, so a route planned again allocates
        // nothing.
        path.resize(2);
        path.front() = start;
        path.back() = end;
        if (startInside != nullptr)
            *startInside = false;
        return false;
    }
    bool startMoved = false;
    bool moved = false;
    beginRoute(start, end, path, startMoved, moved);
    if (startInside != nullptr)
        *startInside = startMoved;
    std::list<vector3>::iterator cur = std::prev(std::prev(path.end()));
    // The obstacles gone round so far, in a list kept between plans so that planning again
    // allocates nothing. One list serves every path finder (the simulation plans one route at a
    // time), rather than one in each ship controller's finder, whose size every ship would carry.
    static std::vector<bool> walked;
    walked.assign(m_obstacles.size(), false);
    bool walkedAny = false;
    // Each obstacle is gone round at most once, which bounds the loop.
    for (size_t round = 0; round < m_obstacles.size(); ++round) {
        // The end is read again each round, as findPathAround may have pulled it back to the
        // surface of an obstacle.
        const size_t nearest = nearestHit(*cur, *std::prev(path.end()), &walked);
        if (nearest == m_obstacles.size())
            break;
        cur = m_obstacles[nearest]->findPathAround(path, cur, m_margin);
        walked[nearest] = true;
        walkedAny = true;
    }
    if (m_optimize)
        optimizePath(path);
    return moved || walkedAny;
}

// From each node, tries to go straight to the later ones and drops what lies between when the way
// is clear. A miss does not end the search: with A, B, C, D, an open line from A to D removes B
// and C even if A to C is blocked.
void PathFinder::optimizePath(std::list<vector3>& path) const
{
    for (std::list<vector3>::iterator n = path.begin(); n != path.end(); ++n) {
        if (std::next(n) == path.end())
            break;
        for (std::list<vector3>::iterator m = std::next(n, 2); m != path.end() && std::prev(m) != path.end(); ++m) {
            if (!isSegmentHittingAnything(*n, *m))
                Release(path, std::next(n), m);
        }
    }
}

// The ends are tested separately because isHitBySegment does not report a segment that starts
// inside a box.
bool PathFinder::isSegmentHittingAnything(const vector3& a, const vector3& b) const
{
    for (const PathFinderObstacleOBB* obstacle : m_obstacles) {
        if (obstacle->isPointInsideOrOnEdge(a) || obstacle->isPointInsideOrOnEdge(b) ||
            obstacle->isHitBySegment(a, b, nullptr))
            return true;
    }
    return false;
}
