// A nebula. Stand-in; the environment issue completes it (groups, multipliers, tendrils).
#pragma once

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector4.h"

class Nebula : public Resource {
public:
    explicit Nebula(const char* typeName) : Resource(EntType::Nebula, typeName) {}
    const char* saveToken() const override { return "Nebula"; }
    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return false; }
    // Latches a registered ship as an asteroid does (stand-in: the kind's own latching comes with
    // the environment issue).
    // stand-in: qv_players
    bool latchShip(Ship* ship) override;
    // Overrides the ambient colour of every nebula (or stops overriding it).
    static void SetAmbientOverride(bool on, const vector4& colour);
    // Makes and files a nebula. Stand-in: recorded with the dust clouds' spawns; no object is made.
    static Nebula* Spawn(const char* name, const char* type, const vector3& position, const vector4& colour, float a,
                         float b, int32_t amount, bool flag);
    // An object touches the nebula (stand-in: records the object's id).
    void doCollision(Ent* other);
    // The next nebula along a tendril (null: none).
    void setTendrilNext(Nebula* next) { m_tendrilNext = next != nullptr ? next->getEntID() : EntID(); }
    Nebula* getTendrilNext() const { return static_cast<Nebula*>(m_tendrilNext.getEntPtr()); }

private:
    EntID m_tendrilNext;
};

class NebulaGroupManager {
public:
    static NebulaGroupManager* instance();
    // The "NebulaGroupManager" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);
    void update(float dt);
    void applyMultipliersAndAbilities();
    // The awake nebula whose centre is nearest to the point (the first on ties), and its distance;
    // null when there is none.
    Nebula* findNearest(const vector3& point, float& distance) const;
};
