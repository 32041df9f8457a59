// A decorative cloud (display only). Stand-in; the environment issue completes it.
#pragma once

#include "Source/Engine/EntOwnTransform.h"
#include "Source/Mathlib/vector4.h"

// stand-in: qv_players
class Cloud : public EntOwnTransform<Ent> {
public:
    explicit Cloud(const char* typeName) : EntOwnTransform<Ent>(EntType::Cloud, typeName, true) {}
    bool isDeterministic() const override { return false; }
    // Spawns a display cloud. Stand-in: reported; no object is made.
    static Cloud* Spawn(const char* type, const vector3& position, const vector4& colour, float a, float b);
};
