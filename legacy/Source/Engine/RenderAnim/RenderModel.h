// The render model of a legacy model: made on the model's joint tree while its file is read, it
// is handed the model's mesh and reads the model's event file.
//
// So far it keeps only what it is handed: the tree, the mesh and the event file's path. It reads
// no chunks of the deterministic form and no events (its markers, effect animations and events
// come with the legacy render models). Owned by the static data's model. Game thread only.
#pragma once

#include <string>

class HierarchyStatic;
class IFF;
class Mesh;

// stand-in: qv_renderanim_prevel
class RenderModel {
public:
    explicit RenderModel(const HierarchyStatic& hierarchy) : m_hierarchy(&hierarchy) {}
    RenderModel(const RenderModel&) = delete;
    RenderModel& operator=(const RenderModel&) = delete;

    // The handlers of the render model's own chunks inside the deterministic form: none yet.
    static void addParseHandlers(IFF& iff, RenderModel* model);

    void setMesh(const Mesh* mesh) { m_mesh = mesh; }
    // Keeps the event file's path; reads nothing, so the model has no events (false).
    bool loadEvents(const char* path);

    const HierarchyStatic* getHierarchy() const { return m_hierarchy; }
    // No effect animation answers a name (-1) until the model reads its events.
    int findEffectAnimation(const char*) const { return -1; }
    const Mesh* getMesh() const { return m_mesh; }
    const std::string& getEventsPath() const { return m_eventsPath; }

private:
    const HierarchyStatic* m_hierarchy;
    const Mesh* m_mesh = nullptr;
    std::string m_eventsPath;
};
