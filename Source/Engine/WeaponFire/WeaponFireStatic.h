// The static data of a weapon-fire type. So far: the record and Create as the registry calls it;
// the weapons issue adds the type's own data and its .wf definition.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class WeaponFireStatic : public EntStatic {
public:
    explicit WeaponFireStatic(const std::string& name) : EntStatic(EntType::WeaponFire, name) {}
    static WeaponFireStatic* Create(const std::string& name, WeaponFireStatic* existing);
    // Runs the type's .wf definition into the record.
    static bool LoadWeaponFire(WeaponFireStatic* record, const std::string& name);
};
