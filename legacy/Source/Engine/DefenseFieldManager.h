// A legacy ship's defense field: a sphere object (DefenseField) around the ship that stops hostile
// fire. While the field is up a usage value climbs by the type's use per tick, scaled by the ship's
// DEFENSEFIELDTIME multiplier, and the field collapses at the capacity; lowered, the usage falls
// back by the recovery per tick over the same multiplier. The field is up exactly while the ship's
// animation state is DefenseFieldActivate. The field's drawn effect belongs to the view and never
// reaches the simulation. Saved with its ship; game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class DefenseField;
class DefenseFieldManagerStatic;
class Ship;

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
    // The defense-field order's switch.
    void activateField();
    // Only when canShutDown: status 2 when the usage has reached the capacity, else 1.
    void shutDownField();
    // Per tick from the ship (the step's length is not used: the figures are per tick).
    void update(float dt);
    // The view's step: the field's effect follows the ship while the field is up and goes when it
    // is down.
    void displayField();
    // The live field object, or null.
    DefenseField* getField() const;
    // The drawn effect's handle (0: none).
    uint32_t effectHandle() const { return m_data.m_effect; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "DefenseFieldManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
    EntID m_field;
    float m_usage = 0.0f;

private:
    // What only the view keeps: the drawn effect, let go of with the manager.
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

    Data m_data;
};
