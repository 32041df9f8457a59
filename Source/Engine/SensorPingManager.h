// A ship's sensor ping: for a while the ship's primary sensor range gives way to a sphere that
// grows from the ship, so the owner's fog of war reveals what it sweeps. Also the combat counter
// values the computer player sums over squadrons.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

class Ship;
class Squadron;

// The sensor-ping record of a ship type (the SensorPing ability's arguments).
class SensorPingStatic {
public:
    virtual ~SensorPingStatic() = default;
    // The ping covers the whole map: it grows by the map's reach, not the secondary range.
    bool m_global = false;
    // Seconds a ping lasts, and seconds its sphere keeps growing.
    float m_duration = 0.0f;
    float m_expandTime = 0.0f;
};

class SensorPingManager : public SaveObject {
public:
    // How far a global ping grows each second of its growth.
    static constexpr float kGlobalPingRange = 100000.0f;

    explicit SensorPingManager(Ship* ship);
    // The restore constructor: no ship, zero times.
    explicit SensorPingManager(SaveGameData* data);
    ~SensorPingManager() override = default;

    // Starts a ping (fatal, and nothing changes, when the ship's type has no ping record).
    void onPing();
    void update(float dt);
    bool isPinging() const { return m_remainingPingTime > 0.0f; }
    float getPingRadius() const { return m_pingRadius; }
    // The time left of the ping, -1 when not pinging.
    float getPingRemainingTime() const { return isPinging() ? m_remainingPingTime : -1.0f; }
    // The duration of the type's ping, 0 without the ship or its record.
    float getDuration() const;
    // The owning ship's ping record; null once the ship is gone.
    const SensorPingStatic* getStatic() const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "SensorPingManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
    float m_remainingPingTime = 0.0f;
    float m_remainingExpandTime = 0.0f;
    float m_pingRadius = 0.0f;

private:
    static const SaveData s_rows[4];
};
