// How the legacy level functions make this edition's objects: missiles, asteroids and salvage at
// a percentage of their type's amount, dust clouds and nebulae by group and type, pebbles, clouds
// and the clouds' ambient colours. Game thread only.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Missile;

namespace LevelEnvironment {
// A level's missile of that type for the player; null when the type has no missile data.
Missile* missile(const char* type, const vector3& position, const matrix3& orientation, int player);
// At rest, turning at a random speed; `boostable` lets the reactive fleet top it up later.
void asteroid(const char* type, const vector3& position, const matrix3& orientation, int percent, bool boostable);
void salvage(const char* type, const vector3& position, const matrix3& orientation, int percent, bool boostable);
void dustCloud(const char* group, const char* type, const vector3& position, const vector4& colour, float a, float b);
void nebula(const char* group, const char* type, const vector3& position, const vector4& colour, float a, float b);
void pebble(const char* type, const vector3& position);
void cloud(const char* type, const vector3& position, const vector4& colour, float a, float b);
void dustCloudAmbient(const vector4& colour);
void nebulaAmbient(const vector4& colour);
}  // namespace LevelEnvironment
