// A dust cloud. Stand-in; the environment issue completes it (charged damage, hiding, groups).
#pragma once

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector4.h"

// stand-in: qv_players
class DustCloud : public Resource {
public:
    explicit DustCloud(const char* typeName) : Resource(EntType::DustCloud, typeName) {}
    const char* saveToken() const override { return "DustCloud"; }
    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return false; }
    // Latches a registered ship as an asteroid does (stand-in: the kind's own latching comes with
    // the environment issue).
    bool latchShip(Ship* ship) override;
    // Overrides the ambient colour of every dustcloud (or stops overriding it).
    static void SetAmbientOverride(bool on, const vector4& colour);
    // An object touches the cloud (stand-in: records the object's id).
    void doCollision(Ent* other);
    // Weapon damage charges the cloud instead of harming it (stand-in: records the cloud's id and
    // keeps the total).
    void charge(float amount);
    float getCharged() const { return m_charged; }
    // Makes and files a dust cloud. Stand-in: the arguments are recorded (resourceSpawnCalls) and
    // no object is made.
    static DustCloud* Spawn(const char* name, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float angle, float size, int32_t amount, bool flag1, bool flag2);

private:
    float m_charged = 0.0f;
};

// stand-in: qv_players
class DustCloudGroupManager {
public:
    static DustCloudGroupManager* instance();
    // The "DustCloudGroupManager" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);
    // The "DustCloudGroups" entry: groups the level's dust clouds once they are placed.
    static bool recomputeDustCloudGroups();
    void update(float dt);
};
