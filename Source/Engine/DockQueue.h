// The squadrons waiting for one live dock path, in the order they will be served, and where each
// waits. The places form rows behind the path's queue origin, one row per dock family present,
// stacked in the order "data:scripts/formations/dockqueue.lua" registers the families, each
// family with its own row depth and spacing. Owned by its path. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

class DockQueue : public SquadronQueue {
public:
    struct QueueFamilies {
        int32_t family = -1;
        float rowDepth = 0.0f;
        float spacing = 0.0f;
    };

    // Appends at the back and places every squadron again.
    void addToQueue(Squadron* squadron) override;
    // Every occurrence goes, then every squadron is placed again.
    void removeFromQueue(Squadron* squadron) override;
    // The squadron's waiting offset in the queue's own axes (right, up, heading); a squadron
    // without one gets (and keeps) the zero vector.
    void getQueuePosition(Squadron* squadron, vector3& out);
    // Every entry of `from` becomes `to`, which takes over the offset of `from`; nothing is placed
    // again.
    void swapQueueSquadron(Squadron* from, Squadron* to);
    // Drops squadrons without a lead ship, then places the rest: one row per present family along
    // the tuning's height direction, squadrons `spacing` apart along its spacing direction.
    void recalcQueuePositions();

    // The family registry, in registration order.
    static void addQueueFamily(const char* familyName, float rowDepth, float spacing);
    static void clearQueueFamilies() { m_queueFamilies.clear(); }
    static const std::vector<QueueFamilies>& queueFamilies() { return m_queueFamilies; }

    // Chunk "DockQueue" (no members of its own), then the queue's.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "DockQueue"; }

private:
    // Keyed by creation-order squadron id, never by address, so no walk depends on the heap.
    std::map<uint32_t, vector3> m_positions;
    static std::vector<QueueFamilies> m_queueFamilies;
};

// Start-up entry "dockQueue": the registry from "data:scripts/formations/dockqueue.lua"; a missing
// or broken script is fatal.
bool dockQueueStartup();
bool dockQueueShutdown();
// The script function addDockQueueFamily(name, depth, spacing).
void addDockQueueFamily(const char* familyName, float rowDepth, float spacing);
