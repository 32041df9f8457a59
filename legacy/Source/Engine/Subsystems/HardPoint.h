// A legacy ship's mount for one subsystem. The hardpoint owns the subsystem fitted to it (an object
// of the universe too, held here by its handle): it makes it, runs its update and deletes it once
// the update answers true. Its saved record is that handle alone; its static and manager are given
// again after a load. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class HardPointManager;
class HardPointStatic;
class Ship;
class SubSystem;

class HardPoint : public Saveable {
public:
    HardPoint() = default;
    explicit HardPoint(SaveGameData*) {}
    ~HardPoint() override;
    HardPoint(const HardPoint&) = delete;
    HardPoint& operator=(const HardPoint&) = delete;

    // Makes a subsystem of the type for the owner of the manager's ship, fits it and deploys it.
    // Null (the hardpoint stays free, nothing made) for a type the identifiers do not know, one
    // without a mesh file (reported, naming it) or a subsystem or hardpoint of no type (reported,
    // naming the type and the ship).
    SubSystem* addSubSystem(uint32_t staticId);
    // With a fitted subsystem: the ship first takes the subsystem's collateral damage when asked,
    // then the subsystem is deleted.
    void destroySubSystem(bool damageShip);
    // Deletes the fitted subsystem, if any.
    void removeSubSystem();
    // The fitted subsystem's update; deleted when it answers true.
    void update(float dt);

    SubSystem* getSubSystem() const;
    Ship* getShip() const;
    // The hardpoint in the world: the ship's transform applied to the static position and
    // orientation.
    void getWorldCoords(vector3& position, matrix3& orientation) const;
    const HardPointStatic* getStatic() const { return m_static; }
    void setStatic(const HardPointStatic* statics) { m_static = statics; }
    HardPointManager* getManager() const { return m_manager; }
    void setManager(HardPointManager* manager) { m_manager = manager; }
    const EntID& getDeployedSubSystemID() const { return m_deployedSubSystem; }
    bool isFree() const { return getSubSystem() == nullptr; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "HardPoint"; }
    bool isDeterministic() const override { return true; }

private:
    const HardPointStatic* m_static = nullptr;
    EntID m_deployedSubSystem;
    HardPointManager* m_manager = nullptr;
    friend struct HardPointSaveAccess;
};
