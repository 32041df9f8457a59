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
    // Reads the model's event file (a Lua table `effects` with `animations` and `events`); false,
    // leaving the model without events, when it is missing or malformed, and false after the
    // events before an entry that is no table.
    bool loadEvents(const char* path);
    // The event file the model's type names (kept whether or not it reads).
    void setEventsPath(const char* path) { m_eventsPath = path != nullptr ? path : ""; }
    bool loadEffectAnimations(LuaConfig& config);
    void readAnimation(LuaConfig& config, EffectAnimation* animation);
    // Takes ownership.
    void addEffectAnimation(const EffectAnimation* animation);
    // Makes each animation with a parent name a child of the first animation of that name (any case).
    void postAnimationLoad();
    // The index of the effect animation of exactly that name, -1 when none.
    int findEffectAnimation(const char* name) const;
    EffectAnimation* getEffectAnimation(int index) const;
    int getEffectAnimationCount() const { return static_cast<int>(m_effectAnimations.size()); }
    // Adds an effect animation by name alone (one second, not looping); its index.
    int addEffectEvent(const char* name);
    const AnimEventContainer& getEvents() const { return m_events; }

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

    // Takes ownership of the sink (null allowed).
    explicit RenderModelInstance(AnimEventSink* sink = nullptr);
    ~RenderModelInstance();
    RenderModelInstance(const RenderModelInstance&) = delete;
    RenderModelInstance& operator=(const RenderModelInstance&) = delete;

    // Gives the instance one marker record per marker of the model (none for null).
    void setRenderModel(const RenderModel* model);
    const RenderModel* getRenderModel() const { return m_model; }
    AnimEventSink* getSink() const { return m_sink; }
    size_t markerInstanceCount() const { return m_markerInstances.size(); }

    // The marker's animated frame in model space at the instance's time; the identity for an
    // index that is no marker and without a model.
    void getMarkerTransform(int32_t index, matrix4& out) const;
    float getTime() const { return m_time; }

    // By name in the model; nothing without a model or an animation of that name.
    bool hasEffectAnimation(const char* name) const;
    void startEffectAnimation(const char* name, float time);
    bool runningEffectAnimation(const char* name) const;
    void stopEffectAnimation(const char* name);
    void setEffectVariable(const char* name, float value, float time);
    // Hides (1), shows (0) what the playing animations started.
    void postModeChange(AnimEventContext::ModeChange change) { m_animations.postAll(change); }
    EffectAnimationList& animations() { return m_animations; }

    void addExtUpdate(ExtUpdate* update);
    size_t extUpdateCount() const { return m_externals.size(); }
    // The instance's time becomes `time` (the markers are framed at it), then the playing
    // animations fire their events up to it, then the external updates run.
    void update(float time, float frameTime);
    void updateExternals();

private:
    // Fires the model's events of the playing animations into the sink.
    class TriggerAnimEvent : public EffectAnimationList::StateUpdate {
    public:
        explicit TriggerAnimEvent(RenderModelInstance* instance) : m_instance(instance) {}
        bool start(const EffectAnimation& animation, AnimEventContext* context) override;
        void update(const EffectAnimation& animation, AnimEventContext* context, float from, float to) override;

    private:
        RenderModelInstance* m_instance;
    };

    const EffectAnimation* animation(const char* name) const;

    const RenderModel* m_model = nullptr;
    AnimEventSink* m_sink;
    TriggerAnimEvent m_trigger{this};
    std::vector<ExtUpdate*> m_externals;  // owned
    std::vector<MarkerInstance> m_markerInstances;
    float m_time = 0.0f;
    EffectAnimationList m_animations;
};
