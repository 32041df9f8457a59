// Dust clouds and their groups in the legacy game. A dust cloud is a billboard cloud that hides
// the sensors of ships inside it and, once weapon hits have charged it, damages them with
// lightning; it is not a resource (nothing to harvest, no units). Clouds named alike form a group
// that remembers which squadrons were inside during the last second, for the mission scripts'
// inside and outside questions (the base of that record is shared with the nebula groups).
//
// The charge, the jump timer and the lightning hits are simulation state: the intervals come from
// the objects' deterministic stream. Every visual (lightning points, glow, the charged-lightning
// effects, the billboard's spin) draws from the display-only stream and never feeds back; those
// members are the record's last six and a deterministic save leaves them out. The cloud events
// published for the local player's ships reach only the interface and the speech. Game thread
// only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class DustCloudGroup;
class MeshRenderProxy;
class DustCloudStatic;
class ENTGroup;
class Ship;
class SquadronList;
class Squadron;

// The squadrons a group of clouds or nebulae held during the last second: squadron id → seconds
// left, in id order.
class NebulaGroupBase : public SaveObject {
public:
    NebulaGroupBase() : SaveObject(true) {}
    ~NebulaGroupBase() override = default;

    // The squadron counts as inside for one more second.
    void addCollidingSquadron(Squadron* squadron);
    // The seconds run down; entries at 0 go. False: the base never asks to be deleted.
    virtual bool update(float dt);
    // Adds the squadrons inside that still exist and belong to that player.
    void getSquadronsInside(ENTGroup& group, uint32_t playerIndex) const;
    // A squadron of the group that is awake is inside.
    bool areAnySquadronsInside(const ENTGroup& group) const;
    // Leaves in the list only what is outside: no launching, sleeping or inside squadron.
    void removeSquadronsInside(SquadronList& list) const;
    const std::map<uint32_t, float>& squadronsInside() const { return m_squadronsInside; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "NebulaGroupBase"; }
    bool isDeterministic() const override { return true; }

protected:
    std::map<uint32_t, float> m_squadronsInside;

private:
    static bool SaveInside(void* member, SaveGameData* data, SaveType type);
    static bool LoadInside(void* member, SaveGameData* data);
    static const SaveData s_rows[1];
};

// The groups of one kind by name, in name order, owned: what the dust-cloud and nebula managers
// share. A group lets go of its members (`releaseMembers`) before it is deleted.
template <class Group>
class NamedGroups {
public:
    NamedGroups() = default;
    ~NamedGroups() { clear(); }
    NamedGroups(const NamedGroups&) = delete;
    NamedGroups& operator=(const NamedGroups&) = delete;

    Group* findOrCreate(const char* name);
    Group* find(const char* name) const;
    // Each group in name order; one whose update answers true is deleted.
    void update(float dt);
    void clear();
    const std::map<std::string, Group*>& map() const { return m_groups; }

    static bool Save(void* member, SaveGameData* data, SaveType type);
    static bool Load(void* member, SaveGameData* data);

private:
    std::map<std::string, Group*> m_groups;
};

class DustCloud : public Ent {
public:
    // Joins the named group and is known to every player from the start.
    DustCloud(const char* groupName, const char* staticName);
    explicit DustCloud(SaveGameData* data);
    ~DustCloud() override;

    // "DustCloud": the twelve members (the last six in full saves only), then the object.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "DustCloud"; }
    bool isDeterministic() const override { return true; }

    // The charge, the charged-lightning effects, then the object's tick.
    bool update(float dt) override;
    vector3 getPosition() const override { return m_position; }
    void setPosition(const vector3& position) override;
    // The broad phase holds the box round the collision sphere.
    void UpdateCollisionProxies() override;

    using Ent::render;
    // Display: the billboard within the type's mesh distance (any distance in the sensors view),
    // fading over the last fifth of it, the glow falling with the drawn time.
    virtual void render(const Camera* camera, MeshRenderProxy& proxy);

    // Overrides the ambient colour of every dust cloud (or stops overriding it); display only.
    static void SetAmbientOverride(bool on, const vector4& colour);
    static bool ambientOverride(vector4* colour);
    static bool GetAmbientOverride(vector4& colour) { return ambientOverride(&colour); }

    // An object touches the cloud: ships are hidden, counted inside the group and, in a charged
    // cloud, damaged once per mark.
    void doCollision(Ent* other);
    // Weapon damage charges a chargeable cloud instead of harming it.
    void charge(float amount);
    bool isCharged() const;
    // How charged, 0 to 1 (0 for a type that cannot be charged).
    float getChargedFactor() const;
    float getCurrentCharge() const { return m_currentCharge; }
    void setCurrentCharge(float charge) { m_currentCharge = charge; }
    bool isHitByLightning() const { return m_hitByLightning; }
    float getLightningTimer() const { return m_lastTimeLightning; }
    // The colour drawn: towards the charged colour as the cloud charges; its own alpha.
    vector4 getColour() const;
    const vector4& getOwnColour() const { return m_colour; }
    float getEmissiveFactor() const { return m_emissiveFactor; }
    void setEmissiveFactor(float factor) { m_emissiveFactor = factor; }
    const vector3& getLightningPoint() const { return m_lightningPoint; }
    // Display: the glow falls with the time drawn; never below 0.
    void fadeGlow(float elapsed);

    float getRadius() const { return m_radius; }
    // The collision radius: the radius × the tuning's radiusScale.
    void setRadius(float radius);
    DustCloudGroup* getGroup() const { return m_dustCloudGroup; }
    void forgetGroup() { m_dustCloudGroup = nullptr; }
    const DustCloudStatic* getDustCloudStatic() const;
    BillboardRender& billboard() { return m_billboardRender; }
    const BillboardRender& billboard() const { return m_billboardRender; }

    // Jumps the charge to the neighbour with the best charge difference per distance whose charge
    // is lower by more than `minimumDifference`: both take the average.
    bool jumpToNeighbours(float minimumDifference, bool newStartPoint);

    // Makes a cloud of the type in the named group, turned by -rotationDegrees about its facing
    // axis, and files it awake. Null without its type.
    static DustCloud* Spawn(const char* groupName, const char* staticName, const vector3& position,
                            const vector3& velocity, const vector4& colour, float rotationDegrees, float radius);

    // The tuning's dust-cloud table (its defaults before a tuning is read).
    static const ITweak::DustCloudTweaks& tuning();

private:
    static constexpr int32_t kObjectStream = 7;
    static constexpr int32_t kDisplayStream = 17;
    static float uniform(int32_t stream, float low, float high);
    static float chargeDropPerTick();
    // The dust clouds the sphere meets, as the broad phase finds them; whether there is any.
    bool neighbours(const Collision::Sphere& sphere, std::vector<Ent*>& found) const;
    bool chargeable() const;
    float damageMultiplier() const;
    void clampCharge();
    vector3 randomPoint() const;
    static float lightningInterval();
    void updateCharging(float dt);
    void generateNonDeterministicEffects(float dt);
    void randomizeVisual();
    void defaultSettings();

    float m_currentCharge = 0.0f;
    float m_radius = 1000.0f;
    bool m_hitByLightning = false;
    float m_lastTimeLightning = 0.0f;
    DustCloudGroup* m_dustCloudGroup = nullptr;
    vector3 m_position;
    vector4 m_colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector3 m_lightningPoint;
    float m_lastChargedLightning = 0.0f;
    float m_emissiveFactor = 0.0f;
    BillboardRender m_billboardRender;
    bool m_chargedInLastFrame = false;

    friend struct DustCloudSaveAccess;
};

class DustCloudGroup : public NebulaGroupBase {
public:
    static constexpr const char* kKind = "dust cloud";
    explicit DustCloudGroup(const std::string& name) : m_name(name) {}
    explicit DustCloudGroup(SaveGameData*) {}
    // Its clouds forget it.
    void releaseMembers();

    void addDustCloud(DustCloud* cloud) { m_DustClouds.push_back(cloud); }
    // The centre of the clouds' extents and the distance from its first corner to it.
    void recomputePositionRadius();
    const std::string& getName() const { return m_name; }
    Selection& clouds() { return m_DustClouds; }
    const vector3& getPosition() const { return m_position; }
    float getRadius() const { return m_radius; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "DustCloudGroup"; }

private:
    std::string m_name;
    Selection m_DustClouds;
    vector3 m_position;
    float m_radius = 0.0f;

    friend struct DustCloudGroupSaveAccess;
};

class DustCloudGroupManager {
public:
    static DustCloudGroupManager* instance();
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);
    static bool recomputeDustCloudGroups();

    DustCloudGroup* findOrCreateGroup(const char* name, DustCloud* cloud);
    DustCloudGroup* findGroup(const char* name) const { return m_DustCloudGroup.find(name); }
    void update(float dt);
    const std::map<std::string, DustCloudGroup*>& groups() const { return m_DustCloudGroup.map(); }

private:
    DustCloudGroupManager() = default;
    static DustCloudGroupManager* s_instance;
    NamedGroups<DustCloudGroup> m_DustCloudGroup;
};

// The cloud event's codes: 1 a ship in radiation, 2 one of ours entered a cloud, 3 a ship our ships
// attack entered a cloud, 4 damaged by a charged cloud, 5 a ship our ships attack entered a nebula.
namespace CloudEvents {
void publish(Ship* ship, int32_t code);
Ship* localAttacker(Ship* ship);
bool ownedByLocalPlayer(const Ship* ship);
}  // namespace CloudEvents
