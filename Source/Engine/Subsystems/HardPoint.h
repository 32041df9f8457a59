// A ship's mount for one subsystem. The hardpoint owns the subsystem fitted to it (which is also
// an object of the universe, held here by its handle). How a subsystem is fitted, updated and taken
// off, and what a load gives back, are each edition's own (HardPointFitting.h, read inside the
// class; the legacy edition overlays it). Game thread only.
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
    const char* saveToken() const override { return "HardPoint"; }
    bool isDeterministic() const override { return true; }

#include "Source/Engine/Subsystems/HardPointFitting.h"

private:
    // The subsystem made for it: its handle kept, the subsystem placed on it; null for none.
    SubSystem* takeOn(SubSystem* subSystem);

    const HardPointStatic* m_static = nullptr;
    EntID m_deployedSubSystem;
    HardPointManager* m_manager = nullptr;
};
