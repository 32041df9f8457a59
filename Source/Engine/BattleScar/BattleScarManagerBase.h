// What both editions' battle-scar managers share: handles, hits and their results, the scar
// type's interface, the types by name and the table of scar objects in fixed nodes, with the
// common acceptance rules and repairs. Each edition's BattleScarManager.h defines the scar object
// (BattleScarManagerBase::Object) and the manager itself on this base. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalManager.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"

class BattleScarStats;
class DecalRefMesh;
class LuaConfig;

namespace BattleScarInternal {
struct Node;
}

class BattleScarManagerBase {
public:
    struct Handle {
        BattleScarInternal::Node* node = nullptr;
        int32_t serial = -1;
        friend bool operator==(const Handle& a, const Handle& b) { return a.node == b.node && a.serial == b.serial; }
    };

    struct DamageInfo {
        vector3 position;
        vector3 direction;  // the way the shot travelled, into the surface
        vector3 normal;     // the surface normal at the hit
        float damage = 0.0f;
    };

    struct DamageTarget {
        const DecalRefMesh* mesh = nullptr;
        std::vector<Handle>* jointScars = nullptr;  // owned by the model's RenderModelScars
        matrix4 jointTransform;                      // the joint's world transform at the hit
    };

    enum DamageResult : int32_t {
        Result_Scarred = 0,
        Result_IgnoredByChance = 1,
        Result_HealthCap = 2,
        Result_TriangleBudget = 3,  // also: the object has no budget
        Result_Ignored = 4,         // near a scar, no joint hierarchy, or no such scar type
    };

    // A scar object: each edition's BattleScarManager.h defines it.
    class Object;
    // A decal's sample sphere (joint space) and an effect made with it, placed at the object's
    // transform times its local transform.
    struct DecalSample {
        vector3 centre;
        float radius = 0.0f;
    };
    struct DecalEffect {
        std::string name;
        float scale = 0.0f;
        FXManager::Handle handle;
        matrix4 local;
    };

    // A scar type, loaded by name from its definition file.
    class Type {
    public:
        explicit Type(const char* name) : m_name(name != nullptr ? name : "") {}
        virtual ~Type() = default;
        Type(const Type&) = delete;
        Type& operator=(const Type&) = delete;

        virtual bool load(LuaConfig& config) = 0;
        // When the common rules accept the hit, places it (onNewScar).
        virtual void onWeaponHit(const DamageInfo& info, float time, long source, int triangleBudget, float maxHealth,
                                 float currentHealth, BattleScarStats& stats, std::vector<DamageTarget>& targets,
                                 DamageResult& result);
        // The type's drawing brackets around its objects' display calls (the legacy edition's
        // pass; the current edition gathers scars into the mesh drawing and calls neither).
        virtual void renderBegin() const {}
        virtual void renderEnd() const {}
        virtual void createObject(void* memory, const Handle& handle) = 0;
        virtual int objectSize() const = 0;
        virtual void reloadTextures() = 0;
        virtual bool healthLimitDamage(float time, const BattleScarStats& stats) const = 0;
        virtual bool randIgnore() const = 0;
        virtual bool ignoreDamage(const DamageInfo& info, float time, const std::vector<Handle>* jointScars,
                                  const matrix4& jointTransform) const = 0;
        virtual void damageBegin(const DamageInfo& info, float time, int triangleBudget, long source,
                                 BattleScarStats& stats) = 0;
        virtual void damageEnd() = 0;
        virtual bool onDamage(DamageTarget& target) = 0;

        // The common acceptance rules; false with the result set when a rule refuses the hit.
        bool isScaringDamage(const DamageInfo& info, float time, int triangleBudget, float maxHealth,
                             float currentHealth, const BattleScarStats& stats, std::vector<DamageTarget>& targets,
                             DamageResult& result) const;
        void onNewScar(const DamageInfo& info, float time, int triangleBudget, long source, BattleScarStats& stats,
                       std::vector<DamageTarget>& targets);

        const std::string& getName() const { return m_name; }

    private:
        std::string m_name;
    };

    // The process-wide flags of the options battleScar_noHealthCap and battleScar_noTriCap.
    static bool noHealthCap() { return s_noHealthCap; }
    static bool noTriCap() { return s_noTriCap; }
    static void setCaps(bool noHealthCap, bool noTriCap)
    {
        s_noHealthCap = noHealthCap;
        s_noTriCap = noTriCap;
    }

    const char* getFolder() const { return m_folder.c_str(); }
    DecalManager* getDecalManager() { return &m_decals; }

    Type* typeGet(const char* name);
    Type* typeFind(const char* name) const;
    // Loads and enters a type; a name loaded already is a fatal error (null, nothing changes).
    Type* typeLoad(const char* name);
    size_t typeCount() const { return m_types.size(); }

    Handle objectCreate(Type* type);
    void objectDestroy(const Handle& handle);
    // The object of a valid handle, else null.
    static Object* objectGet(const Handle& handle);
    static bool isValid(const Handle& handle) { return objectGet(handle) != nullptr; }
    float objectGetDamage(const Handle& handle) const;
    int objectGetNumTriangles(const Handle& handle) const;
    float objectGetBirthTime(const Handle& handle) const;
    size_t objectCount() const { return m_objects.size(); }
    // The handle at a table index (the order the legacy saves keep).
    const Handle& objectAt(size_t index) const { return m_objects[index]; }
    // Nodes taken from the heap so far (each reused through the free list).
    size_t nodeCount() const { return m_nodes.size(); }

    void onWeaponHit(const char* typeName, const DamageInfo& info, float time, long source, int triangleBudget,
                     float maxHealth, float currentHealth, BattleScarStats& stats,
                     std::vector<DamageTarget>& targets, DamageResult& result);
    bool needRepair(float missingHealth, const BattleScarStats& stats) const;
    void onRepair(float missingHealth, float time, BattleScarStats& stats,
                  std::vector<std::vector<Handle>>& jointScars) const;
    // Removes the stale handles, keeping the others' order.
    void validate(std::vector<Handle>& handles) const;
    void reloadTextures();

protected:
    BattleScarManagerBase() = default;
    // Objects first: their decals reach into the decal manager and their types.
    ~BattleScarManagerBase();
    BattleScarManagerBase(const BattleScarManagerBase&) = delete;
    BattleScarManagerBase& operator=(const BattleScarManagerBase&) = delete;

    struct CaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    static bool s_noHealthCap;
    static bool s_noTriCap;

    std::string m_folder = "Data:Art/BattleScar";
    std::map<std::string, std::unique_ptr<Type>, CaseLess> m_types;
    int32_t m_serial = 0;
    std::vector<Handle> m_objects;
    BattleScarInternal::Node* m_free = nullptr;
    std::vector<std::unique_ptr<BattleScarInternal::Node>> m_nodes;
    DecalManager m_decals;
};
