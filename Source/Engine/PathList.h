// Waypoint paths: an ordered chain of waypoint objects with a name, and the level's named paths
// (PathList, filled by the level script's "addPath", searched by mission scripts by name). Not
// deterministic: saved with a full save, skipped by deterministic saves.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Waypoint;

class WaypointPath : public Saveable {
public:
    WaypointPath() = default;
    explicit WaypointPath(const std::string& name) : m_name(name) {}
    // Deletes its waypoints.
    ~WaypointPath() override;
    WaypointPath(const WaypointPath&) = delete;
    WaypointPath& operator=(const WaypointPath&) = delete;

    virtual void defaultSettings() { currentIndex = 0; }
    const std::string& getName() const { return m_name; }

    // Takes ownership; sets the waypoint's path.
    void append(Waypoint* waypoint);
    // After the waypoint at currentIndex (at the front for 0), or appended (currentIndex becomes
    // the count) when currentIndex is not below the count.
    void insertAfter(Waypoint* waypoint);
    // Deletes the last waypoint; currentIndex becomes the new count; the waypoint before it, or
    // null when the path had one waypoint or none.
    Waypoint* deleteTail();
    // Takes the waypoint out without deleting it; false when it is not on the path.
    bool remove(Waypoint* waypoint);
    // The index of the waypoint, or the count when it is not on the path.
    int32_t indexOf(const Waypoint* waypoint) const;
    // The waypoints' positions, rebuilt.
    std::vector<vector3>& getPathPoints();
    const std::vector<Waypoint*>& getWaypoints() const { return m_path; }
    size_t size() const { return m_path.size(); }
    // The nearest distance between the ray segment and a segment of the path (the first strictly
    // nearest wins), 1e8 for fewer than two waypoints; the outputs (each optional) describe it.
    float findClosestPoint2D(const vector3& rayStart, const vector3& rayEnd, vector3* closest, vector3* segmentStart,
                             vector3* segmentEnd, int32_t* segmentIndex, float* t) const;
    // The index of the entry of the last getPathPoints nearest to the position (first on ties); 0
    // when empty.
    int32_t findClosestPointIndex(const vector3& position) const;

    // Drawing (the view's side, WaypointRender.cpp): in the tuned path colour, or (1, 1, 0.5, 1)
    // when `highlight` is asked and the path of two waypoints or more starts within 500 of
    // `position`; then as below.
    void render(bool highlight, float scale, vector3 position);
    // With two waypoints or more: the name (255 characters at most) as debug text at the first
    // waypoint and a debug line between each pair of consecutive waypoints, in `colour`.
    void render(float scale, vector4 colour);

    // "WaypointPath": currentIndex, the waypoints by reference, the name, the positions.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The waypoints learn their path again.
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "WaypointPath"; }
    bool isDeterministic() const override { return false; }

    int32_t currentIndex = 0;

private:
    friend struct WaypointPathSaveRows;
    std::vector<Waypoint*> m_path;
    std::string m_name;
    std::vector<vector3> m_pathPoints;
};

// The closest points of two segments (p0-p1 and q0-q1): their distance, 0 (outputs untouched) for
// parallel segments. s and t are the positions along each (0 to 1).
float intersectionOfTwo3DLines(const vector3& p0, const vector3& p1, const vector3& q0, const vector3& q1, float* sOut,
                               float* tOut, vector3* pOut, vector3* qOut);

class PathList : public Saveable {
public:
    PathList() = default;
    ~PathList() override;
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;

    virtual void defaultSettings() {}
    // Takes ownership.
    void addPath(WaypointPath* path) { m_pathList.push_back(path); }
    // The first path of exactly that name, or null.
    WaypointPath* getPathByName(const std::string& name) const;
    size_t pathCount() const { return m_pathList.size(); }
    const std::vector<WaypointPath*>& getPaths() const { return m_pathList; }
    void clear();

    // "PathList": the paths, each its own record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "PathList"; }
    bool isDeterministic() const override { return false; }

private:
    friend struct PathListSaveRows;
    std::vector<WaypointPath*> m_pathList;
};
