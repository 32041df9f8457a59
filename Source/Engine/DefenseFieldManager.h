// A ship's defense field: a sphere object (DefenseField) centred on the ship that stops enemy fire.
// While the field is up a usage value climbs towards the type's capacity, where the field
// collapses; lowered, the usage falls back. The manager makes, moves and removes the field object.
// The field counts as up exactly when the ship's mesh animation state DefenseFieldActivate is set,
// the same state a cloak uses. Saved with its ship. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/DefenseFieldShieldStatic.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

class DefenseField;
class Ship;

// The defense-field record of a ship type: its flag, six values and the field's effect name.
class DefenseFieldManagerStatic {
public:
    virtual ~DefenseFieldManagerStatic() = default;
    // The field is raised when the manager is made.
    bool m_enabled = false;
    float m_values[7] = {};
    std::string m_effectName;

    // Usage at which the field collapses.
    float capacity() const { return m_values[1]; }
    // Usage gained per tick while up, and lost per tick while down (before the DOT multiplier).
    float usageRate() const { return m_values[2]; }
    float recoveryRate() const { return m_values[3]; }
    float radius() const { return m_values[4]; }
    // The field is lowered by order only once the usage has reached this.
    float shutDownMinimum() const { return m_values[5]; }
    // The field is raised only while the usage is at most this.
    float activationMaximum() const { return m_values[6]; }
};

class DefenseFieldManager : public SaveObject {
public:
    // Raises the field at once when the type says so.
    explicit DefenseFieldManager(const EntID& ship);
    // The restore constructor: no ship, no field, usage 0.
    explicit DefenseFieldManager(SaveGameData* data);
    // Removes the field object.
    ~DefenseFieldManager() override;
    DefenseFieldManager(const DefenseFieldManager&) = delete;
    DefenseFieldManager& operator=(const DefenseFieldManager&) = delete;

    const DefenseFieldManagerStatic* getStatic() const;
    bool fieldActive() const;
    bool canActivate() const;
    bool canShutDown() const;
    // The defense-field order's switch (force: even before the shut-down minimum).
    void activateField();
    void shutDownField(bool force);
    // Per tick from the ship.
    void update(float dt);
    // The live field object, or null.
    DefenseField* getField() const;
    // The view's step (DefenseFieldManager_display.cpp): the field's drawn effect follows the ship
    // while the field is up and goes when it is down; the simulation never reads it.
    void displayField();
    // The drawn effect's handle (0: none).
    uint32_t effectHandle() const { return m_data.m_effect; }

    // The interface's values: seconds until the usage is back at 0 (-1 while up, at 0 or without
    // a ship), the seconds a full recovery takes, and the share of the capacity still available.
    float getTimeToActivate() const;
    float getMaxTimeToActivate() const;
    float getCurrentUsage() const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "DefenseFieldManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
    EntID m_field;
    float m_usage = 0.0f;

private:
    // What only the view keeps: the drawn effect, let go of with the manager. Not saved.
    struct Data {
        Data() = default;
        ~Data();
        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;
        uint32_t m_effect = 0;
    };

    Ship* ship() const;
    void killFieldObject();
    void publish(int32_t status) const;
    float recoveryPerSecond() const;

    Data m_data;

    static const SaveData s_rows[3];
};
