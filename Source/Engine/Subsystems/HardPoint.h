// A ship's mount for one subsystem. The hardpoint owns the subsystem fitted to it (which is also
// an object of the universe, held here by its handle) and removes it when the subsystem's update
// says it is done. Game thread only.
#pragma once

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

    // Fits the default subsystem.
    void init();
    // Makes a subsystem of the type for the ship's owner and fits it; null (the hardpoint stays
    // free) for id 0 or when none is made.
    SubSystem* createSubSystem(uint32_t id);
    SubSystem* getSubSystem() const;
    Ship* getShip() const;
    // The hardpoint in the world: the ship's transform applied to the static position and
    // orientation.
    void getWorldCoords(vector3& position, matrix3& orientation) const;
    // The fitted subsystem's update; a subsystem that is done is removed (killed when it is to
    // explode, else deleted).
    void update(float dt);
    // With `deleteOnly` deletes the subsystem; otherwise kills it and queues it as a zombie.
    void removeSubSystem(bool deleteOnly);
    // Deletes the subsystem, the ship first taking its collateral damage when asked.
    void destroySubSystem(bool damageShip);

    const HardPointStatic* getStatic() const { return m_static; }
    void setStatic(const HardPointStatic* statics) { m_static = statics; }
    HardPointManager* getManager() const { return m_manager; }
    void setManager(HardPointManager* manager) { m_manager = manager; }
    const EntID& getDeployedSubSystemID() const { return m_deployedSubSystem; }
    bool isFree() const { return getSubSystem() == nullptr; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "HardPoint"; }
    bool isDeterministic() const override { return true; }

private:
    const HardPointStatic* m_static = nullptr;
    EntID m_deployedSubSystem;
    HardPointManager* m_manager = nullptr;
    // Set while the fitted subsystem's update runs: a removal asked for during it (a recycle that
    // ends) waits until the update has returned.
    bool m_updating = false;
    bool m_removeAfterUpdate = false;
    friend class HardPointSaveAccess;
};
