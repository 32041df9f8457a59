// A legacy ship's sensor ping: the ship, the ping's time left, its sphere's growth time left and its
// radius, timed and sized by the ship type's SensorPing record.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

class SensorPingStatic;

class SensorPingManager : public SaveObject {
public:
    // The manager of that ship (an unset handle for none), saved with deterministic saves.
    explicit SensorPingManager(EntID ship);
    // The restoring constructor: no ship, zero times, until restore fills them.
    explicit SensorPingManager(SaveGameData* data);

    bool isPinging() const { return m_remainingPingTime > 0.0f; }
    float getPingRadius() const { return m_pingRadius; }
    // The time left while pinging, else -1.
    float getPingRemainingTime() const { return m_remainingPingTime > 0.0f ? m_remainingPingTime : -1.0f; }
    // The type's ping length (0 without a record).
    float getDuration() const;
    // The ship's type's record; null once the ship is gone or when its type has none.
    const SensorPingStatic* getStatic() const;
    // Starts a ping of the type's length and growth, its sphere from nothing; a ship whose type has
    // no record is a fatal report and nothing starts.
    void onPing();
    // The times count down; while growing the sphere's radius is the time grown × the secondary
    // sensor range (100000 for a ping over the whole map).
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
