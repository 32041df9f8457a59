// A legacy ship's defense field manager as far as the ship reaches it: the ship it belongs to. The field, its timers and events come with the legacy defense field manager.
// Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ship;

// stand-in: qv_weapons_prevel
class DefenseFieldManager : public SaveObject {
public:
    explicit DefenseFieldManager(const EntID& ship);
    explicit DefenseFieldManager(SaveGameData* data);

    void update(float dt);
    bool fieldActive() const { return m_fieldActive; }
    void setFieldActive(bool on) { m_fieldActive = on; }
    // The view shows the field (the ship pass asks before drawing).
    void displayField() {}
    bool m_fieldActive = false;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "DefenseFieldManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
};
