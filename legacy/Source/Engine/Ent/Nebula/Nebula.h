// Nebulae and their groups in the legacy game. A nebula is a large billboard cloud placed by a
// level, not a resource: ships inside lose their sensors, may be irradiated and damaged, and take
// the nebula type's multipliers and abilities. Nebulae named alike form a group that damages the
// squadrons inside during the last second, can fade the whole group out and kill it, and answers
// the scripts' inside and outside questions.
//
// Damage and the fade's clock are simulation state; the fade's drawn level, the billboard and the
// colour are display only (a deterministic save leaves them out). Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class MeshRenderProxy;
class NebulaGroup;
class NebulaStatic;

class Nebula : public EntWithMesh {
public:
    // Joins the named group, unselectable, known to every player.
    Nebula(const char* groupName, const char* staticName);
    explicit Nebula(SaveGameData* data);
    ~Nebula() override;

    // "Nebula": its six members (the fade, the billboard and the colour in full saves only), then
    // the mesh object.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "Nebula"; }
    bool isDeterministic() const override { return true; }
    bool update(float dt) override { return EntWithMesh::update(dt); }
    // The broad phase holds the box round the collision sphere.
    void UpdateCollisionProxies() override;
    // Display: the billboard within the type's mesh distance (any distance in the sensors view) in
    // the colour × the group's fade.
    void customRender(const Camera* camera, MeshRenderProxy& proxy) override;

    // Overrides the ambient colour of every nebula (or stops overriding it); display only.
    static void SetAmbientOverride(bool on, const vector4& colour);
    static bool ambientOverride(vector4* colour);
    static bool GetAmbientOverride(vector4& colour) { return ambientOverride(&colour); }

    // A ship touches the nebula: radiation (unless the type does no damage), hiding, inside.
    void doCollision(Ent* other);
    void applyMultipliersAndAbilities(Ship* ship);
    const NebulaStatic* getNebulaStatic() const;
    float damageMultiplier() const;

    void forgetGroup(const NebulaGroup*) { m_nebulaGroup = nullptr; }
    NebulaGroup* getGroup() const { return m_nebulaGroup; }
    // The collision radius: the radius × the tuning's radiusScale.
    void setRadius(float radius);
    float getRadius() const { return m_radius; }
    float getFading() const { return m_fading; }
    void setFading(float fading) { m_fading = fading; }
    void setColour(const vector4& colour) { m_colour = colour; }
    const vector4& getColour() const { return m_colour; }
    BillboardRender& billboard() { return m_billboardRender; }
    const BillboardRender& billboard() const { return m_billboardRender; }

    // Makes a nebula of the type in the named group at the position, turned by -rotationDegrees
    // about z, and files it awake. Null without its type.
    static Nebula* Spawn(const char* groupName, const char* staticName, const vector3& position, const vector4& colour,
                         float rotationDegrees, float radius);

private:
    static constexpr int32_t kDisplayStream = 17;
    static float radiusScale();
    // Display: the billboard's spin and phase.
    void randomizeVisual();

    float m_radius = 1000.0f;
    NebulaGroup* m_nebulaGroup = nullptr;
    float m_fading = 1.0f;
    BillboardRender m_billboardRender;
    vector4 m_colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    ModifierTargetCache m_modifierTargets;

    friend struct NebulaSaveAccess;
};

class NebulaGroup : public NebulaGroupBase {
public:
    static constexpr const char* kKind = "nebula";
    explicit NebulaGroup(const std::string& name) : m_name(name) {}
    explicit NebulaGroup(SaveGameData*) {}
    // Its nebulae forget it.
    void releaseMembers();

    void addNebula(Nebula* nebula) { m_nebulas.push_back(nebula); }
    // The inside timers, the radiation damage, the fade; true once the group holds no nebula.
    bool update(float dt) override;
    // Fades the group out over that many seconds (the time already run is kept).
    void fadeNebula(float seconds);
    // Every ship of every squadron inside takes its share of the radiation, scaled down as the
    // group fades (a group fading over no time deals none).
    void updateDamaging(float dt);
    // While fading: the clock runs, the nebulae's drawn level follows, and after the fade's time
    // every nebula dies.
    void updateFading(float dt);
    void applyMultipliersAndAbilities();
    Nebula* findNearest(const vector3& point, float* outSquaredDistance) const;
    const std::string& getName() const { return m_name; }
    Selection& nebulae() { return m_nebulas; }
    bool isFading() const { return m_fading; }
    float getCurrentTime() const { return m_currentTime; }
    float getDeathTime() const { return m_deathTime; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "NebulaGroup"; }

private:
    Nebula* first() const;
    // 1 while not fading; else how much of the fade is left, 0 to 1 (0 for a fade of no time).
    float fadeFactor() const;

    std::string m_name;
    Selection m_nebulas;
    bool m_fading = false;
    float m_currentTime = 0.0f;
    float m_deathTime = 0.0f;

    friend struct NebulaGroupSaveAccess;
};

class NebulaGroupManager {
public:
    static NebulaGroupManager* instance();
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);

    NebulaGroup* findOrCreateGroup(const char* name, Nebula* nebula);
    NebulaGroup* findGroup(const char* name) const { return m_nebulaGroup.find(name); }
    void update(float dt);
    void applyMultipliersAndAbilities();
    Nebula* findNearest(const vector3& point, float& outSquaredDistance) const;
    const std::map<std::string, NebulaGroup*>& groups() const { return m_nebulaGroup.map(); }

private:
    NebulaGroupManager() = default;
    static NebulaGroupManager* s_instance;
    NamedGroups<NebulaGroup> m_nebulaGroup;
};
