// How the legacy level functions make the environment objects: asteroids and salvage at a
// percentage of their type's amount, dust clouds and nebulae by group and type. Game thread only.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

namespace LevelEnvironment {
// At rest, turning at a random speed; `boostable` lets the reactive fleet top it up later.
void asteroid(const char* type, const vector3& position, const matrix3& orientation, int percent, bool boostable);
void salvage(const char* type, const vector3& position, const matrix3& orientation, int percent, bool boostable);
void dustCloud(const char* group, const char* type, const vector3& position, const vector4& colour, float a, float b);
void nebula(const char* group, const char* type, const vector3& position, const vector4& colour, float a, float b);
}  // namespace LevelEnvironment
