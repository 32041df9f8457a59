// The scar type "TRAIL" of the legacy edition: a mark that grows along a hull while one weapon
// keeps hitting it. The first hit lays a round start dot; later hits of the same weapon near the
// trail's end lay a dash from the last dot and a new dot at the hit, or stretch the last dash when
// the hit lies on its line. Dots and dashes take one texture each per event; dashes are drawn
// through the dash mask on the second texture unit. Every change of an event is held as a pending
// change of its object and committed or undone as a whole at the event's end.
// Game thread only; the type keeps the state of the hit being processed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarTrailObj.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Render/GL/rglTypes.h"

class Texture;

namespace BattleScarTrail {

// The texture registry's image callbacks for trail textures (rgba32 only; alpha only): dashes lose
// their first and last rows, the dash mask the first and last texel of every row.
void clearTopBotBorderCB(TextureFormat format, int level, int width, int height, void* texels);
void clearLeftRightBorderCB(TextureFormat format, int level, int width, int height, void* texels);

// Decal kinds of a trail: its start dot, then dash and dot pairs.
enum DecalKind : int32_t { Kind_StartDot = 1, Kind_Dot = 4, Kind_Dash = 8 };

// The decals drawn in a frame: batched by texture index, or each object's decals at once.
class Renderer {
public:
    struct DecalDesc {
        const BattleScarManager::Object::Decal* decal = nullptr;
        matrix4 transform;
        float alpha = 1.0f;
    };
    void begin(const std::vector<Texture*>* textures, const std::vector<bool>* dashFlags, Texture* dashMask,
               bool batch, bool dashOverDot);
    void registerDecal(int textureIndex, const matrix4& transform, float alpha,
                       const BattleScarManager::Object::Decal* decal);
    void render(const BattleScarManager::Object* object);
    // The batches by texture index ascending, then emptied.
    void renderEnd();
    const std::map<int, std::vector<DecalDesc>>& batches() const { return m_batches; }

private:
    bool isDash(int index) const;
    bool textureBegin(int index);
    void textureEnd(int index);
    void draw(const DecalDesc& desc) const;
    void drawOne(const BattleScarManager::Object* object, const BattleScarManager::Object::Decal* decal);

    const std::vector<Texture*>* m_textures = nullptr;
    const std::vector<bool>* m_dashFlags = nullptr;
    Texture* m_dashMask = nullptr;
    bool m_batch = true;
    bool m_dashOverDot = false;
    bool m_unit1Was = false;
    std::map<int, std::vector<DecalDesc>> m_batches;
};

class Type : public BattleScarManager::Type {
public:
    static BattleScarManager::Type* creator(const char* name);
    // Loads the dash mask from the scar folder.
    explicit Type(const char* name);
    ~Type() override;

    // Reads the definition; no dot or no dash texture is a fatal error (false).
    bool load(LuaConfig& config) override;
    void renderBegin() const override;
    void renderEnd() const override;
    // The definition's distances and switches, and its effects (each precached).
    void loadSettings(LuaConfig& config);
    void loadEffects(LuaConfig& config);
    // Counts a dash texture of the height / width; the first sets the dashes' aspect, a later one
    // of another is warned of by its 1-based place.
    void addDash(float aspect);
    void createObject(void* memory, const BattleScarManager::Handle& handle) override;
    int objectSize() const override { return static_cast<int>(sizeof(Obj)); }
    void reloadTextures() override;
    // More than 1 second since this type last scarred the model.
    bool healthLimitDamage(float time, const BattleScarStats& stats) const override;
    bool randIgnore() const override { return false; }
    bool ignoreDamage(const BattleScarManager::DamageInfo& info, float time,
                      const std::vector<BattleScarManager::Handle>* jointScars,
                      const matrix4& jointTransform) const override;
    void damageBegin(const BattleScarManager::DamageInfo& info, float time, int triangleBudget, long source,
                     BattleScarStats& stats) override;
    void damageEnd() override;
    bool onDamage(BattleScarManager::DamageTarget& target) override;
    void eventAbortCleanup();

    bool tooCloseToExisting(const vector3& position, float time,
                            const std::vector<BattleScarManager::Handle>& jointScars) const;
    Renderer& renderer() const { return *m_renderer; }

    // The placement steps, in the joint space of the target.
    Obj* findTrailToExtend(const vector3& position, const BattleScarManager::DamageTarget& target) const;
    bool extendTrail(Obj* object, const vector3& position, BattleScarManager::DamageTarget& target);
    bool newTrail(const vector3& position, BattleScarManager::DamageTarget& target);
    bool needNewTexTransform(const Obj* object, const vector3& position, BattleScarManager::DamageTarget& target);
    bool extendDashDot(Obj* object, const vector3& position, BattleScarManager::DamageTarget& target);
    bool newDashDot(Obj* object, const vector3& position, BattleScarManager::DamageTarget& target);
    BattleScarManager::Object::Decal* newDotDecal(Obj* object, const vector3& position, int32_t kind,
                                                  BattleScarManager::DamageTarget& target, bool history);
    BattleScarManager::Object::Decal* newDashDecal(Obj* object, const vector3& position,
                                                   BattleScarManager::DamageTarget& target);
    bool extendDashDecal(Obj* object, BattleScarManager::Object::Decal* dash,
                         const BattleScarManager::Object::Decal* dot, const vector3& newEnd, const vector3& start,
                         BattleScarManager::DamageTarget& target);
    void assignDashUVs(const vector3& start, const TextureTransform& transform, std::vector<FatVertex>& vertices) const;
    // The dot projection at the centre from the geometry's area inside the radius.
    void getDotTexTxfm(const std::vector<FatVertex>& vertices, const std::vector<unsigned short>& indices,
                       const vector3& centre, TextureTransform& out);

    // The dash mask's coordinates (set 1): U runs 0.25 at A to 0.75 at B along T's U axis, V
    // 0.5 on the dash line across its width.
    static void projectMaskUVs(const vector3& a, const vector3& b, const TextureTransform& t, float radius,
                               std::vector<FatVertex>& vertices);
    static Collision::Sphere mergeBoundSphere(const Collision::Sphere& a, const Collision::Sphere& b);

    float radius = 0.0f;
    float shallowAngleCos = 1.0f;
    float minScarDistSquared = 0.0f;
    float minExtendDistSquared = 0.0f;
    float maxExtendDistSquared = 0.0f;
    bool batchRender = true;
    bool dashOverDot = false;
    float fxProbability = 1.0f;
    // A hit further sideways than this share of the radius from the dash line starts a new dash.
    float lateralTolerance = 0.25f;

    // The dot textures, then the dash textures, with a flag per texture: true for a dash.
    std::vector<Texture*> textures;
    std::vector<bool> dashFlags;
    int32_t dotCount = 0;
    int32_t dashCount = 0;
    float dashAspect = 1.0f;
    Texture* dashMask = nullptr;
    std::vector<std::string> effects;
    std::vector<std::string> transitionEffects;

    using Event = TrailEvent;
    const Event& getEvent() const { return m_event; }
    const TextureTransform& currentDot() const { return m_dot; }
    const TextureTransform& currentDash() const { return m_dash; }

private:
    Event m_event;
    TextureTransform m_dot;
    TextureTransform m_dash;
    std::vector<float> m_areas;
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace BattleScarTrail
