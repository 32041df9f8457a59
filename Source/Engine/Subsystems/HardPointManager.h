// A ship's hardpoints with the subsystems fitted to them. Stand-in of what the ship drives (its
// set-up, update, clean-up and saved chunk); the hardpoints issue completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Saveable.h"

class Ship;
class SubSystem;

class HardPointManager : public Saveable {
public:
    HardPointManager() = default;
    void bind(Ship* ship) { m_ship = ship; }
    // Creates the hardpoints and their default subsystems.
    void init() {}
    void update(float) {}
    void cleanUp() {}
    // The fitted subsystems (live objects), in hardpoint order.
    const std::vector<SubSystem*>& getSubSystems() const { return m_subSystems; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "HardPointManager"; }
    bool isDeterministic() const override { return true; }

private:
    Ship* m_ship = nullptr;
    std::vector<SubSystem*> m_subSystems;
};
