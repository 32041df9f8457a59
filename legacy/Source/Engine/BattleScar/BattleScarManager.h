// Battle scars of the legacy edition: the burn marks weapon hits leave on models, cut as decals
// from the reference meshes their joints carry, healed on repair, drawn by the manager in one pass
// of its own and kept in full saves. Display state only: the scar stream is the last random
// stream, nothing here is read by the simulation, and deterministic saves hold none of it.
//
// Ownership and threads (game thread only; there is no effect worker):
// - The manager (a saveable singleton between startup and shutdown, the "BattleScar" entry of the
//   game's start-up list) owns the scar types, every scar object (constructed in place in fixed
//   blocks of 362 bytes reused through a free list) and the decal manager.
// - A Handle names an object by block and serial; destroying the object sets the block's serial
//   to -1, so a stale handle finds nothing.
// - Each object keeps its model's world transform, the fade asked for this frame, a render request
//   and whether its effects show; the model's scar list sets them, render consumes the requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/Decal/DecalManager.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"

class BattleScarStats;
class Camera;
class DecalRefMesh;
class LuaConfig;
class SaveGameData;

namespace BattleScarInternal {
struct Node;
// A block holds a 16-byte header (table index, serial, free-list link) and the object's storage.
constexpr size_t kScarBlockBytes = 362;
constexpr size_t kScarBlockHeader = 16;
constexpr size_t kScarObjectStorage = kScarBlockBytes - kScarBlockHeader;
// The four-character warning channel of battle scars.
constexpr uint32_t kWarningChannel = 0x42534352;
}  // namespace BattleScarInternal

class BattleScarManager : public Saveable {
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
        std::vector<Handle>* jointScars = nullptr;  // owned by the model's scar list
        matrix4 jointTransform;                      // the joint's world transform at the hit
    };

    enum DamageResult : int32_t {
        Result_Scarred = 0,
        Result_IgnoredByChance = 1,
        Result_HealthCap = 2,
        Result_TriangleBudget = 3,
        Result_Ignored = 4,
    };

    class Type;

    class Object {
    public:
        // A decal of a scar: its decal mesh (with the texture index), its kind, its bounding
        // spheres (joint space) and the effects made with it, destroyed with it.
        class Decal {
        public:
            struct Sample {
                vector3 centre;
                float radius = 0.0f;
            };
            struct Effect {
                std::string name;
                float scale = 0.0f;
                FXManager::Handle handle;
                matrix4 local;  // relative to the object's transform
            };

            static Decal* construct();
            static void destroy(Decal* decal);
            float distanceSqr(const vector3& point) const;
            // Kind, spheres and effect list, and a new decal mesh assigned from the source's.
            Decal& operator=(const Decal& other);
            // Shows or hides every effect of the decal.
            void setVisible(bool visible) const;
            bool save(SaveGameData* data) const;
            bool restore(SaveGameData* data, const Object* object);

            DecalManager::Object* decal = nullptr;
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
        virtual bool save(SaveGameData* data) const;
        virtual bool restore(SaveGameData* data);

        Decal* createDecal();
        void pushbackDecal(Decal* decal) { m_decals.push_back(decal); }
        void deleteLastDecal();
        // A new decal copied from `source`, appended.
        Decal* duplicateDecal(const Decal* source);
        // The last decal unlinked, not destroyed (null when none).
        Decal* popbackDecal();
        const std::vector<Decal*>& getDecalList() const { return m_decals; }
        void countDecalTriangles();

        // Stores the model's transform and moves every live effect to it; dead effects leave.
        void setTransform(const matrix4& transform);
        // Destroys every effect of every decal.
        void removeFX();
        // After a restore: decals whose mesh cannot be rebuilt go; valid while any is left.
        bool postRestoreValidate();
        // Shows or hides the effects of every decal and keeps the flag.
        void setEffectsVisible(bool visible);

        const Type* getType() const { return m_type; }
        const Handle& getHandle() const { return m_handle; }

        int32_t source = 0;
        bool valid = true;
        float birthTime = 0.0f;
        float damage = 0.0f;
        // The model's world transform (at first the joint's at the hit).
        matrix4 jointTransform;
        float renderAlpha = 1.0f;
        bool effectsVisible = true;
        int32_t triangles = 0;
        Collision::Sphere bounds;
        bool renderRequested = true;
        // The scar frame (columns U, V, N) and its origin, joint space.
        matrix3 historyFrame = matrix3::ident;
        vector3 historyOrigin;

    protected:
        const Type* m_type;
        Handle m_handle;
        std::vector<Decal*> m_decals;
    };

    class Type {
    public:
        explicit Type(const char* name) : m_name(name != nullptr ? name : "") {}
        virtual ~Type() = default;
        Type(const Type&) = delete;
        Type& operator=(const Type&) = delete;

        virtual bool load(LuaConfig& config) = 0;
        virtual void onWeaponHit(const DamageInfo& info, float time, long source, int triangleBudget, float maxHealth,
                                 float currentHealth, BattleScarStats& stats, std::vector<DamageTarget>& targets,
                                 DamageResult& result);
        // The type's drawing brackets around the objects' display calls.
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

        bool isScaringDamage(const DamageInfo& info, float time, int triangleBudget, float maxHealth,
                             float currentHealth, const BattleScarStats& stats, std::vector<DamageTarget>& targets,
                             DamageResult& result) const;
        void onNewScar(const DamageInfo& info, float time, int triangleBudget, long source, BattleScarStats& stats,
                       std::vector<DamageTarget>& targets);

        const std::string& getName() const { return m_name; }

    private:
        std::string m_name;
    };

    static bool startup();
    static bool shutdown();
    static BattleScarManager* instance() { return s_instance; }
    // The start-up list's save and restore: the instance's save; a new instance, then its restore.
    static bool saveSingleton(SaveGameData* data, SaveType type);
    static bool restoreSingleton(SaveGameData* data);

    static bool noHealthCap() { return s_noHealthCap; }
    static bool noTriCap() { return s_noTriCap; }
    static void setCaps(bool noHealthCap, bool noTriCap)
    {
        s_noHealthCap = noHealthCap;
        s_noTriCap = noTriCap;
    }

    // The switch for new scars (the option, off with "noBattleScar" on the command line).
    bool isNewScarEnabled() const { return m_newScars; }
    void enableRender(bool enable) { m_render = enable; }
    bool isRenderEnabled() const { return m_render; }
    float getDetail() const { return m_detail; }
    void setClipPlane0(bool enable) { m_clipPlane0 = enable; }
    bool getClipPlane0() const { return m_clipPlane0; }

    const char* getFolder() const { return m_folder.c_str(); }
    DecalManager* getDecalManager() { return &m_decals; }

    Type* typeGet(const char* name);
    Type* typeFind(const char* name) const;
    Type* typeLoad(const char* name);
    size_t typeCount() const { return m_types.size(); }

    Handle objectCreate(Type* type);
    void objectDestroy(const Handle& handle);
    static Object* objectGet(const Handle& handle);
    static bool isValid(const Handle& handle) { return objectGet(handle) != nullptr; }
    float objectGetDamage(const Handle& handle) const;
    int objectGetNumTriangles(const Handle& handle) const;
    float objectGetBirthTime(const Handle& handle) const;
    size_t objectCount() const { return m_objects.size(); }
    // The handle at a table index (the order saves keep).
    const Handle& objectAt(size_t index) const { return m_objects[index]; }
    size_t nodeCount() const { return m_nodes.size(); }

    void onWeaponHit(const char* typeName, const DamageInfo& info, float time, long source, int triangleBudget,
                     float maxHealth, float currentHealth, BattleScarStats& stats,
                     std::vector<DamageTarget>& targets, DamageResult& result);
    bool needRepair(float missingHealth, const BattleScarStats& stats) const;
    void onRepair(float missingHealth, float time, BattleScarStats& stats,
                  std::vector<std::vector<Handle>>& jointScars) const;
    void validate(std::vector<Handle>& handles) const;
    void reloadTextures();

    // A model's scar list each frame: drawn with this fade, moved with the model, effects gone.
    void addToRender(std::vector<Handle>& handles, float alpha) const;
    void setTransform(std::vector<Handle>& handles, const matrix4& transform) const;
    void removeFX(std::vector<Handle>& handles);
    // Draws every requested scar through the renderer table and consumes the requests.
    void render(const Camera* camera);

    // A model's handle list in a full save: token "hList", the count, each object's table index.
    bool save(SaveGameData* data, const std::vector<Handle>& handles) const;
    bool restore(SaveGameData* data, std::vector<Handle>& handles) const;
    // Keeps only the listed objects whose decals survived the restore, in order.
    void postRestore(std::vector<Handle>& handles) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "BattleScarManager"; }
    bool isDeterministic() const override { return false; }

    // The manager's record (the custom row "m_pimpl").
    static bool saveData(void* member, SaveGameData* data, SaveType type);
    static bool restoreData(void* member, SaveGameData* data);

    static constexpr uint32_t kManagerVersion = 1000;
    static constexpr uint32_t kObjectVersion = 1000;
    static constexpr uint32_t kDecalVersion = 1001;

private:
    BattleScarManager();
    ~BattleScarManager() override;

    struct CaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    static BattleScarManager* s_instance;
    static bool s_noHealthCap;
    static bool s_noTriCap;

    std::string m_folder = "Data:Art/BattleScar";
    std::map<std::string, std::unique_ptr<Type>, CaseLess> m_types;
    int32_t m_serial = 0;
    std::vector<Handle> m_objects;
    bool m_newScars = false;
    bool m_render = true;
    float m_detail = 1.0f;
    BattleScarInternal::Node* m_free = nullptr;
    std::vector<std::unique_ptr<BattleScarInternal::Node>> m_nodes;
    DecalManager m_decals;
    bool m_clipPlane0 = false;
    // A restore that could not rebuild every saved object dropped them all: the handle lists of
    // that load read their indices and keep nothing.
    bool m_restoreDropped = false;
};

// The definition file reader: "<folder>/<name>.lua" whose global "type" names the scar kind.
namespace BattleScarLoad {
BattleScarManager::Type* load(const char* folder, const char* name);
// The type of a kind ("POINT"), null for a kind this edition does not have.
BattleScarManager::Type* create(const char* kind, const char* name);
}

// The game option for new scars.
namespace BattleScarOption {
void SetEnable(bool enable);
bool GetEnable();
}
