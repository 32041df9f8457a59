// The legacy resources: mesh objects holding resource units that harvesters take. An asteroid is
// mined in place by the ships latched onto it; a salvage piece is picked up by a ship, carried
// home and credited once its carrier has docked. Dust clouds and nebulae are not resources here.
//
// A resource owns its drift controller (attached to its rigid body while it is in the
// simulation) and refers to its harvesting ships through two watched selections, so a ship that
// leaves the simulation leaves them (and frees its slot through the observer). The slots are the
// type's resourcing spaces, one per latch point. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Ent/Resource/ResourceController.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class MeshRenderProxy;
class ResourceStatic;
class Ship;

class Resource : public EntWithMesh, public Selection::Observer {
public:
    // No owner; the static's value in whole units, one empty slot per resourcing space, and a
    // controller with the static's limits on the undamped body.
    Resource(EntType type, const char* typeName, bool canBeToppedUp = false);
    // The restoring construction: empty until restore.
    Resource(EntType type, SaveGameData* data);
    ~Resource() override;

    // "Resource": the ships resourcing and interested, the value, the slots, the controller and
    // the top-up flag; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "Resource"; }
    bool isDeterministic() const override { return true; }
    // Lets go of the ships of an emptied resource (each told it is done), then the base's tick.
    bool update(float dt) override;
    void RemoveFromSimulation() override;
    // The view's (ResourceRender.cpp): a dot blending from the depleted colour to the full one
    // by the whole units left, or the lit mesh.
    void render(const Camera* camera, MeshRenderProxy& proxy) override;
    using EntWithMesh::render;

    // The value: stored and adjusted as given, nothing else.
    virtual void setResourceValue(const QV2_Fixed<10>& value) { m_resourceValue = value; }
    virtual QV2_Fixed<10> getResourceValue() const { return m_resourceValue; }
    virtual void adjustResourceValue(const QV2_Fixed<10>& delta) { m_resourceValue += delta; }
    virtual bool isEmpty() const { return m_resourceValue.Raw() == 0; }
    // Attaches a registered ship to the resource.
    virtual bool latchShip(Ship* ship) = 0;
    virtual bool isLatchingResource() const = 0;
    virtual bool isHaulingResource() const = 0;
#include "Source/Engine/Ent/Resource/Resource_spaces.inl"

    // The dot's fill: whole units left times the tuning's reciprocal of the units a dot fades
    // from, within [0, 1] (drawing only).
    float fillFraction() const;
    // The dot's colour: the type's depleted colour blended towards its dot colour by the fill.
    vector4 dotColour() const;
    // The mesh's shader values as the last drawing chose them: "$weight" (the fill twice), the
    // worn-out texture "$diffuseB" in place of "$diffuseA" once the fill is under 0.001, and the
    // fog colour; how often they were chosen and how many scene lights the last drawing set.
    // Drawing state, never saved.
    struct ShaderValues {
        vector4 weight;
        vector4 fog;
        bool depletedTexture = false;
        uint32_t adjusted = 0;
        uint32_t lightsSet = 0;
    };
    const ShaderValues& getShaderValues() const { return m_shaderValues; }
    // The view's: chooses the values above and writes them into the mesh instance's state blocks of
    // the current list: the fog colour into every block; the weight and "$diffuse0" (the block's
    // "$diffuseA" or "$diffuseB") into the graphics "resource" and "resourceNM"; and into
    // "resourceNM" the normalisation cube map and the first three scene lights as "$ambient",
    // "$keyLight" and "$fillLight" (a vector variable takes the light's position, a colour one its
    // colour).
    void adjustShader(const Camera* camera);

protected:
    // Takes the ship out of the resourcing list and its slots.
    void releaseShip(Ship* ship);

    std::vector<Ship*> m_shipSlots;
    Selection m_shipsResourcingMe;
    Selection m_shipsInterestedInMe;
    QV2_Fixed<10> m_resourceValue = QV2_Fixed<10>(1);
    ResourceController* m_resourceController = nullptr;
    bool m_canBeToppedUpByReactiveFleet = false;
    ShaderValues m_shaderValues;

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
    // The latched ships mine it: each takes its rate's share of the tick, at most what is left
    // and what it has room for; a full ship or an empty asteroid lets it go.
    bool update(float dt) override;
    // Holds the ship at its space, its collision radius off the space along the space's up.
    bool latchShip(Ship* ship) override;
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
    // Its carrier flies at the type's speed fraction; once the carrier has docked its owner gets
    // the value and the piece dies.
    bool update(float dt) override;
    // The ship picks the piece up; false when it is carried already or the ship may not take it
    // home.
    bool latchShip(Ship* ship) override;
    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return true; }
    float getSalvageSpeedFraction() const;
};

// The arguments of one spawn of an environment object, in the order of the calls.
struct ResourceSpawnCall {
    std::string function;  // "SpawnAsteroid" or "SpawnSalvage"
    std::string name;      // empty: the resources have no group
    std::string type;
    vector3 position;
    vector3 velocity;
    matrix3 orientation = matrix3::ident;
    vector3 angularVelocity;
    vector4 colour;
    float angle = 0.0f;
    float size = 0.0f;
    int32_t amount = 0;
    bool flag1 = false;
    bool flag2 = false;
};
// The spawns so far, oldest first, whether or not they made an object; tests empty it.
std::vector<ResourceSpawnCall>& resourceSpawnCalls();

// An asteroid of the type at the transform and velocities holding `percent` percent of the type's
// value (whole units, truncated), filed awake; null when the type has no static data.
Asteroid* SpawnAsteroid(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                        const vector3& angularVelocity, int32_t percent, bool canBeToppedUp);
// As above without turning, then a random turn of at most the type's maxAngularVelocity (four
// draws from stream 7).
Asteroid* SpawnAsteroidRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                           const matrix3& orientation, int32_t percent, bool canBeToppedUp);
// A salvage piece holding `amount` whole units, or `amount` percent of the type's value with
// amountIsPercent; null when the type has no static data.
Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp);
// A salvage piece holding `percent` percent of the type's value, without turning, then a random
// turn of at most the type's maxAngularVelocity (four draws from stream 7).
Salvage* SpawnSalvageRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                         const matrix3& orientation, int32_t percent, bool canBeToppedUp);
