// What the legacy driver's squadron-level fixtures share: a saved game read back through an alias
// of its own folder, the formation patterns their ship types fly read ahead, and their squadrons
// placed in a row.
#pragma once

#include <initializer_list>
#include <string>

#include "Source/Mathlib/vector3.h"

class Squadron;

namespace FixtureGames {

// Loads `file` into the running world; while the data's aliases are registered a plain path is no
// disk path, so the game is read through an alias of its folder. False with `refusal` naming the
// file as it was given, where the load stood and why.
bool load(const std::string& file, std::string& refusal);

// The patterns the types' tactics name, read now (a formation loads its pattern when it first asks).
void loadPatterns(std::initializer_list<const char*> types);

// The ships 40 apart along x from the first, each moving at `velocity`; the formations at their
// lead ships.
void place(Squadron& squadron, const vector3& first, const vector3& velocity);

}  // namespace FixtureGames
