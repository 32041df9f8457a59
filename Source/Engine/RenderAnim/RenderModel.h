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
#include "Source/Engine/RenderAnim/RenderModel_events.inl"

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

    void setRenderModel(const RenderModel* model) { m_model = model; }
    void setHierarchy(const HierarchyDynamic* hierarchy) { m_hierarchy = hierarchy; }
    const RenderModel* getRenderModel() const { return m_model; }
    const HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    AnimEventSink* getSink() const { return m_sink; }

    // A marker: its transform times its parent's frame (markers and a joint at the chain's root
    // compose); a joint: its current concatenated matrix (identity when not mirrored); else, or
    // without a hierarchy, the identity.
    void getMarkerTransform(int32_t index, matrix4& out) const;

    // The playing animations at `time`, then the external updates.
    void update(float time, float frameTime);
#include "Source/Engine/RenderAnim/RenderModelInstance_animations.inl"

    void markerTransform(int32_t index, matrix4& out, int depth) const;

    const RenderModel* m_model = nullptr;
    const HierarchyDynamic* m_hierarchy = nullptr;
    AnimEventSink* m_sink;
    TriggerAnimEvent m_trigger{this};
    std::vector<ExtUpdate*> m_externals;  // owned
    EffectAnimationList m_animations;
};
