// The local player's waypoint paths as the legacy universe holds them: its first member, made
// before and deleted after everything else it owns, saved with a full save only (not
// deterministic). So far it holds the path editor's plain state; the paths, their waypoints, the
// editing and the drawing come with the legacy commands. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"

class Ent;

// stand-in: qv_orders_prevel
class WaypointManager final : public Saveable {
public:
    // What the path editor keeps between frames, in the order of the chunk's rows.
    struct EditorState {
        // The editing and the remembered path as indices into the path list (-1: none).
        int32_t editing = -1;
        int32_t remembered = -1;
        vector3 rememberedStart;
        float rememberedT = 0.0f;
        int32_t rememberedSign = 1;
        // The path under the mouse: the direction of the arrow drawn on it, where ships would join
        // it, the first of its points they would fly to, and those points.
        vector3 arrow;
        vector3 join;
        int32_t first = 0;
        std::vector<vector3> points;
    };

    WaypointManager() = default;
    ~WaypointManager() override = default;
    WaypointManager(const WaypointManager&) = delete;
    WaypointManager& operator=(const WaypointManager&) = delete;

    EditorState& editor() { return m_editor; }
    const EditorState& editor() const { return m_editor; }
    // The waypoints' drawn objects, which the render lists and camera distances walk: none while
    // there are no paths.
    const std::vector<Ent*>& getEnts() const { return m_ents; }

    // The chunk "WaypointManager" (rows in WaypointManager.cpp); a deterministic save skips it.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Nothing to bind again while there are no paths.
    void postRestore() override {}
    const char* saveToken() const override { return "WaypointManager"; }
    bool isDeterministic() const override { return false; }

private:
    EditorState m_editor;
    std::vector<Ent*> m_ents;
};
