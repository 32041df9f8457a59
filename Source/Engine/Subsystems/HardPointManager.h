// A ship's hardpoints, one per hardpoint of its type and in the same order, with the subsystems
// fitted to them: the ship's questions about its subsystems (both editions',
// HardPointManager_queries.cpp) and the building of new ones. How the manager binds to its ship and
// what a load gives back are each edition's own (HardPointManagerBinding.h, read inside the class;
// the legacy edition overlays it). Deleting a hardpoint deletes its subsystem. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"

class HardPoint;
class Player;
class Ship;
class SubSystem;

class HardPointManager : public Saveable {
public:
    HardPointManager() = default;
    ~HardPointManager() override;
    HardPointManager(const HardPointManager&) = delete;
    HardPointManager& operator=(const HardPointManager&) = delete;

    Ship* getShip() const { return m_ship; }
    // One hardpoint per static hardpoint of the ship's type, each fitted with its default.
    void init();
    void update(float dt);
    // Deletes every hardpoint and its subsystem.
    void RemoveAllSimData();
    void cleanUp() { RemoveAllSimData(); }

    uint32_t getNumberOfHardPoints() const { return static_cast<uint32_t>(m_hardPoints.size()); }
    uint32_t getNumberOfHardPoints(uint32_t subSystemId) const;
    uint32_t getNumberOfFamilyHardpoints(int32_t family) const;
    uint32_t getNumberOfFreeFamilyHardpoints(int32_t family) const;
    uint32_t getNumberOfOccupiedHardPoints(uint32_t subSystemId) const;
    uint32_t getNumberOfOccupiedHardPointsByGenericType(uint32_t typeStringId) const;
    bool isSubSystemTypePresent(uint32_t typeStringId) const;
    // Empties `out`, then the fitted subsystems in hardpoint order.
    void getSubSystems(std::vector<SubSystem*>& out) const;
    std::vector<SubSystem*> getSubSystems() const;
    // Appends the free hardpoints in order (without emptying `out` first).
    void getFreeHardpoints(std::vector<HardPoint*>& out) const;
    bool availableSpaceForSubSystem(uint32_t subSystemId) const;
    // A new subsystem of the type on the first free hardpoint that takes it; null when none does
    // or it cannot be made.
    SubSystem* buildSubSystem(uint32_t subSystemId);
    // The subsystem of the first hardpoint of that name (any case); null when that one is free or
    // no hardpoint has the name.
    SubSystem* getSubSystem(const char* hardPointName) const;
    // Whether the subsystem of the ship's one production hardpoint can be replaced by one of the
    // type: exactly one hardpoint of the production family, and a production hardpoint that holds
    // a subsystem and takes the type (of the system kind; the current edition takes the hidden
    // kind too).
    bool canRetrofitSubSystem(uint32_t subSystemId) const;
    Player* getPlayerOwner() const;
    const std::vector<HardPoint*>& getHardPoints() const { return m_hardPoints; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "HardPointManager"; }
    bool isDeterministic() const override { return true; }

#include "Source/Engine/Subsystems/HardPointManagerBinding.h"

private:
    std::vector<HardPoint*> m_hardPoints;
    Ship* m_ship = nullptr;
};
