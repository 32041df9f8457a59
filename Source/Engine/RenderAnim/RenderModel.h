// The render model of a type: its named markers (attachment frames read from the mesh file) over
// the model's joint hierarchy and mesh, and its effect events; and the per-object instance that
// resolves marker frames against the object's live joints.
//
// Marker indices make one space: 0 to m - 1 are the m markers in list order, m + j is joint j of
// the static hierarchy's joint list, -1 is none. Markers are drawing data: the "random" marker
// draws from the Windows-compatible generator, which the simulation never reads. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimEvents.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class HierarchyDynamic;
class HierarchyStatic;
class IFF;
class IFFChunk;
class LuaConfig;
class Mesh;

struct QV2_Marker {
    std::string name;
    uint32_t nameId = 0;        // case-folded identifier of the name
    std::string parentName;
    int32_t parentIndex = -1;   // marker index of the parent, -1 until connectMarkers
    matrix4 transform = matrix4::ident;  // relative to the parent
    vector3 position;
    vector3 angles;             // radians
};

class RenderModel {
public:
    explicit RenderModel(const HierarchyStatic& hierarchy) : m_hierarchy(&hierarchy) {}
    ~RenderModel();
    RenderModel(const RenderModel&) = delete;
    RenderModel& operator=(const RenderModel&) = delete;

    // Registers the MRKS reader for the model (any form).
    static void addParseHandlers(IFF& iff, RenderModel* model);
    // Reads an MRKS body: a count (0 or less: none), then per marker its name, its parent's name,
    // its position and its angles (doubles, narrowed). A body cut short is reported naming the
    // model and leaves it with no markers from that body.
    static int HandleMRKS(IFF* iff, IFFChunk* chunk, void* model, void*);
    bool readMarkers(IFFChunk* chunk);
    // The name reported with problems (the mesh file's path).
    void setSourceName(const std::string& name) { m_sourceName = name; }

    // Takes over the other model's markers: one whose name matches a marker here replaces it in
    // place (same index); the others are appended. Null allowed.
    void mergeModels(RenderModel* other);
    void setMesh(const Mesh* mesh);
    // Resolves each marker's parent name to its index (-1 when it names nothing).
    void connectMarkers();
    // Reads the model's event file (a Lua table `effects` with `animations` and `events`); false,
    // leaving the model without events, when it is missing or malformed. An event whose markers
    // resolve to nothing is reported and skipped.
    bool loadEvents(const char* path);
    bool loadEffectAnimations(LuaConfig& config);
    void readAnimation(LuaConfig& config, EffectAnimation* animation);
    // Takes ownership.
    void addEffectAnimation(const EffectAnimation* animation);
    // Makes each animation with a parent name a child of the first animation of that name (any case).
    void postAnimationLoad();
    // The index of the effect animation of that name, -1 when none.
    int findEffectAnimation(const char* name) const;
    EffectAnimation* getEffectAnimation(int index) const;
    int getEffectAnimationCount() const { return static_cast<int>(m_effectAnimations.size()); }
    // Adds an effect animation by name alone (one second, not looping); its index.
    int addEffectEvent(const char* name);
    const AnimEventContainer& getEvents() const { return m_events; }

    // -1 for null or a name starting with the digit 0; "random" (any case) a random marker or
    // joint index; else the first marker of that name (any case), else the first joint, else -1.
    int32_t findMarker(const char* name) const;
    int32_t getMarkerCount() const { return static_cast<int32_t>(m_markers.size()); }
    const QV2_Marker* getMarker(int32_t index) const;
    // A marker's own transform; the identity for joints and every other index.
    void getMarkerTransform(int32_t index, matrix4& out) const;
    int32_t getMarkerParentID(int32_t index) const;

    const Mesh* getMesh() const { return m_mesh; }
    const HierarchyStatic* getHierarchy() const { return m_hierarchy; }

private:
    const HierarchyStatic* m_hierarchy;
    const Mesh* m_mesh = nullptr;
    std::vector<QV2_Marker*> m_markers;  // owned
    std::vector<EffectAnimation*> m_effectAnimations;  // owned
    AnimEventContainer m_events;
    std::string m_sourceName;
};

// One object's view of its type's render model: marker frames against its live joints, the effect
// animations playing on it, whose events go to its sink, and the updaters that make what the events
// started follow the object.
class RenderModelInstance {
public:
    // Marker chains deeper than this are cut there (their data loop back or run away).
    static constexpr int kMaxMarkerDepth = 16;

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

    void setRenderModel(const RenderModel* model) { m_model = model; }
    void setHierarchy(const HierarchyDynamic* hierarchy) { m_hierarchy = hierarchy; }
    const RenderModel* getRenderModel() const { return m_model; }
    const HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    AnimEventSink* getSink() const { return m_sink; }

    // A marker: its transform times its parent's frame (markers and a joint at the chain's root
    // compose); a joint: its current concatenated matrix (identity when not mirrored); else, or
    // without a hierarchy, the identity.
    void getMarkerTransform(int32_t index, matrix4& out) const;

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
    // The playing animations at `time`, then the external updates.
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

    void markerTransform(int32_t index, matrix4& out, int depth) const;
    const EffectAnimation* animation(const char* name) const;

    const RenderModel* m_model = nullptr;
    const HierarchyDynamic* m_hierarchy = nullptr;
    AnimEventSink* m_sink;
    TriggerAnimEvent m_trigger{this};
    std::vector<ExtUpdate*> m_externals;  // owned
    EffectAnimationList m_animations;
};
