// The render model of a type: its markers, effect events and animation events over the model's
// joint hierarchy and mesh. Stand-in: it reads none of its own chunks and reports its calls; the
// render-model issue completes it.
#pragma once

#include <string>
#include <vector>

class HierarchyStatic;
class IFF;
class Mesh;

// stand-in: qv_rendermodels
class RenderModel {
public:
    explicit RenderModel(const HierarchyStatic& hierarchy) : m_hierarchy(&hierarchy) {}

    // Registers the render model's own chunks of the deterministic form.
    static void addParseHandlers(IFF& iff, RenderModel* model);
    // Takes over the other model's markers and events (null allowed).
    void mergeModels(RenderModel* other);
    void setMesh(const Mesh* mesh);
    void connectMarkers();
    void loadEvents(const char* path);
    // The index of the effect event of that name, negative when none.
    int findEffectAnimation(const char* name) const;
    // Adds an effect event by name (what the events file will give); its index.
    int addEffectEvent(const char* name);

    const Mesh* getMesh() const { return m_mesh; }
    const HierarchyStatic* getHierarchy() const { return m_hierarchy; }

private:
    const HierarchyStatic* m_hierarchy;
    const Mesh* m_mesh = nullptr;
    std::vector<std::string> m_effectEvents;
};
