// The static data of a ship type. So far: the record with its name-hash identifier and Create as
// the registry calls it (definition, build icon, post-load steps); the ships issue adds the ship
// type's own data (holds, hardpoints, weapons, abilities, commands).
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class ShipStatic : public EntWithMeshStatic {
public:
    explicit ShipStatic(const std::string& name, EntType type = EntType::Ship);
    ~ShipStatic() override;

    // A new record, or `existing` refilled; null when its definition fails (a refilled record then
    // stays as it was).
    static ShipStatic* Create(const std::string& name, ShipStatic* existing);

    // The build icon's file, when the type has one.
    std::string buildIconPath;
};
