// Battle scars: the burn marks weapon hits leave on models, cut as decals from the reference
// meshes their joints carry and removed again when the model is repaired. Display state only:
// never saved, drawn from the last (non-deterministic) random stream, never read by the
// simulation.
//
// Ownership and threads:
// - The manager (a singleton between startup and shutdown) owns the scar types, every scar object
//   (constructed in place in fixed nodes that are reused through a free list and only returned to
//   the heap when the manager goes) and the decal manager.
// - A Handle names an object by node and serial. A node's serial changes for good when its object
//   is destroyed, so a stale handle finds nothing and is never dereferenced beyond its node.
// - The effect worker calls update() once per frame; it writes only the two scar settings, which
//   the game thread reads in canScarEnt and triScarEnt without a lock: they are atomics. Every
//   other call (hits, repairs, drawing, creation and destruction) is the game thread's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/BattleScar/BattleScarManagerBase.h"
#include "Source/Engine/Decal/DecalManager.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"

class Ent;
class MeshRenderProxy;

namespace BattleScarInternal {
// The bytes of a node in which any scar object is constructed (every type checks that it fits).
constexpr size_t kScarObjectStorage = 512;
}

class BattleScarManagerBase::Object {
public:
    // A decal of a scar: the decal manager's object, its sample spheres (joint space) and the
    // effects made with it, destroyed with it.
    class Decal {
    public:
        using Sample = DecalSample;
        using Effect = DecalEffect;

        static Decal* construct();
        // Destroys the decal object and every effect at once; back to the pool (null allowed).
        static void destroy(Decal* decal);
        // The smallest squared distance from the point to the sample centres (a large value
        // without samples).
        float distanceSqr(const vector3& point) const;

        DecalManager::Object* decal = nullptr;
        int32_t textureIndex = 0;
        int32_t kind = -1;
        std::vector<Sample> samples;
        std::vector<Effect> effects;
    };

    Object(const Type* type, const Handle& handle) : m_type(type), m_handle(handle) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual void display() const = 0;
    virtual bool inProximity(const vector3& jointPosition, float distanceSquared) const = 0;

    Decal* createDecal();
    void pushbackDecal(Decal* decal) { m_decals.push_back(decal); }
    void deleteLastDecal();
    const std::vector<Decal*>& getDecalList() const { return m_decals; }
    // triangles = the decal objects' triangle counts summed.
    void countDecalTriangles();

    const Type* getType() const { return m_type; }
    const Handle& getHandle() const { return m_handle; }

    int32_t source = 0;
    float birthTime = 0.0f;
    float damage = 0.0f;
    int32_t triangles = 0;
    Collision::Sphere bounds;
    matrix4 jointTransform;
    // The projection frame of the scar (columns U, V, N) and its origin, joint space; the
    // identity and the bounds centre where a type projects nothing.
    matrix3 historyFrame = matrix3::ident;
    vector3 historyOrigin;

protected:
    const Type* m_type;
    Handle m_handle;
    uint8_t m_flag = 0;
    std::vector<Decal*> m_decals;
};

class BattleScarManager : public BattleScarManagerBase {
public:
    static bool startup();
    static bool shutdown();
    static BattleScarManager* instance() { return s_instance; }

    // Refreshes quality and coverage from the render settings "CFG_Scar_Quality" and
    // "CFG_Scar_Coverage". The effect worker's, once per frame.
    void update(float);
    // What update stores (tests and the worker's read share it).
    void applySettings(int32_t quality, int32_t coverage);
    int32_t getQuality() const { return m_quality.load(std::memory_order_relaxed); }
    int32_t getCoverage() const { return m_coverage.load(std::memory_order_relaxed); }

    // Quality above 0 and coverage at most the type's battleScarCoverage (false without manager).
    static bool canScarEnt(const Ent* ent);
    // The object's triangle budget: 0 at quality 0 or below (or without manager), else
    // battleScarBudgetLow + (quality - 1) * battleScarBudetNext.
    static int triScarEnt(const Ent* ent);

    // Hands every live scar of the list to the proxy (MeshRenderProxy::Decal), in list order.
    void gatherScars(const std::vector<Handle>* jointScars, MeshRenderProxy* proxy, const matrix4& transform) const;

private:
    BattleScarManager();
    ~BattleScarManager() = default;

    static BattleScarManager* s_instance;
    std::atomic<int32_t> m_quality{0};
    std::atomic<int32_t> m_coverage{0};
};

// The definition file reader: "<folder>/<name>.lua" whose global "type" names "POINT" or "TRAIL".
namespace BattleScarLoad {
BattleScarManager::Type* load(const char* folder, const char* name);
// The type of a kind ("POINT", "TRAIL"), null for a kind there is none of.
BattleScarManager::Type* create(const char* kind, const char* name);
}

// The game option hook; has no effect.
namespace BattleScarOption {
void SetEnable(bool enable);
}
