// A ship. Stand-in: the hooks that the universe's tick drives (abilities and multipliers, weapons,
// the update that its formation calls), its squadron, disabled time and formation speed. The ship
// issues complete it in place.
#pragma once

#include "Source/Engine/EntWithMesh.h"

class Squadron;

class Ship : public EntWithMesh {
public:
    Ship(const char* typeName, Player* owner);
    explicit Ship(SaveGameData* data);

    // One tick; false when the ship is to die.
    bool update(float dt) override;
    void removeTemporaryAbilities();
    void applyMultipliersAndAbilities();
    void weaponUpdate(float dt);
    void postPostRestore();
    // Leaving the simulation takes the ship out of its squadron.
    void RemoveFromSimulation() override;
    ~Ship() override;

    Squadron* getSquadron() const { return m_squadron; }
    void setSquadron(Squadron* squadron) { m_squadron = squadron; }
    void setDisabledTime(float seconds) { m_disabledTime = seconds; }
    float getDisabledTime() const { return m_disabledTime; }
    float getMaxSpeedInFormation() const { return m_maxSpeedInFormation; }
    void setMaxSpeedInFormation(float speed) { m_maxSpeedInFormation = speed; }

    const char* saveToken() const override { return "Ship"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

private:
    Squadron* m_squadron = nullptr;
    float m_disabledTime = 0.0f;
    float m_maxSpeedInFormation = 0.0f;
};
