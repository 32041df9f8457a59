// How the level functions make this edition's objects: missiles, pebbles, clouds and the clouds'
// ambient colours. Game thread only.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Missile;

namespace LevelEnvironment {
// A level's missile of that type for the player; null when the type has no missile data.
Missile* missile(const char* type, const vector3& position, const matrix3& orientation, int player);
void pebble(const char* type, const vector3& position);
void cloud(const char* type, const vector3& position, const vector4& colour, float a, float b);
void dustCloudAmbient(const vector4& colour);
void nebulaAmbient(const vector4& colour);
}  // namespace LevelEnvironment
