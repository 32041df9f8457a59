// The render model of a legacy model: made on the model's joint tree while its file is read, it
// is handed the model's mesh, keeps the markers its "MRKR" forms give (Marker.h) and reads the
// model's event file (effect animations as both editions read them, RenderModel_events.cpp; the
// events as this edition reads them, RenderModel_eventFile.cpp); and the per-object instance that
// plays those animations into its sink and keeps a frame per marker, which the animations listing
// the marker move along its curves.
//
// Marker indices make one space: 0 to m - 1 are the m markers in file order, m + j is joint j of
// the static tree's joint list, -1 is none. Drawing data only: the simulation never reads it.
// Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Engine/RenderAnim/Marker.h"
#include "Source/Mathlib/matrix4.h"

class HierarchyDynamic;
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
    // The first marker of exactly that name, else the first joint of it (past the markers); -1
    // for none and for null.
    int32_t findMarker(const char* name) const;
    uint32_t getMarkerCount() const { return static_cast<uint32_t>(m_markers.size()); }
    // In file order; null past the end.
    const QV2_Marker* getMarker(uint32_t index) const
    {
        return index < m_markers.size() ? m_markers[index].get() : nullptr;
    }
    // The marker's frame at `time`; the identity for -1 and any other index that is no marker.
    void getMarkerTransform(int32_t index, float time, matrix4& out) const;
    // The marker's rest frame (where it stands while no animation moves it); the identity for any
    // index that is no marker.
    void getMarkerTransform(int32_t index, matrix4& out) const;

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

    // Gives the instance the model and, for a model, a marker record per marker (setupMarkers).
    void setRenderModel(const RenderModel* model);
    // Each marker's record at its rest frame; none without a model.
    void setupMarkers();
    // The object's joints, whose frames answer the indices past the markers (not owned).
    void setHierarchy(const HierarchyDynamic* hierarchy) { m_hierarchy = hierarchy; }
    const HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    const RenderModel* getRenderModel() const { return m_model; }
    AnimEventSink* getSink() const { return m_sink; }
    size_t markerInstanceCount() const { return m_markerInstances.size(); }

    // A marker: its record's frame; a joint (past the markers): its frame in the object's
    // hierarchy; else, and for a joint without a hierarchy, the identity. Model space.
    void getMarkerTransform(int32_t index, matrix4& out) const;
    float getTime() const { return m_time; }

    // The playing animations at `time` (their markers moved, their events fired), then the
    // external updates.
    void update(float time, float frameTime);
#include "Source/Engine/RenderAnim/RenderModelInstance_animations.inl"

    // Moves the records of the markers an animation lists to their curves' frame at the
    // animation's place (the fraction of its length it has played).
    class MarkerAnimUpdate : public EffectAnimationList::StateUpdate {
    public:
        explicit MarkerAnimUpdate(RenderModelInstance* instance) : m_instance(instance) {}
        bool start(const EffectAnimation&, AnimEventContext*) override { return true; }
        void update(const EffectAnimation& animation, AnimEventContext* context, float from, float to) override;

    private:
        RenderModelInstance* m_instance;
    };

    const RenderModel* m_model = nullptr;
    const HierarchyDynamic* m_hierarchy = nullptr;
    AnimEventSink* m_sink;
    TriggerAnimEvent m_trigger{this};
    MarkerAnimUpdate m_markerUpdate{this};
    bool m_markerUpdateAdded = false;
    std::vector<ExtUpdate*> m_externals;  // owned
    std::vector<MarkerInstance> m_markerInstances;
    float m_time = 0.0f;
    EffectAnimationList m_animations;
};
