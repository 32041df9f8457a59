// A decorative pebble: a small mesh of space rubble a level places. It takes no part in the
// simulation: never saved, never in the digest or the sync words.
#pragma once

#include "Source/Engine/EntOwnTransform.h"
#include "Source/Mathlib/matrix4.h"

class Pebble : public EntOwnTransform<Ent> {
public:
    explicit Pebble(const char* typeName) : EntOwnTransform<Ent>(EntType::Pebble, typeName, true) {}
    bool isDeterministic() const override { return false; }

    // Stores the position, also in row 3 of the transform.
    void setPosition(const vector3& position) override;
    const matrix4& getTransform() const { return m_transform; }

private:
    matrix4 m_transform = matrix4::ident;
};

// Makes a pebble of the type at the position (null without its type) and files it awake.
Pebble* SpawnPebble(const char* type, const vector3& position);

// The scripts' hidden arrangement of the pebbles: enabled only by the guard value; then, with at
// least 98 pebbles awake, the first 97 in the universe's order move to the picture's positions.
constexpr int32_t kPebbleDistributionGuard = 4096;
void EnablePebbleDistribution(int32_t guard);
bool pebbleDistributionEnabled();
void DistributePebbles();
// The picture's positions (z as stored; the arrangement negates it).
extern const float kPebblePositions[97][3];
