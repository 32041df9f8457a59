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

    // Class-wide: whether a destroyed ship's cost goes back to its player (the game sets it after a
    // level has loaded).
    static void setRecoverCostOnDestroy(bool recover) { s_recoverCostOnDestroy = recover; }
    static bool getRecoverCostOnDestroy() { return s_recoverCostOnDestroy; }

    const char* saveToken() const override { return "Ship"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

private:
    static bool s_recoverCostOnDestroy;
    Squadron* m_squadron = nullptr;
    float m_disabledTime = 0.0f;
    float m_maxSpeedInFormation = 0.0f;
};
