// The legacy waypoint objects, paths and path editor drawing themselves through the waypoint
// drawing (WaypointDrawing.cpp): each waypoint a ring in the horizontal plane, pulsing while the
// editor has it selected; each path a line through its waypoints; the editor's pass over every
// path and its arrow where an edited path joins the squadrons' route. Display only.
#include <utility>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointDrawing.h"
#include "Source/Engine/WaypointManager.h"

namespace {

vector4 Colour(const float (&tuned)[4]) { return vector4(tuned[0], tuned[1], tuned[2], tuned[3]); }

// The waypoints' positions (kept in `store`, sized once) and the drawing's view of them: null for a
// waypoint that is gone.
std::vector<const vector3*> Positions(const std::vector<Waypoint*>& waypoints, std::vector<vector3>& store)
{
    store.assign(waypoints.size(), vector3(0.0f, 0.0f, 0.0f));
    std::vector<const vector3*> positions;
    positions.reserve(waypoints.size());
    for (size_t i = 0; i < waypoints.size(); ++i) {
        if (waypoints[i] == nullptr) {
            positions.push_back(nullptr);
            continue;
        }
        store[i] = waypoints[i]->getPosition();
        positions.push_back(&store[i]);
    }
    return positions;
}

}  // namespace

void Waypoint::render(matrix4&)
{
    const bool selected = universe != nullptr && universe->getWaypointManager().getCurrentSelection().has(this);
    WaypointDrawing::drawRing(getPosition(), selected, Interpolator::m_oldTime + Interpolator::m_renderTime,
                              Colour(wayTweaks().waypointNodeColour));
}

void WaypointPath::render(float, vector4 colour)
{
    std::vector<vector3> store;
    WaypointDrawing::drawPathLine(Positions(m_path, store), colour);
}

void WaypointManager::drawPaths(float)
{
    std::vector<WaypointDrawing::PathToDraw> paths;
    std::vector<std::vector<vector3>> stores(m_pathList.size());
    paths.reserve(m_pathList.size());
    for (size_t i = 0; i < m_pathList.size(); ++i) {
        const WaypointPath* path = m_pathList[i];
        WaypointDrawing::PathToDraw entry;
        entry.waypoints = Positions(path->getWaypoints(), stores[i]);
        entry.editing = path == m_pEditingPath;
        paths.push_back(std::move(entry));
    }
    WaypointDrawing::drawPaths(paths, Colour(wayTweaks().waypointPathColour), WaypointDrawing::overlayDisplayFlags());
}

void WaypointManager::drawArrow(const Camera* camera)
{
    if (camera == nullptr)
        return;
    const WaypointTweaks& tuned = wayTweaks();
    WaypointDrawing::Arrow arrow;
    arrow.length = tuned.arrowLength;
    arrow.radius = tuned.arrowRadius;
    arrow.sides = tuned.arrowSides;
    arrow.colour = Colour(tuned.pathArrowColour);
    WaypointDrawing::drawArrow(*camera, m_arrowDir, m_joinPosition, tuned.arrowDscl, arrow);
}
