// A legacy ship's sensor ping as its saved games carry it: the ship, the ping's time left, its
// sphere's growth time left and its radius. The ping's start and step come with the legacy ships.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

class SensorPingManager : public SaveObject {
public:
    // The manager of that ship (an unset handle for none), saved with deterministic saves.
    explicit SensorPingManager(EntID ship);
    // The restoring constructor: no ship, zero times, until restore fills them.
    explicit SensorPingManager(SaveGameData* data);

    bool isPinging() const { return m_remainingPingTime > 0.0f; }
    // Starts a ping: a second of pinging and of growth, until the legacy pings time and size it.
    void onPing();
    // The ping's times count down; its sphere's growth and the sensing come with the legacy pings.
    void update(float dt);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "SensorPingManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
    float m_remainingPingTime = 0.0f;
    float m_remainingExpandTime = 0.0f;
    float m_pingRadius = 0.0f;

private:
    static const SaveData s_rows[4];
};
