// The local player's waypoint paths: drawing and editing them (the interface's waypoint commands),
// and finding the path under the mouse ray with the point where ships would join it and the
// direction they would fly. Not deterministic: saved with a full save only.
#pragma once

#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class Ent;
class Waypoint;
class WaypointPath;

class WaypointManager : public Saveable {
public:
    WaypointManager();
    ~WaypointManager() override;
    WaypointManager(const WaypointManager&) = delete;
    WaypointManager& operator=(const WaypointManager&) = delete;

    // A new empty path becomes the editing path.
    void newPath();
    // An editing path without waypoints goes; no editing path afterwards.
    void endPath();
    // The editing path goes.
    void cancelPath();
    // The waypoint's path becomes the editing path, inserting after the waypoint.
    void editPath(Ent* ent);
    // A new waypoint at the position joins the editing path; the selection holds it alone.
    Selection& addPoint(const vector3& position);
    // The editing path's waypoint position, zero without one.
    vector3 getPoint(int32_t index) const;
    void movePoints(const Selection& points, const vector3& delta);
    // The waypoints of the selection go; paths left without waypoints go.
    void deletePoints(const Selection& points);
    // Whether a path lies within the snap distance of the mouse ray; fills the join point, the
    // arrow direction and the points ships would fly.
    bool isPointNearPath2D(const vector3& rayStart, const vector3& rayDirection, vector3* nearPoint);
    // Drawing, the view's side (WaypointRender.cpp), which each edition declares for itself.
#include "Source/Engine/WaypointManager_draw.inl"

    // Every waypoint of every path (the view walks them).
    const Selection& getEnts() const { return m_ents; }
    Selection& getEnts() { return m_ents; }
    WaypointPath* getEditingPath() const { return m_pEditingPath; }
    const std::vector<WaypointPath*>& getPaths() const { return m_pathList; }
    const std::vector<vector3>& getCurrentPath() const { return m_currentPath; }
    const vector3& getArrowDir() const { return m_arrowDir; }
    const vector3& getJoinPosition() const { return m_joinPosition; }
    int32_t getFirstIndex() const { return m_firstIndex; }
    WaypointPath* getRememberedPath() const { return m_rememberPath; }
    const Selection& getCurrentSelection() const { return m_currentSelection; }

    // "WaypointManager": every member in order.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "WaypointManager"; }
    bool isDeterministic() const override { return false; }

private:
    friend struct WaypointManagerSaveRows;
    void removePath(WaypointPath* path);
    void rebuildEnts();

    Selection m_currentSelection;
    WaypointPath* m_pEditingPath = nullptr;
    std::vector<WaypointPath*> m_pathList;
    WaypointPath* m_rememberPath = nullptr;
    vector3 m_rememberP0;
    float m_rememberT = 0.0f;
    int32_t m_rememberSign = 1;
    vector3 m_arrowDir;
    vector3 m_joinPosition;
    int32_t m_firstIndex = 0;
    std::vector<vector3> m_currentPath;
    // The two path pointers as indices into m_pathList while saving and restoring (-1: none).
    int32_t m_editingIndex = -1;
    int32_t m_rememberIndex = -1;
    // Not saved: every waypoint, for the view.
    Selection m_ents;
};
