// A legacy ship's hold as far as its ship reaches it: the ship, its hold static and the dock paths
// the static gives it (counted, none made). Docking, launching, parking, repairs and unloading come
// with the legacy hold. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Player;
class Ship;
class ShipHoldStatic;

// stand-in: qv_ships_prevel
class ShipHold : public SaveObject {
public:
    ShipHold(Ship* ship, const ShipHoldStatic* statics);
    explicit ShipHold(SaveGameData* data);

    void update(float dt);
    // The hold's new owner (the docked squadrons go with it, later).
    void changePlayerOwner(Player* owner);
    Player* getPlayerOwner() const { return m_owner; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "ShipHold"; }
    bool isDeterministic() const override { return true; }

    EntID m_ship;
    const ShipHoldStatic* m_static = nullptr;
    Player* m_owner = nullptr;
    uint32_t m_updateCount = 0;
};
