// A legacy ship's cloak manager as far as the ship reaches it: the ship it belongs to. Cloaking, its timers and events come with the legacy cloak manager.
// Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ship;

// stand-in: qv_weapons_prevel
class CloakManager : public SaveObject {
public:
    explicit CloakManager(const EntID& ship);
    explicit CloakManager(SaveGameData* data);

    void update(float dt);
    bool cloakingActive() const { return m_cloaking; }
    void setCloaking(bool on) { m_cloaking = on; }
    bool m_cloaking = false;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "CloakManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
};
