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
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/BattleScar/BattleScarManagerBase.h"
#include "Source/Engine/Decal/DecalManager.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"

class Camera;
class SaveGameData;

namespace BattleScarInternal {
// A block holds a 16-byte header (table index, serial, free-list link) and the object's storage.
constexpr size_t kScarBlockBytes = 362;
constexpr size_t kScarBlockHeader = 16;
constexpr size_t kScarObjectStorage = kScarBlockBytes - kScarBlockHeader;
// The four-character warning channel of battle scars.
constexpr uint32_t kWarningChannel = 0x42534352;
}  // namespace BattleScarInternal

class BattleScarManagerBase::Object {
public:
    // A decal of a scar: its decal mesh (with the texture index), its kind, its bounding
    // spheres (joint space) and the effects made with it, destroyed with it.
    class Decal {
    public:
        using Sample = DecalSample;
        using Effect = DecalEffect;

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

class BattleScarManager : public BattleScarManagerBase, public Saveable {
public:
    static bool startup();
    static bool shutdown();
    static BattleScarManager* instance() { return s_instance; }
    // The start-up list's save and restore: the instance's save; a new instance, then its restore.
    static bool saveSingleton(SaveGameData* data, SaveType type);
    static bool restoreSingleton(SaveGameData* data);

    // The switch for new scars (the option, off with "noBattleScar" on the command line).
    bool isNewScarEnabled() const { return m_newScars; }
    void enableRender(bool enable) { m_render = enable; }
    bool isRenderEnabled() const { return m_render; }
    float getDetail() const { return m_detail; }
    // The scar detail (the graphics options'; tests set it): it scales each type's extra budget.
    void setDetail(float detail) { m_detail = detail; }
    void setClipPlane0(bool enable) { m_clipPlane0 = enable; }
    bool getClipPlane0() const { return m_clipPlane0; }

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
    ~BattleScarManager() override = default;

    static BattleScarManager* s_instance;
    bool m_newScars = false;
    bool m_render = true;
    float m_detail = 1.0f;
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
