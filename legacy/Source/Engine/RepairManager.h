// A legacy ship's repair manager (the latch points of its repairers) as far as the ship reaches it: the ship it belongs to. Repairs and their slow-down come with the legacy capture manager.
// Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ship;

// stand-in: qv_weapons_prevel
class RepairManager : public SaveObject {
public:
    explicit RepairManager(Ship* ship);
    explicit RepairManager(SaveGameData* data);

    void update(float dt);
    // The repair's slow-down of the ship's multipliers (none while nobody repairs it).
    void applySlowDown() {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "RepairManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
};
