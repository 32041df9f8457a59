// The waypoint paths' drawing, the view's side of PathList.h and WaypointManager.h: each path as
// debug lines between its waypoints with its name at the first, queued on the debug drawing's
// default channel (drawn with the rest of the debug drawing at the end of the scene).
#include <algorithm>
#include <cstring>

#include "Source/Engine/PathList.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Render/GL/DebugRender.h"

void WaypointPath::render(bool highlight, float scale, vector3 position)
{
    const float* tuned = wayTweaks().waypointPathColour;
    vector4 colour(tuned[0], tuned[1], tuned[2], tuned[3]);
    if (highlight && m_path.size() >= 2 && m_path[0] != nullptr) {
        const vector3 apart = m_path[0]->getPosition() - position;
        if (dot(apart, apart) < 250000.0f)
            colour = vector4(1.0f, 1.0f, 0.5f, 1.0f);
    }
    render(scale, colour);
}

void WaypointPath::render(float, vector4 colour)
{
    if (m_path.size() < 2)
        return;
    DebugRender::Text3D name;
    name.position = m_path[0]->getPosition();
    name.setText(m_name.c_str());
    name.colour = colour;
    DebugRender::Draw(name);
    for (size_t i = 0; i + 1 < m_path.size(); ++i) {
        DebugRender::Line line;
        line.start = m_path[i]->getPosition();
        line.end = m_path[i + 1]->getPosition();
        line.colour = colour;
        DebugRender::Draw(line);
    }
}

void WaypointManager::drawPaths(float scale, vector3 position, bool showAll)
{
    // The debug drawing queues its records and draws them under its own states.
    for (WaypointPath* path : m_pathList) {
        if (path == m_pEditingPath)
            path->render(true, scale, position);
        else if (showAll)
            path->render(false, scale, position);
    }
}
