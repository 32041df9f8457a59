// The legacy ship type's static data as far as the object factory reads it: the number of ships in
// one squadron of the type. The definition keys, abilities and the rest of a ship type come with
// the legacy ships.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"

// stand-in: qv_ships_prevel
class ShipStatic : public EntWithMeshStatic {
public:
    explicit ShipStatic(const std::string& name) : EntWithMeshStatic(EntType::Ship, name) {}

    // Ships in one squadron of this type.
    uint32_t SquadronSize = 1;
};
