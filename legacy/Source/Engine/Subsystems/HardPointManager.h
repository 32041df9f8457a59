// A legacy ship's hardpoints as far as the ship reaches them: its ship and an empty list. Making
// them from the static, fitting, updating, saving and removing subsystems come with the legacy
// subsystems. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"

class HardPoint;
class Ship;
class SubSystem;

// stand-in: qv_ships_prevel
class HardPointManager : public Saveable {
public:
    void bind(Ship* ship) { m_ship = ship; }
    Ship* getShip() const { return m_ship; }
    void init() {}
    void update(float) {}
    void RemoveAllSimData() {}
    const std::vector<HardPoint*>& getHardPoints() const { return m_hardPoints; }
    void getSubSystems(std::vector<SubSystem*>& out) const { out.clear(); }
    std::vector<SubSystem*> getSubSystems() const { return {}; }
    SubSystem* getSubSystem(const char*) const { return nullptr; }
    SubSystem* buildSubSystem(uint32_t) { return nullptr; }
    bool save(SaveGameData*, SaveType) override { return true; }
    bool restore(SaveGameData*) override { return true; }
    void postRestore() override {}
    const char* saveToken() const override { return "HardPointManager"; }
    bool isDeterministic() const override { return true; }

private:
    Ship* m_ship = nullptr;
    std::vector<HardPoint*> m_hardPoints;
};
