// A decorative pebble (display only). Stand-in; the environment issue completes it.
#pragma once

#include "Source/Engine/EntOwnTransform.h"

// stand-in: qv_players
class Pebble : public EntOwnTransform<Ent> {
public:
    explicit Pebble(const char* typeName) : EntOwnTransform<Ent>(EntType::Pebble, typeName, true) {}
    bool isDeterministic() const override { return false; }
};

// Spawns a pebble of the type (display only). Stand-in: reported with the type kept.
Pebble* SpawnPebble(const char* type, const vector3& position);
