// A legacy ship's salvage manager (the latch points of its salvagers) as far as the ship reaches it: the ship it belongs to. Salvaging and its latch points come with the legacy capture manager.
// Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ship;

// stand-in: qv_weapons_prevel
class SalvageManager : public SaveObject {
public:
    explicit SalvageManager(Ship* ship);
    explicit SalvageManager(SaveGameData* data);

    void update(float dt);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "SalvageManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
};
