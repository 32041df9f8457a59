// Objects with a jointed mesh and an owner player: ships, subsystems, missiles and resources.
//
// Stand-in: the owner, the collision hierarchy and the interface hook exist; the meshed-object
// issue completes the class (animation state, latching, die time, drawing).
#pragma once

#include "Source/Engine/EntRigidBody.h"

class HierarchyDynamic;
class Player;
class ShipUIInfoList;

class EntWithMesh : public EntRigidBody {
public:
    EntWithMesh(EntType type, const char* name, Player* owner, bool saveable);
    EntWithMesh(EntType type, SaveGameData* data);
    ~EntWithMesh() override;

    EntWithMesh* getEntMeshPtr() override { return this; }
    const EntWithMesh* getEntMeshPtr() const override { return this; }

    Player* getPlayerOwner() const { return m_playerOwner; }
    void setPlayerOwner(Player* owner) { m_playerOwner = owner; }
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    // Takes ownership.
    void setHierarchy(HierarchyDynamic* hierarchy);
    virtual int UpdateShipInfoRecords(ShipUIInfoList*) { return 0; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    // Whether objects show their original team colours (campaign) rather than the players'.
    static void UseOriginalTeamColour(bool use) { s_useOriginalTeamColour = use; }
    static bool usesOriginalTeamColour() { return s_useOriginalTeamColour; }

protected:
    Player* m_playerOwner = nullptr;
    HierarchyDynamic* m_hierarchy = nullptr;
    static bool s_useOriginalTeamColour;
};
