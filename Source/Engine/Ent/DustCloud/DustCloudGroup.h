// What groups dust clouds and nebulae alike in both editions: the squadrons a group held inside
// during the last second (for the mission scripts' inside and outside questions), the named-group
// table both managers keep, the dust-cloud groups and their manager, and the cloud events. Game
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class DustCloud;
class ENTGroup;
class Ship;
class Squadron;
class SquadronList;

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
    void postRestore(PostRestoreArg) override {}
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

class DustCloudGroup : public NebulaGroupBase {
public:
    static constexpr const char* kKind = "dust cloud";
    explicit DustCloudGroup(const std::string& name) : m_name(name) {}
    explicit DustCloudGroup(SaveGameData*) {}
    // Its clouds forget it.
    void releaseMembers();

    void addDustCloud(DustCloud* cloud);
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
