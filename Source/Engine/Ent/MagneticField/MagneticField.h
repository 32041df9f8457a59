// The magnetic field a ship projects: a sphere of the universe owned by the ship, moved and sized
// by the ship each tick through DefenseField::Set. Stand-in of its per-tick effect (recorded); the
// environment issue completes it in place.
#pragma once

#include "Source/Engine/Ent/DefenseField/DefenseField.h"

class MagneticField : public DefenseField {
public:
    explicit MagneticField(const EntID& owner) : DefenseField(owner) {}
    bool update(float dt) override;
    const char* saveToken() const override { return "MagneticField"; }
    // The owner's player index (-1: none).
    int32_t m_playerIndex = -1;
};
