// The static data of a missile type. So far: the record and Create as the registry calls it; the
// weapons issue adds the missile type's own data.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class MissileStatic : public EntWithMeshStatic {
public:
    explicit MissileStatic(const std::string& name) : EntWithMeshStatic(EntType::Missile, name) {}
    static MissileStatic* Create(const std::string& name, MissileStatic* existing);
};
