// The kinds of simulation object. The value is also the low 4 bits of every object id.
#pragma once

#include <cstdint>

enum class EntType : int32_t {
    Ship = 0,
    WeaponFire = 1,
    Volume = 2,
    Asteroid = 3,
    Salvage = 4,
    DustCloud = 5,
    Formation = 6,
    Missile = 7,
    Weapon = 8,
    SubSystem = 9,
    Nebula = 10,
    DefenseField = 11,
    Waypoint = 12,
    Pebble = 13,
    Cloud = 14,
};

constexpr int32_t NUMBER_EntTypes = 15;
// Kinds from this one on (Waypoint, Pebble, Cloud) are display-only: they never enter the
// all-object lists nor deterministic saves.
constexpr int32_t NUMBER_DetermEntTypes = 12;

constexpr int32_t toIndex(EntType type) { return static_cast<int32_t>(type); }
constexpr bool isDeterministicEntType(EntType type)
{
    return toIndex(type) >= 0 && toIndex(type) < NUMBER_DetermEntTypes;
}

// The kind's name, as written in scripts and traces; "?" for a value outside the kinds.
const char* entTypeName(EntType type);
