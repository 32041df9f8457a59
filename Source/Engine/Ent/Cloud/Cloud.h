// A decorative cloud (display only). Stand-in; the environment issue completes it.
#pragma once

#include "Source/Engine/EntOwnTransform.h"

class Cloud : public EntOwnTransform<Ent> {
public:
    explicit Cloud(const char* typeName) : EntOwnTransform<Ent>(EntType::Cloud, typeName, true) {}
    bool isDeterministic() const override { return false; }
};
