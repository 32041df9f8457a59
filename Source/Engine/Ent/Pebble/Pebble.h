// A decorative pebble (display only). Stand-in; the environment issue completes it.
#pragma once

#include "Source/Engine/EntOwnTransform.h"

class Pebble : public EntOwnTransform<Ent> {
public:
    explicit Pebble(const char* typeName) : EntOwnTransform<Ent>(EntType::Pebble, typeName, true) {}
    bool isDeterministic() const override { return false; }
};
