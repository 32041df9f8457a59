/*
 * Holds the waypoint paths that are drawn and edited in space, finds the path nearest a mouse ray,
 * and saves them all. A path owns its waypoints and each waypoint points back at its path, so
 * whichever is destroyed first must unhook the other. Both PathList and WaypointManager own the
 * paths in their lists. In the manager an edit runs from newPath or editPath through addPoint to
 * endPath or cancelPath, while mouse tests go through findClosestPoint2D down to
 * intersectionOfTwo3DLines. After a load, postRestore renews the back pointers and the manager's
 * flat selection of waypoints, which are not restored with the lists.
 */
#include "Source/Engine/Waypoint.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/PathList.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

// ---- Tweakables ----

WaypointTweaks& wayTweaks()
{
    // One shared instance, made on the first call. It lives until the program ends, which the
    // registration below needs because it hands out addresses inside it.
    static WaypointTweaks tweaks;
    return tweaks;
}

void wayRegisterTweaks()
{
    WaypointTweaks& t = wayTweaks();
    const int real = sctGetTypeTag(SCT_Real32);
    const int udword = sctGetTypeTag(SCT_Udword);
    const int colour = sctGetTypeTag(SCT_ColourVar);
    sctRegisterGlobal("wayTwkSnapDistance", &t.snapDistance, real, 0, "real32",
                      "this distance in worldspace of the mouse ray that is 'near' a path");
    sctRegisterGlobal("wayTwkHitTestDistance", &t.hitTestDistance, real, 0, "real32",
                      "the maximum distance from the camera that will register a 'hit', should be near renderlist "
                      "distance");
    sctRegisterGlobal("wayTwkArrowLength", &t.arrowLength, real, 0, "real32", "the length of the path arrow");
    sctRegisterGlobal("wayTwkArrowRadius", &t.arrowRadius, real, 0, "real32", "the radius of the base of the path arrow");
    sctRegisterGlobal("wayTwkArrowSides", &t.arrowSides, udword, 0, "udword", "the number of sides the arrow has");
    sctRegisterGlobal("wayTwkArrowDscl", &t.arrowDscl, real, 0, "real32", "amount of dscl on the waypoint arrow");
    sctRegisterGlobal("wayTwkDirectionChangeEpsilon", &t.directionChangeEpsilon, real, 0, "real32",
                      "the amount of parametric distance (0..1) that the cursor has to move before the arrow changes "
                      "direction");
    sctRegisterGlobal("wayTwkPathArrowColour", t.pathArrowColour, colour, 0, "colour", "colour of waypoint move arrow");
    sctRegisterGlobal("wayTwkWaypointNodeColour", t.waypointNodeColour, colour, 0, "colour", "colour of a waypoint");
    sctRegisterGlobal("wayTwkWaypointPathColour", t.waypointPathColour, colour, 0, "colour", "colour of a waypoint path");
}

// ---- Waypoint ----

Waypoint::Waypoint(const vector3& position) : EntUnmoveable(EntType::Waypoint, "Waypoint", true)
{
    m_position = position;
}

Waypoint::Waypoint(SaveGameData* data) : EntUnmoveable(EntType::Waypoint, data) {}

// The universe may delete every object before the paths go: a waypoint leaves its path first.
Waypoint::~Waypoint()
{
    // When the path does the deleting it sets pPath to null first, so this does not reach back
    // into a list that is being emptied.
    if (pPath != nullptr)
        pPath->remove(this);
}

bool Waypoint::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Waypoint", this, type) && EntUnmoveable::save(data, type);
}

bool Waypoint::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Waypoint", this) && EntUnmoveable::restore(data);
}

// ---- Segments ----

float intersectionOfTwo3DLines(const vector3& p0, const vector3& p1, const vector3& q0, const vector3& q1, float* sOut,
                               float* tOut, vector3* pOut, vector3* qOut)
{
    // Finds the nearest points of two lines through their common normal n, then clamps each to its
    // segment. For (0,0,0) to (10,0,0) against (4,3,-5) to (4,3,5), n is (0,-1,0), s is 4 and t is
    // 5; the points are (4,0,0) and (4,3,0), and the result is 3. A zero-length segment takes the
    // z axis as direction, since it has none to normalise.
    const auto unit = [](const vector3& v) {
        vector3 u = v;
        if (u.lengthSquared() == 0.0f)
            return vector3(0.0f, 0.0f, 1.0f);
        u.normalize();
        return u;
    };
    const vector3 d1 = unit(p1 - p0);
    const float len1 = (p1 - p0).length();
    const vector3 d2 = unit(q1 - q0);
    const float len2 = (q1 - q0).length();
    const vector3 n = cross(d1, d2);
    const float nn = n.lengthSquared();
    if (nn == 0.0f)
        return 0.0f;
    const vector3 r = q0 - p0;
    // det(a, b, c) = a · (b × c).
    const auto det = [](const vector3& a, const vector3& b, const vector3& c) { return dot(a, cross(b, c)); };
    // The directions have unit length, so s and t are distances along the segments and the clamp
    // limits are the lengths.
    const float s = std::clamp(det(r, d2, n) / nn, 0.0f, len1);
    const float t = std::clamp(det(r, d1, n) / nn, 0.0f, len2);
    const vector3 p = p0 + d1 * s;
    const vector3 q = q0 + d2 * t;
    // The caller gets a fraction from 0 to 1: 4 along a length of 10 gives 0.4. A zero length
    // gives 0 in place of a division by zero.
    if (sOut != nullptr)
        *sOut = len1 > 0.0f ? s / len1 : 0.0f;
    if (tOut != nullptr)
        *tOut = len2 > 0.0f ? t / len2 : 0.0f;
    if (pOut != nullptr)
        *pOut = p;
    if (qOut != nullptr)
        *qOut = q;
    return (p - q).length();
}

// ---- WaypointPath ----

struct WaypointPathSaveRows {
    static const SaveData rows[4];
};

// Waypoints are saved as references and not as contents, which is why restore has to drop those
// that did not resolve.
constexpr SaveData WaypointPathSaveRows::rows[4] = {
    SaveRow::Plain("currentIndex", QV_SAVE_OFFSET(WaypointPath, currentIndex), 4, 1, SDF_None),
    SaveRow::Pointers<std::vector<Waypoint*>>("m_path", QV_SAVE_OFFSET(WaypointPath, m_path), SDT_VectorPtrs, SDF_None),
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(WaypointPath, m_name), SDT_String, 1, sizeof(std::string), SDF_None),
    SaveRow::Kind("m_pathPoints", QV_SAVE_OFFSET(WaypointPath, m_pathPoints), SDT_VectorVector3, 1, 0, SDF_None),
};

WaypointPath::~WaypointPath()
{
    // The list is taken out and each back pointer cleared before the delete; otherwise the
    // waypoint's destructor would call remove on this path in the middle of its own destruction.
    const std::vector<Waypoint*> waypoints = std::move(m_path);
    m_path.clear();
    for (Waypoint* waypoint : waypoints) {
        waypoint->pPath = nullptr;
        delete waypoint;
    }
}

void WaypointPath::append(Waypoint* waypoint)
{
    // The path owns the waypoint from here on. currentIndex does not move.
    if (waypoint == nullptr)
        return;
    m_path.push_back(waypoint);
    waypoint->pPath = this;
}

void WaypointPath::insertAfter(Waypoint* waypoint)
{
    if (waypoint == nullptr)
        return;
    const auto count = static_cast<int32_t>(m_path.size());
    if (currentIndex >= 0 && currentIndex < count) {
        // At index 0 the new point goes before the first, so the path grows from its head; at any
        // other index it goes after the chosen one. With five points and index 2 it lands at 3.
        const int32_t at = currentIndex == 0 ? 0 : currentIndex + 1;
        m_path.insert(m_path.begin() + at, waypoint);
    } else {
        // An empty path, or an index at or past the end, appends. The index is then left one past
        // the last point, so the next call appends too.
        m_path.push_back(waypoint);
        currentIndex = static_cast<int32_t>(m_path.size());
    }
    waypoint->pPath = this;
}

Waypoint* WaypointPath::deleteTail()
{
    if (m_path.empty())
        return nullptr;
    // Returns the new last waypoint, or null when none is left. The index moves to the end, so the
    // next insertAfter appends.
    Waypoint* tail = m_path.back();
    m_path.pop_back();
    tail->pPath = nullptr;
    delete tail;
    currentIndex = static_cast<int32_t>(m_path.size());
    return m_path.empty() ? nullptr : m_path.back();
}

bool WaypointPath::remove(Waypoint* waypoint)
{
    auto it = std::find(m_path.begin(), m_path.end(), waypoint);
    if (it == m_path.end())
        return false;
    // Takes the waypoint out without deleting it, so the caller is left to do that. currentIndex
    // is not adjusted here; deletePoints limits it afterwards.
    m_path.erase(it);
    waypoint->pPath = nullptr;
    return true;
}

int32_t WaypointPath::indexOf(const Waypoint* waypoint) const
{
    auto it = std::find(m_path.begin(), m_path.end(), waypoint);
    // A waypoint that is not in the path gives the size of the list, not -1.
    return static_cast<int32_t>(it - m_path.begin());
}

std::vector<vector3>& WaypointPath::getPathPoints()
{
    // The points are copied afresh at each call into one member vector, so a reference kept from
    // an earlier call sees the new contents.
    m_pathPoints.clear();
    for (const Waypoint* waypoint : m_path)
        m_pathPoints.push_back(waypoint->getPosition());
    return m_pathPoints;
}

float WaypointPath::findClosestPoint2D(const vector3& rayStart, const vector3& rayEnd, vector3* closest,
                                       vector3* segmentStart, vector3* segmentEnd, int32_t* segmentIndex, float* t) const
{
    // Also the result for a path of fewer than two waypoints, which has no segment to measure. The
    // outputs are then a default point, index 0 and fraction 0.
    float best = 1e8f;
    vector3 bestPoint;
    vector3 bestStart;
    vector3 bestEnd;
    int32_t bestIndex = 0;
    float bestT = 0.0f;
    // Written as i + 1 < size because size - 1 would wrap round to a huge number on an empty path.
    for (size_t i = 0; i + 1 < m_path.size(); ++i) {
        const vector3 a = m_path[i]->getPosition();
        const vector3 b = m_path[i + 1]->getPosition();
        float s = 0.0f;
        vector3 onPath;
        const float distance = intersectionOfTwo3DLines(a, b, rayStart, rayEnd, &s, nullptr, &onPath, nullptr);
        // On a tie the earlier segment stays.
        if (distance < best) {
            best = distance;
            bestPoint = onPath;
            bestStart = a;
            bestEnd = b;
            bestIndex = static_cast<int32_t>(i);
            bestT = s;
        }
    }
    if (closest != nullptr)
        *closest = bestPoint;
    if (segmentStart != nullptr)
        *segmentStart = bestStart;
    if (segmentEnd != nullptr)
        *segmentEnd = bestEnd;
    if (segmentIndex != nullptr)
        *segmentIndex = bestIndex;
    if (t != nullptr)
        *t = bestT;
    return best;
}

int32_t WaypointPath::findClosestPointIndex(const vector3& position) const
{
    int32_t best = 0;
    float bestDistance = 0.0f;
    // Searches the stored points, not the waypoints, so the answer is as fresh as the last
    // getPathPoints or restore. Squared distances give the same order without a root, and an empty
    // list gives 0.
    for (size_t i = 0; i < m_pathPoints.size(); ++i) {
        const float d = (m_pathPoints[i] - position).lengthSquared();
        if (i == 0 || d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

bool WaypointPath::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<WaypointPathSaveRows::rows>(data, *this, "WaypointPath", this, type);
}

bool WaypointPath::restore(SaveGameData* data)
{
    if (!data->readChunksOf(*this, "WaypointPath", this, WaypointPathSaveRows::rows))
        return false;
    // A reference that did not resolve is no waypoint.
    m_path.erase(std::remove(m_path.begin(), m_path.end(), nullptr), m_path.end());
    return true;
}

void WaypointPath::postRestore(PostRestoreArg)
{
    // The list holds no nulls by now, as restore removed them.
    for (Waypoint* waypoint : m_path)
        waypoint->pPath = this;
}

// ---- PathList ----

namespace {

// Owned paths: the count, then each path's own record.
bool SaveOwnedPaths(void* member, SaveGameData* data, SaveType type)
{
    // Shared by PathList and WaypointManager, so the member at the row's offset must be a vector
    // of WaypointPath pointers. The order written matters: the manager saves its path pointers as
    // positions in this list.
    auto& paths = *static_cast<std::vector<WaypointPath*>*>(member);
    data->getStream()->Write(static_cast<uint32_t>(paths.size()));
    for (WaypointPath* path : paths) {
        if (!data->writeSaveable("WaypointPath", path, type))
            return false;
    }
    return true;
}

// Caps what a damaged file can make us allocate.
constexpr uint32_t kMaxSavedPaths = 65536;

bool RestoreOwnedPaths(void* member, SaveGameData* data)
{
    auto& paths = *static_cast<std::vector<WaypointPath*>*>(member);
    // Restoring over a filled list must free the old paths first, and their waypoints go with
    // them.
    for (WaypointPath* path : paths)
        delete path;
    paths.clear();
    uint32_t count = 0;
    data->getStream()->Read(count);
    // Checked before the first path is made, so too large a count fails with the list empty.
    if (count > kMaxSavedPaths) {
        dbFatalfAux("Waypoint paths: the saved game names %u paths", count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        auto* path = new WaypointPath;
        // The path joins the list before it is read, so if the read fails the list still owns it
        // and it is not leaked.
        paths.push_back(path);
        if (!data->readSaveable("WaypointPath", path))
            return false;
    }
    return true;
}

}  // namespace

struct PathListSaveRows {
    static const SaveData rows[1];
};

constexpr SaveData PathListSaveRows::rows[1] = {
    SaveRow::Custom("m_pathList", QV_SAVE_OFFSET(PathList, m_pathList), &SaveOwnedPaths, &RestoreOwnedPaths, SDF_None),
};

PathList::~PathList() { clear(); }

void PathList::clear()
{
    // Each path's destructor deletes its waypoints as well.
    for (WaypointPath* path : m_pathList)
        delete path;
    m_pathList.clear();
}

WaypointPath* PathList::getPathByName(const std::string& name) const
{
    // With two paths of the same name the first in the list is found.
    for (WaypointPath* path : m_pathList) {
        if (path->getName() == name)
            return path;
    }
    return nullptr;
}

bool PathList::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<PathListSaveRows::rows>(data, *this, "PathList", this, type);
}

bool PathList::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "PathList", this, PathListSaveRows::rows);
}

// ---- WaypointManager ----

namespace {

// A path of the list by its index (-1: none).
int32_t IndexOfPath(const std::vector<WaypointPath*>& paths, const WaypointPath* path)
{
    // Also serves as the test of ownership: editPath and deletePoints take a result below 0 to
    // mean that the path is not the manager's.
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == path)
            return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

// The manager saves its two path pointers as indices into its list.
struct WaypointManagerSaveRows {
    static const SaveData rows[12];
};

#define WM_OFF(member) QV_SAVE_OFFSET(WaypointManager, member)
// The rows named after the two path pointers store the index members instead. save must fill those
// before the rows are written, and restore turns them back into pointers after the rows are read.
constexpr SaveData WaypointManagerSaveRows::rows[12] = {
    SaveRow::Embedded<Selection>("m_currentSelection", WM_OFF(m_currentSelection), 1, SDF_None),
    SaveRow::Plain("m_pEditingPath", WM_OFF(m_editingIndex), 4, 1, SDF_None),
    SaveRow::Custom("m_pathList", WM_OFF(m_pathList), &SaveOwnedPaths, &RestoreOwnedPaths, SDF_None),
    SaveRow::Plain("m_rememberPath", WM_OFF(m_rememberIndex), 4, 1, SDF_None),
    SaveRow::Plain("m_rememberP0", WM_OFF(m_rememberP0), 4, 3, SDF_None),
    SaveRow::Plain("m_rememberT", WM_OFF(m_rememberT), 4, 1, SDF_None),
    SaveRow::Plain("m_rememberSign", WM_OFF(m_rememberSign), 4, 1, SDF_None),
    SaveRow::Plain("m_arrowDir", WM_OFF(m_arrowDir), 4, 3, SDF_None),
    SaveRow::Plain("m_joinPosition", WM_OFF(m_joinPosition), 4, 3, SDF_None),
    SaveRow::Plain("m_firstIndex", WM_OFF(m_firstIndex), 4, 1, SDF_None),
    SaveRow::Kind("m_currentPath", WM_OFF(m_currentPath), SDT_VectorVector3, 1, 0, SDF_None),
    SaveRow::End(),
};
#undef WM_OFF

WaypointManager::WaypointManager() : m_currentSelection(SelectionFlagMask(1u << SF_Ordered)), m_ents(SelectionFlagMask(1u << SF_Ordered)) {}

WaypointManager::~WaypointManager()
{
    // Both selections are emptied while their waypoints still exist; the loop below destroys them.
    m_currentSelection.clear();
    m_ents.clear();
    for (WaypointPath* path : m_pathList)
        delete path;
    m_pathList.clear();
}

void WaypointManager::rebuildEnts()
{
    // Lists the waypoints path by path, in path order.
    m_ents.clear();
    for (WaypointPath* path : m_pathList) {
        for (Waypoint* waypoint : path->getWaypoints())
            m_ents.push_back(waypoint);
    }
}

void WaypointManager::removePath(WaypointPath* path)
{
    if (path == nullptr)
        return;
    // Every pointer the manager keeps to the path is dropped before the delete, so none is left
    // dangling.
    m_pathList.erase(std::remove(m_pathList.begin(), m_pathList.end(), path), m_pathList.end());
    if (m_pEditingPath == path)
        m_pEditingPath = nullptr;
    if (m_rememberPath == path)
        m_rememberPath = nullptr;
    delete path;
    rebuildEnts();
}

void WaypointManager::newPath()
{
    // The path enters the list while still empty; endPath takes it out again if no point was
    // added.
    m_pEditingPath = new WaypointPath;
    m_pathList.push_back(m_pEditingPath);
}

void WaypointManager::endPath()
{
    if (m_pEditingPath != nullptr && m_pEditingPath->size() == 0)
        removePath(m_pEditingPath);
    m_pEditingPath = nullptr;
}

void WaypointManager::cancelPath()
{
    // Removes the whole path with all its points, even one that existed before and was only
    // reopened by editPath.
    if (m_pEditingPath != nullptr)
        removePath(m_pEditingPath);
    m_pEditingPath = nullptr;
}

void WaypointManager::editPath(Ent* ent)
{
    // The type check is what makes the cast below valid.
    if (ent == nullptr || ent->getEntType() != EntType::Waypoint)
        return;
    auto* waypoint = static_cast<Waypoint*>(ent);
    WaypointPath* path = waypoint->pPath;
    // A waypoint may belong to a path held elsewhere, such as in a PathList; only the manager's
    // own can be edited.
    if (path == nullptr || IndexOfPath(m_pathList, path) < 0)
        return;
    // Closes the previous edit, dropping its path if empty. The path about to be opened cannot be
    // lost here, since it holds at least this waypoint.
    endPath();
    m_pEditingPath = path;
    path->currentIndex = path->indexOf(waypoint);
}

Selection& WaypointManager::addPoint(const vector3& position)
{
    // The result is the manager's own selection, holding just the new waypoint, or nothing when no
    // path is being edited. The next call overwrites it.
    m_currentSelection.clear();
    if (m_pEditingPath == nullptr)
        return m_currentSelection;
    auto* waypoint = new Waypoint(position);
    m_pEditingPath->insertAfter(waypoint);
    // Added at the end even when the point went into the middle of its path, so m_ents follows
    // path order only after rebuildEnts.
    m_ents.push_back(waypoint);
    m_currentSelection.push_back(waypoint);
    return m_currentSelection;
}

vector3 WaypointManager::getPoint(int32_t index) const
{
    // No such point gives the zero vector, which a caller cannot tell from a waypoint at the
    // origin.
    if (m_pEditingPath == nullptr || index < 0 || static_cast<size_t>(index) >= m_pEditingPath->size())
        return vector3::zero;
    const Waypoint* waypoint = m_pEditingPath->getWaypoints()[static_cast<size_t>(index)];
    return waypoint != nullptr ? waypoint->getPosition() : vector3::zero;
}

void WaypointManager::movePoints(const Selection& points, const vector3& delta)
{
    // Moves whatever objects the selection holds; unlike deletePoints it checks neither their type
    // nor their path.
    for (uint32_t i = 0; i < points.count(); ++i) {
        if (Ent* ent = points[i])
            ent->setPosition(ent->getPosition() + delta);
    }
}

void WaypointManager::deletePoints(const Selection& points)
{
    // A copy: deleting a waypoint takes it out of every watched selection, the argument too.
    std::vector<Waypoint*> doomed;
    for (uint32_t i = 0; i < points.count(); ++i) {
        Ent* ent = points[i];
        if (ent != nullptr && ent->getEntType() == EntType::Waypoint)
            doomed.push_back(static_cast<Waypoint*>(ent));
    }
    for (Waypoint* waypoint : doomed) {
        // Read before the delete, because the waypoint is gone when the index is checked.
        WaypointPath* path = waypoint->pPath;
        // Only waypoints of this manager's paths are ours to delete.
        if (path == nullptr || IndexOfPath(m_pathList, path) < 0)
            continue;
        delete waypoint;
        // The delete has already shortened the path through the waypoint's destructor. If the
        // index was 5 with five points and two are deleted, it ends at 3, which still means
        // append.
        if (path->currentIndex > static_cast<int32_t>(path->size()))
            path->currentIndex = static_cast<int32_t>(path->size());
    }
    // Collected first because removePath erases from m_pathList, which would break a loop running
    // over it.
    std::vector<WaypointPath*> empty;
    for (WaypointPath* path : m_pathList) {
        if (path->size() == 0)
            empty.push_back(path);
    }
    for (WaypointPath* path : empty)
        removePath(path);
}

bool WaypointManager::isPointNearPath2D(const vector3& rayStart, const vector3& rayDirection, vector3* nearPoint)
{
    const WaypointTweaks& tweaks = wayTweaks();
    // The ray becomes a segment whose reach is hitTestDistance times the length of rayDirection,
    // so only a unit direction gives exactly the tweak's distance.
    const vector3 rayEnd = rayStart + rayDirection * tweaks.hitTestDistance;
    WaypointPath* found = nullptr;
    float best = 0.0f;
    vector3 join;
    vector3 segmentStart;
    vector3 segmentEnd;
    int32_t index = 0;
    float t = 0.0f;
    for (WaypointPath* path : m_pathList) {
        vector3 c, a, b;
        int32_t i = 0;
        float u = 0.0f;
        const float distance = path->findClosestPoint2D(rayStart, rayEnd, &c, &a, &b, &i, &u);
        // A path must be nearer than the snap distance and nearer than the best so far; on a tie
        // the earlier path stays.
        if (distance < tweaks.snapDistance && (found == nullptr || distance < best)) {
            found = path;
            best = distance;
            join = c;
            segmentStart = a;
            segmentEnd = b;
            index = i;
            t = u;
        }
    }
    // Cleared on a miss as well, so no route from an earlier hit remains. The remembered path,
    // join and direction do stay.
    m_currentPath.clear();
    if (found == nullptr)
        return false;
    if (nearPoint != nullptr)
        *nearPoint = join;
    m_joinPosition = join;
    m_rememberPath = found;
    // The direction changes only once the mouse has moved far enough along the same segment.
    const float epsilon = 0.01f;
    // The segment is recognised by its start position. The movement is measured from the previous
    // call: going from 0.40 to 0.43 turns the sign to 1, while 0.405 leaves it alone. On a new
    // segment the old sign carries over.
    if (segmentStart == m_rememberP0) {
        if (t - m_rememberT > epsilon)
            m_rememberSign = 1;
        else if (t - m_rememberT < -epsilon)
            m_rememberSign = -1;
    }
    // When the join is the segment's start the difference would be zero, so the whole segment
    // gives the direction. If that has no length either, the z axis stands in, as a zero vector
    // cannot be normalised.
    vector3 along = join == segmentStart ? segmentEnd - segmentStart : join - segmentStart;
    if (along.lengthSquared() == 0.0f)
        along = vector3(0.0f, 0.0f, 1.0f);
    else
        along.normalize();
    m_arrowDir = along * static_cast<float>(m_rememberSign);
    m_rememberP0 = segmentStart;
    m_rememberT = t;
    // The route begins at the join and then runs through waypoints to one end of the path. With
    // four points and index 1 it continues 1, 2, 3 forwards, or 2, 1, 0 backwards.
    m_currentPath.push_back(join);
    const std::vector<Waypoint*>& waypoints = found->getWaypoints();
    if (m_rememberSign > 0) {
        for (size_t i = static_cast<size_t>(index); i < waypoints.size(); ++i)
            m_currentPath.push_back(waypoints[i]->getPosition());
        m_firstIndex = index;
    } else {
        // A signed counter, because the loop ends by passing below 0. The limit keeps the start
        // inside the list, and for an empty one it gives -1, so the loop does not run.
        for (int32_t i = std::min(index + 1, static_cast<int32_t>(waypoints.size()) - 1); i >= 0; --i)
            m_currentPath.push_back(waypoints[static_cast<size_t>(i)]->getPosition());
        m_firstIndex = index + 1;
    }
    return true;
}

bool WaypointManager::save(SaveGameData* data, SaveType type)
{
    // Pointers mean nothing in a saved game, so both become positions in the list, with -1 for
    // none. This must come before the rows are written, as they read these members.
    m_editingIndex = IndexOfPath(m_pathList, m_pEditingPath);
    m_rememberIndex = IndexOfPath(m_pathList, m_rememberPath);
    return SaveTable::saveOf<WaypointManagerSaveRows::rows>(data, *this, "WaypointManager", this, type);
}

bool WaypointManager::restore(SaveGameData* data)
{
    // Reading the rows deletes the old paths, so the pointers to them go first; if the read fails
    // they stay null.
    m_pEditingPath = nullptr;
    m_rememberPath = nullptr;
    if (!data->readChunksOf(*this, "WaypointManager", this, WaypointManagerSaveRows::rows))
        return false;
    // An index of -1, or one past the restored list, gives no path.
    const auto pathAt = [this](int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < m_pathList.size() ? m_pathList[static_cast<size_t>(index)]
                                                                               : nullptr;
    };
    // Possible only now that the list has been filled again.
    m_pEditingPath = pathAt(m_editingIndex);
    m_rememberPath = pathAt(m_rememberIndex);
    return true;
}

// m_ents is not among the saved rows, so it is gathered again from the restored paths.
void WaypointManager::postRestore(PostRestoreArg) { rebuildEnts(); }
