// Resources: objects holding resource units (RUs) that ships take from them. Asteroids are mined
// by harvesters latched onto them; salvage is picked up, carried home and credited when its
// carrier has docked. Dust clouds and nebulae are built on the same base.
//
// A resource owns its drift controller (attached to its rigid body while it is in the
// simulation) and refers to its harvesting ships by pointer through two watched selections, so a
// ship that leaves the simulation leaves them (and frees its slot through the observer). Each
// change of the value is added to the universe's total of unharvested RUs. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/Ent/Resource/ResourceController.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/vector4.h"

class ResourceCommand;
class ResourceStatic;
class Ship;

class Resource : public EntWithMesh, public Selection::Observer {
public:
    Resource(EntType type, const char* typeName, bool canBeToppedUp = false);
    // The restoring construction: empty until restore.
    Resource(EntType type, SaveGameData* data);
    ~Resource() override;

    // "Resource": the ships resourcing and interested, the value, the slots, the controller, the
    // top-up flag and the ceiling; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Resource"; }
    bool isDeterministic() const override { return true; }

    // The value. A type without latch points holds nothing; every change reaches the universe's
    // total of unharvested RUs.
    virtual void setResourceValue(const QV2_Fixed<10>& value);
    virtual QV2_Fixed<10> getResourceValue() const { return m_resourceValue; }
    // Callers never take more than is left; a decrease counts as a harvest hit (the glow).
    virtual void adjustResourceValue(const QV2_Fixed<10>& delta);
    virtual bool isEmpty() const { return m_resourceValue.Raw() == 0; }
    // Attaches a registered ship to the resource.
    virtual bool latchShip(Ship* ship) = 0;
    virtual bool isLatchingResource() const = 0;
    virtual bool isHaulingResource() const = 0;

    // One tick: the harvesting ships, the glow, the release of the ships of an emptied resource,
    // then the base; false ends the object's life.
    bool update(float dt) override;
    void RemoveFromSimulation() override;
    // The type's products on death get the value left as their parent RUs.
    void spawnDebris() override;

#include "Source/Engine/Ent/Resource/Resource_spaces.inl"
    float getResCeiling() const { return m_resCeiling; }

    // Display (draw pass only): how full the resource looks (value over 0.9 of the ceiling,
    // within [0, 1]; 1 without a ceiling) and the glow of mining, 0 to 2.
    float displayFraction() const;
    float getHarvestGlow() const { return m_harvestGlow; }
    // Defined by the view (ResourceRender.cpp). The dot colour: the type's depleted colour
    // blended towards the object's own dot colour (the sensors' colour without one) by fullness.
    vector4 dotColour() const;
    // The mesh is to be drawn (true); or a dot in the fullness colour is drawn, or nothing (false).
    bool renderThisFrame();
    // Sends (1 - fullness, glow) to the shader value "ENT_fadeInfo" when they changed.
    void adjustShader();

protected:
    // The kinds' shared latching: a hauling resource is picked up by the ship, which then docks;
    // a latching resource holds the ship at its slot's latch point.
    bool harvesterLatch(Ship* ship);
    // The harvesting of one tick, by kind: false when the object is to die.
    bool harvestersUpdate(float dt);
    bool haulingUpdate(float dt);
    bool latchingUpdate(float dt);
    // Takes the ship out of the resourcing list and its slots.
    void releaseShip(Ship* ship);
    // The ship at `index` of the resourcing list whose harvest command works this resource (and
    // that command), after letting go of those whose command works something else or is gone;
    // null past the end.
    Ship* workingShipAt(uint32_t index, ResourceCommand*& command);

    std::vector<Ship*> m_shipSlots;
    Selection m_shipsResourcingMe;
    Selection m_shipsInterestedInMe;
    QV2_Fixed<10> m_resourceValue = QV2_Fixed<10>(1);
    float m_resCeiling = 0.0f;
    ResourceController* m_resourceController = nullptr;
    bool m_canBeToppedUpByReactiveFleet = false;
    // Not saved: display state.
    int32_t m_harvestHits = 0;
    float m_harvestGlow = 0.0f;
    float m_lastShaderValues[2] = {-1.0f, -1.0f};

private:
    friend struct ResourceSaveAccess;
};

class Asteroid : public Resource {
public:
    explicit Asteroid(const char* typeName, bool canBeToppedUp = false)
        : Resource(EntType::Asteroid, typeName, canBeToppedUp)
    {
    }
    explicit Asteroid(SaveGameData* data) : Resource(EntType::Asteroid, data) {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Asteroid"; }
    bool latchShip(Ship* ship) override { return harvesterLatch(ship); }
    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return false; }
};

class Salvage : public Resource {
public:
    explicit Salvage(const char* typeName, bool canBeToppedUp = false)
        : Resource(EntType::Salvage, typeName, canBeToppedUp)
    {
    }
    explicit Salvage(SaveGameData* data) : Resource(EntType::Salvage, data) {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Salvage"; }
    bool latchShip(Ship* ship) override { return harvesterLatch(ship); }
    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return true; }
    // Loose salvage decays: its own die time runs while it is neither dead nor carried and its
    // type has a die time; false once it has run out.
    bool updateTimeOfDeath(float dt) override;
    float getSalvageSpeedFraction() const;
};

#include "Source/Engine/Ent/Resource/ResourceGroupManager.h"

// The arguments of one spawn of a resource object, kept in order for the suites.
struct ResourceSpawnCall {
    std::string function;  // "SpawnAsteroid", "SpawnSalvage", "DustCloud::Spawn" or "Nebula::Spawn"
    std::string name;      // the dust cloud's own name text; empty for the others
    std::string type;
    vector3 position;
    vector3 velocity;
    matrix3 orientation = matrix3::ident;
    vector3 angles;
    vector4 colour;
    float angle = 0.0f;
    float size = 0.0f;
    int32_t amount = 0;
    bool flag1 = false;
    bool flag2 = false;
};
// The recorded spawns, oldest first; tests clear it.
std::vector<ResourceSpawnCall>& resourceSpawnCalls();
// Records a spawn of a dust cloud or nebula (function, name, type, position, velocity, colour, the
// two numbers, amount, flags) and reports it.
void recordCloudSpawn(const char* function, const char* name, const char* type, const vector3& position,
                      const vector3& velocity, const vector4& colour, float angle, float size, int32_t amount,
                      bool flag1, bool flag2);

// Makes and files (awake) an asteroid or salvage of the type at the transform and velocities,
// holding `amount` whole RUs, or `amount` percent of the type's value (truncated) with
// amountIsPercent; null when the type has no static data. Salvage gets its type's die time.
Asteroid* SpawnAsteroid(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                        const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp);
Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp);
// As above without turning, then a random turn of at most the type's maxAngularVelocity (four
// draws from stream 7). Salvage's amount is always a percentage.
Asteroid* SpawnAsteroidRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                           const matrix3& orientation, int32_t amount, bool amountIsPercent,
                                           bool canBeToppedUp);
Salvage* SpawnSalvageRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                         const matrix3& orientation, int32_t amount, bool canBeToppedUp);
