// The render model of a legacy model: made on the model's joint tree while its file is read, it
// is handed the model's mesh and reads the model's event file.
//
// So far it keeps what it is handed (the tree, the mesh and the event file's path) and the
// markers its "MRKR" forms give (Marker.h); it reads no events (its effect animations and events
// come with the legacy render models). Owned by the static data's model. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/Marker.h"

class HierarchyStatic;
class IFF;
class Mesh;

// stand-in: qv_renderanim_prevel
class RenderModel {
public:
    explicit RenderModel(const HierarchyStatic& hierarchy) : m_hierarchy(&hierarchy) {}
    RenderModel(const RenderModel&) = delete;
    RenderModel& operator=(const RenderModel&) = delete;

    // The handlers of the render model's own chunks inside the deterministic form: one marker
    // per "MRKR" form.
    static void addParseHandlers(IFF& iff, RenderModel* model);
    // Reads a "MRKR" form into a new marker; a malformed one is reported (naming the file), kept
    // out of the model, and ends the parse.
    static int HandleMRKR(IFF* iff, IFFChunk* chunk, void* model, void*);

    void setMesh(const Mesh* mesh) { m_mesh = mesh; }
    // Keeps the event file's path; reads nothing, so the model has no events (false).
    bool loadEvents(const char* path);

    const HierarchyStatic* getHierarchy() const { return m_hierarchy; }
    // No effect animation answers a name (-1) until the model reads its events.
    int findEffectAnimation(const char*) const { return -1; }
    const Mesh* getMesh() const { return m_mesh; }
    const std::string& getEventsPath() const { return m_eventsPath; }
    uint32_t getMarkerCount() const { return static_cast<uint32_t>(m_markers.size()); }
    // In file order; null past the end.
    const QV2_Marker* getMarker(uint32_t index) const
    {
        return index < m_markers.size() ? m_markers[index].get() : nullptr;
    }
    // The marker's frame at `time`; the identity for -1 and any other index that is no marker.
    void getMarkerTransform(int32_t index, float time, matrix4& out) const;

private:
    const HierarchyStatic* m_hierarchy;
    const Mesh* m_mesh = nullptr;
    std::string m_eventsPath;
    std::vector<std::unique_ptr<QV2_Marker>> m_markers;
};
