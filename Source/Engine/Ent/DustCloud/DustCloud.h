// Dust clouds and their groups. A dust cloud is a harvestable resource that ships fly into: inside
// it they are hidden from enemy sensors; weapons fired into it charge it, and a charged cloud
// damages every ship in it and throws its charge on to a neighbouring cloud as lightning. Clouds
// named alike form a group that remembers which squadrons were inside during the last second, for
// the mission scripts' inside and outside questions (the base of that record is shared with the
// nebula groups).
//
// The charge, the jump timer and the lightning hits are simulation state: the intervals come from
// the objects' deterministic stream. Every visual (lightning points, glow, the charged-lightning
// effects, the billboard's spin) draws from a display-only stream and never feeds back. The cloud
// events published for the local player's ships reach only the interface and the speech. Game
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class DustCloudGroup;
class MeshRenderProxy;
class DustCloudStatic;
class ENTGroup;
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
    // Adds the squadrons inside that still exist and belong to that player (with their batch
    // relatives).
    void getSquadronsInside(ENTGroup& group, uint32_t playerIndex) const;
    // A squadron of the group that is awake is inside.
    bool areAnySquadronsInside(const ENTGroup& group) const;
    // Leaves in the list only what is outside: no launching, sleeping or inside squadron.
    void removeSquadronsInside(SquadronList& list) const;
    const std::map<uint32_t, float>& squadronsInside() const { return m_squadronsInside; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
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

    // The named group (a null name is the empty one), made when absent.
    Group* findOrCreate(const char* name);
    Group* find(const char* name) const;
    // Each group in name order; one whose update answers true is deleted.
    void update(float dt);
    void clear();
    const std::map<std::string, Group*>& map() const { return m_groups; }

    // A save row's functions over the map: the count, then per group its name and a pointer to it.
    static bool Save(void* member, SaveGameData* data, SaveType type);
    static bool Load(void* member, SaveGameData* data);

private:
    std::map<std::string, Group*> m_groups;
};

class DustCloud : public Resource {
public:
    // Joins the named group (none for a null name) and is known to every player from the start.
    DustCloud(const char* groupName, const char* typeName, bool canBeToppedUp);
    // A cloud of no group.
    explicit DustCloud(const char* typeName) : DustCloud(nullptr, typeName, false) {}
    explicit DustCloud(SaveGameData* data);
    ~DustCloud() override;

    // "DustCloud": the twelve members (the visual ones in full saves only); then the resource.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "DustCloud"; }

    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return false; }
    // Holds the ship at its slot's latch point, as an asteroid does.
    bool latchShip(Ship* ship) override;

    // One tick: the charge falls by a fixed amount, the jump check, the charged effects, then the
    // resource.
    bool update(float dt) override;

    // Overrides the ambient colour of every dust cloud (or stops overriding it); display only.
    static void SetAmbientOverride(bool on, const vector4& colour);
    static bool ambientOverride(vector4* colour);

    // An object touches the cloud: ships are hidden, counted inside the group and, in a charged
    // cloud, damaged once per timer period.
    void doCollision(Ent* other);
    // Weapon damage charges a chargeable cloud instead of harming it.
    void charge(float amount);
    bool isCharged() const;
    // How charged, 0 to 1 (0 for a type that cannot be charged). A tuning whose charged level is 0
    // is fatal and gives 0.
    float getChargedFactor() const;
    float getCurrentCharge() const { return m_currentCharge; }
    void setCurrentCharge(float charge) { m_currentCharge = charge; }
    float getCharged() const { return m_currentCharge; }
    bool isHitByLightning() const { return m_hitByLightning; }
    float getLightningTimer() const { return m_lastTimeLightning; }
    // The colour drawn: towards the charged colour as the cloud charges; its own alpha.
    vector4 getColour() const;
    void setColour(const vector4& colour) { m_colour = colour; }
    float getEmissiveFactor() const { return m_emissiveFactor; }
    const vector3& getLightningPoint() const { return m_lightningPoint; }

    void setRadius(float radius);
    float getRadius() const { return m_radius; }
    vector3 getPosition() const override { return m_position; }
    void setPosition(const vector3& position) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    Collision::Sphere GetAOESphere() const override { return m_areaSphere; }
    void UpdateBoundingVolumes() override;
    void UpdateCollisionProxies() override;
    DustCloudGroup* getGroup() const { return m_dustCloudGroup; }
    void forgetGroup() { m_dustCloudGroup = nullptr; }
    const DustCloudStatic* getDustCloudStatic() const;
    BillboardRender& billboard() { return m_billboardRender; }
    // Its own effect ("res_" + its name) where that effect exists, then the radius again.
    void postCreateSetup();
    // Display: the glow falls with the drawn time; unless culled or drawn by its own effect, the
    // billboard (customRender). What the cloud pass calls.
    int32_t render(MeshRenderProxy& proxy);
    // Display: the billboard within the distance limit (drawFade), in getColour() with the glow
    // colour × glow, both alphas × the fade.
    void customRender(MeshRenderProxy& proxy);
    // Display: the glow falls with the time drawn; never below 0.
    void fadeGlow(float elapsed);
    // Display: how much of a dust cloud or nebula drawn by the billboard shows at that distance
    // from the camera: the limit is min(meshRenderLimit, 50000) × (sensors zoom × 3 + 1); nothing
    // beyond it, fading over its last fifth, full nearer.
    static float drawFade(float distance, float meshRenderLimit, float sensorsZoom);

    // Jumps the charge to the neighbour with the best charge difference per distance (ties: the
    // first found) whose charge is lower by more than `minimumDifference`: both take the average.
    bool jumpToNeighbours(float minimumDifference, bool newStartPoint);

    // Makes and files a dust cloud: the value as an asteroid's spawn; null without its type.
    static DustCloud* Spawn(const char* groupName, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float rollDegrees, float radius, int32_t amount,
                            bool amountIsPercent, bool canBeToppedUp);

    // The tuning's dust-cloud table (its defaults before a tuning is read).
    static const ITweak::DustCloudTweaks& tuning();

private:
    // The objects' deterministic stream gives the jump intervals; the render stream every visual.
    static constexpr int32_t kObjectStream = 7;
    static constexpr int32_t kDisplayStream = 17;
    static float uniform(int32_t stream, float low, float high);
    static float chargeDropPerTick();
    // The dust clouds the sphere meets, as the broad phase finds them; whether there is any.
    bool neighbours(const Collision::Sphere& sphere, std::vector<Ent*>& found) const;
    // The charge falls, then the jump check, then the bounds.
    void updateCharging(float dt);
    // Display: the charged-lightning effects and the glow they start.
    void generateNonDeterministicEffects(float dt);
    // Display: the billboard's spin and phase.
    void randomizeVisual();
    bool chargeable() const;
    float damageMultiplier() const;
    void clampCharge();
    // A point of the cloud for lightning: a display-only direction times half the radius.
    vector3 randomPoint() const;
    static float lightningInterval();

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
    // Not saved.
    Collision::Sphere m_areaSphere;
    uint32_t m_effect = 0;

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
    // Made on first use.
    static DustCloudGroupManager* instance();
    // The "DustCloudGroupManager" entry of the game start-up list.
    static bool startup();
    // Deletes the manager and its groups (never the clouds).
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);
    // The "DustCloudGroups" entry: the groups' centres and radii once the level is placed.
    static bool recomputeDustCloudGroups();

    DustCloudGroup* findOrCreateGroup(const char* name, DustCloud* cloud);
    DustCloudGroup* findGroup(const char* name) const { return m_DustCloudGroup.find(name); }
    // Each group in name order; one that asks to go is deleted.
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
// Publishes the cloud game event (kind 43) for the ship's owner; events depend on the local
// player, so nothing of the simulation listens to them.
void publish(Ship* ship, int32_t code);
// The first attacker of the ship owned by the local player (null when none).
Ship* localAttacker(Ship* ship);
bool ownedByLocalPlayer(const Ship* ship);
}  // namespace CloudEvents
