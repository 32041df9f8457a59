// The hardpoints of a legacy ship, one per hardpoint of its type in the type's order, each with the
// subsystem fitted to it. Embedded in the ship and saved with it; deleting a hardpoint deletes its
// subsystem. The questions about them are both editions' (HardPointManager_queries.cpp); making,
// updating, saving and re-binding after a load are this edition's. Game thread only.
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

    // The ship; the hardpoints take this manager and their statics of the ship's type again (a
    // loaded ship binds it once it knows its type).
    void bind(Ship* ship);
    Ship* getShip() const { return m_ship; }
    // One hardpoint per static hardpoint of the ship's type; each with a default subsystem gets it.
    void init();
    void update(float dt);
    // Deletes the hardpoints and their subsystems.
    void RemoveAllSimData();
    void cleanUp() { RemoveAllSimData(); }
    // A new subsystem of the type on the first free hardpoint that takes it; null when none does
    // or it cannot be made.
    SubSystem* buildSubSystem(uint32_t subSystemId);
    // Whether the one production hardpoint's subsystem can be replaced by one of the type: exactly
    // one hardpoint of the production family, a system hardpoint that holds a subsystem and takes
    // the type.
    bool canRetrofitSubSystem(uint32_t subSystemId) const;

    // Both editions' questions.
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
    // Appends the free hardpoints in order.
    void getFreeHardpoints(std::vector<HardPoint*>& out) const;
    bool availableSpaceForSubSystem(uint32_t subSystemId) const;
    // The subsystem of the first hardpoint of that name (any case), or null.
    SubSystem* getSubSystem(const char* hardPointName) const;
    Player* getPlayerOwner() const;
    const std::vector<HardPoint*>& getHardPoints() const { return m_hardPoints; }

    // The count of hardpoints, then each hardpoint's record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Hardpoint i takes static hardpoint i of the ship's type again (none when the type has
    // fewer) and this manager.
    void postRestore() override;
    const char* saveToken() const override { return "HardPointManager"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct HardPointManagerSaveAccess;
    void bindStatics();

    std::vector<HardPoint*> m_hardPoints;
    Ship* m_ship = nullptr;
};
