// A subsystem mounted on a ship's hardpoint. Stand-in: the tick hook, its hardpoint, and the
// repair it hands on to its ship; the subsystem issue completes it.
#pragma once

#include "Source/Engine/EntWithMesh.h"

class HardPoint;

class SubSystem : public EntWithMesh {
public:
    SubSystem(const char* typeName, Player* owner, HardPoint* hardPoint);

    bool update(float dt) override;
    void applyMultipliersAndAbilities();
    HardPoint* getHardPoint() const { return m_hardPoint; }
    // Repair beyond the subsystem's own health goes to its ship.
    void overflowHealth(float amount) override;
    float overflowedHealth() const { return m_overflowed; }

    const char* saveToken() const override { return "SubSystem"; }

private:
    HardPoint* m_hardPoint;
    float m_overflowed = 0.0f;
};
