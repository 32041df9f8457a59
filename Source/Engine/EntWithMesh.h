// Objects with a jointed mesh and an owner player: ships, subsystems, missiles and resources.
//
// The object owns its joint hierarchy, mesh-animation state, latch manager, navigation lights and
// engine trails; the owner player is not owned. A dead object with a die time stays in the world
// while the time counts down (updateTimeOfDeath, called at the end of the kinds' updates), spawns
// its debris and skeleton once when it runs out and is then handed to the universe. Objects
// latched to this one are carried by its latch manager, which is deleted (releasing them) when
// the object leaves the simulation. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntRigidBody.h"

struct SaveData;

class EngineTrailSystem;
class HierarchyDynamic;
class LatchManager;
class MadState;
class NavLights;
class Player;
class ShipUIInfoList;

class EntWithMesh : public EntRigidBody {
public:
    EntWithMesh(EntType type, const char* name, Player* owner, bool saveable);
    EntWithMesh(EntType type, SaveGameData* data);
    ~EntWithMesh() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "EntWithMesh"; }
    bool isDeterministic() const override { return true; }

    EntWithMesh* getEntMeshPtr() override { return this; }
    const EntWithMesh* getEntMeshPtr() const override { return this; }
    bool update(float dt) override;
    void RemoveFromSimulation() override;
    void makeDead(ReasonDied reason, uint32_t attackerPlayer, const char* name) override;
    // A point on the hull for weapons (body space) and its surface normal (world space); draws
    // three values from stream 3 when the type has a usable target box.
    void getTargetOnEnt(const vector3& from, vector3& offset, vector3& normal, float margin,
                        float centreBias) const override;

    // True while the object stays; false once a dead object's die time has run out.
    virtual bool updateTimeOfDeath(float dt);
    virtual float getMainEngineUsage() const { return 0.0f; }
    virtual void setPlayerOwner(Player* owner);
    virtual void spawnDebris() {}
    virtual void spawnSkeleton() {}
    virtual bool shouldNotCollideWithEnt(Ent* other) const;
    virtual bool shouldNotAvoidEnt(Ent* other) const;
    virtual int UpdateShipInfoRecords(ShipUIInfoList*) { return 0; }

    Player* getPlayerOwner() const { return m_playerOwner; }
    bool isAlliedWith(const Player* player) const;
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    // Takes ownership.
    void setHierarchy(HierarchyDynamic* hierarchy);
    MadState* getMadState() const { return m_madState; }
    LatchManager* getLatchManager() const { return m_latchManager; }
    NavLights* getNavLights() const { return navLights; }
    EngineTrailSystem* getEngineTrails() const { return engineTrails; }
    void initComponents();

    // Latching (the carrying side).
    bool latchObject(EntWithMesh* other, bool flag);
    bool latchObject(EntWithMesh* other, const vector3& position, const matrix3& orientation, bool flag);
    void moveLatchedObject(EntWithMesh* other, const vector3& position);
    void unLatchObject(EntWithMesh* other);
    std::vector<EntWithMesh*> getAllLatchedObjects() const;

    // Die time.
    void setMyEntDieTime(float seconds);
    void updateMyEntDieTime(float dt);
    float getMyEntDieTime() const { return m_entDieTime; }
    float getMyEntDieRatio() const;
    bool productsSpawned() const { return m_bProductsSpawned; }

    // Resources left behind: the totals over the type's death spawns, then the spawns themselves.
    void spawnResourceTotals(float* build, float* held, float* parent, float* absolute) const;
    void spawnResources(float buildCost, float heldRU, float parentRU);

    bool m_beingSalCap = false;

    // Whether objects show their original team colours (campaign) rather than the players'.
    static void UseOriginalTeamColour(bool use) { s_useOriginalTeamColour = use; }
    static bool usesOriginalTeamColour() { return s_useOriginalTeamColour; }

    static bool saveMadState(void* member, SaveGameData* data, SaveType type);
    static bool restoreMadState(void* member, SaveGameData* data);

protected:
    // Three values u from stream 3 give a direction (2u − 0.5 each, normalised; (0, 0, 1) when
    // zero), a fourth its length u · maxLength.
    static vector3 generateRandomVector(float maxLength);

    float m_renderedDistance;
    bool shadersDirty = true;
    std::vector<float> m_shaderProps;
    Player* m_playerOwner = nullptr;
    float m_entDieTime = -1.0f;
    float m_entDieMax = -1.0f;
    HierarchyDynamic* m_hierarchy = nullptr;
    MadState* m_madState = nullptr;
    NavLights* navLights = nullptr;
    LatchManager* m_latchManager = nullptr;
    uint32_t m_origTeamColourHandle;
    EngineTrailSystem* engineTrails = nullptr;
    uint32_t teamColourGeneration = 0;
    bool m_bProductsSpawned = false;
    static bool s_useOriginalTeamColour;

private:
    void SetDotColour();
    static const SaveData s_rows[10];
};
