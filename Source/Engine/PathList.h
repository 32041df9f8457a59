// The level's named waypoint paths. Stand-in of what the level library makes (paths by name, with
// their waypoints); the orders issue completes it (saving, the commands that follow paths).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/SaveableStandIn.h"
#include "Source/Mathlib/vector3.h"

// A named path: the positions of its waypoints in order.
class WaypointPath {
public:
    explicit WaypointPath(const std::string& name) : m_name(name) {}
    const std::string& getName() const { return m_name; }
    void append(const vector3& waypoint) { m_points.push_back(waypoint); }
    const std::vector<vector3>& getPoints() const { return m_points; }

private:
    std::string m_name;
    std::vector<vector3> m_points;
};

// stand-in: qv_orders
class PathList : public SaveableStandIn {
public:
    PathList() : SaveableStandIn("PathList", true) {}
    // Takes ownership.
    void addPath(WaypointPath* path) { m_paths.emplace_back(path); }
    const WaypointPath* findPath(const std::string& name) const
    {
        for (const auto& path : m_paths) {
            if (path->getName() == name)
                return path.get();
        }
        return nullptr;
    }
    size_t pathCount() const { return m_paths.size(); }

private:
    std::vector<std::unique_ptr<WaypointPath>> m_paths;
};
