// The render model of a legacy model: made on the model's joint tree while its file is read, it
// is handed the model's mesh, keeps the markers its "MRKR" forms give (Marker.h) and reads the
// model's event file (effect animations and their events, as both editions read them,
// RenderModel_events.cpp); and the per-object instance that plays those animations into its
// sink and frames the markers at its animation time.
//
// Marker indices are the markers in file order, -1 none; legacy events name markers only (no
// joints). Drawing data only: the simulation never reads it. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/Marker.h"
#include "Source/Mathlib/matrix4.h"

class HierarchyStatic;
class IFF;
class IFFChunk;
class LuaConfig;
class Mesh;

class RenderModel {
public:
    explicit RenderModel(const HierarchyStatic& hierarchy) : m_hierarchy(&hierarchy) {}
    ~RenderModel();
    RenderModel(const RenderModel&) = delete;
    RenderModel& operator=(const RenderModel&) = delete;

    // The handlers of the render model's own chunks inside the deterministic form: one marker
    // per "MRKR" form.
    static void addParseHandlers(IFF& iff, RenderModel* model);
    // Reads a "MRKR" form into a new marker; a malformed one is reported (naming the file), kept
    // out of the model, and ends the parse.
    static int HandleMRKR(IFF* iff, IFFChunk* chunk, void* model, void*);

    void setMesh(const Mesh* mesh) { m_mesh = mesh; }
#include "Source/Engine/RenderAnim/RenderModel_events.inl"
    // The event file the model's type names (kept whether or not it reads).
    void setEventsPath(const char* path) { m_eventsPath = path != nullptr ? path : ""; }

    const HierarchyStatic* getHierarchy() const { return m_hierarchy; }
    const Mesh* getMesh() const { return m_mesh; }
    const std::string& getEventsPath() const { return m_eventsPath; }
    // The first marker of exactly that name; -1 for none and for null.
    int32_t findMarker(const char* name) const;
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
    std::vector<EffectAnimation*> m_effectAnimations;  // owned
    AnimEventContainer m_events;
};

// One object's view of its type's render model: one marker record per marker of the model, the
// effect animations playing on it, whose events go to its sink, and the updaters that make what
// the events started follow the object and its animated markers.
class RenderModelInstance {
public:
    // Something an event started that follows the object each drawn frame.
    class ExtUpdate {
    public:
        virtual ~ExtUpdate() = default;
        // False when finished: the instance deletes it.
        virtual bool update() = 0;
    };

    // Gives the instance one marker record per marker of the model (none for null).
    void setRenderModel(const RenderModel* model);
    const RenderModel* getRenderModel() const { return m_model; }
    AnimEventSink* getSink() const { return m_sink; }
    size_t markerInstanceCount() const { return m_markerInstances.size(); }

    // The marker's animated frame in model space at the instance's time; the identity for an
    // index that is no marker and without a model.
    void getMarkerTransform(int32_t index, matrix4& out) const;
    float getTime() const { return m_time; }

    // The instance's time becomes `time` (the markers are framed at it), then the playing
    // animations fire their events up to it, then the external updates run.
    void update(float time, float frameTime);
#include "Source/Engine/RenderAnim/RenderModelInstance_animations.inl"

    const RenderModel* m_model = nullptr;
    AnimEventSink* m_sink;
    TriggerAnimEvent m_trigger{this};
    std::vector<ExtUpdate*> m_externals;  // owned
    std::vector<MarkerInstance> m_markerInstances;
    float m_time = 0.0f;
    EffectAnimationList m_animations;
};
