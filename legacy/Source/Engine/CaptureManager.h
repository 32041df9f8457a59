// A legacy ship's capture manager (the latch points of its captors) as far as the ship reaches it: the ship it belongs to. Capturing, its slow-down and latch points come with the legacy capture manager.
// Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ship;

// stand-in: qv_weapons_prevel
class CaptureManager : public SaveObject {
public:
    explicit CaptureManager(Ship* ship);
    explicit CaptureManager(SaveGameData* data);

    void update(float dt);
    // The capture's slow-down of the ship's multipliers (none while nobody captures it).
    void applyCaptureSlowDown() {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "CaptureManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
    // The ships latched on to capture the managed ship, by handle, in the order they came (not
    // saved: the captors latch on again with the legacy capture command).
    std::vector<EntID> m_capturingShips;
};
