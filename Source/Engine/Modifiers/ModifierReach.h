// Whom a modifier effect reaches, as each edition finds it (Modifier_reach.cpp): the ships of a
// sphere influence round a centre, and whether an effect of an influence keeps its carrier's
// cache between searches. Game thread only.
#pragma once

#include <cstdint>

class ModifierEffect;
class Selection;
class Ship;
class vector3;

// Appends to `out` the ships the effect's sphere influence reaches from `centre` for the carrier
// (an influence without a sphere is reported and reaches nobody).
void modifierSphereTargets(const ModifierEffect& effect, Ship* carrier, const vector3& centre, Selection& out);
// Whether an effect of this influence reaches the ships cached by its carrier between searches;
// one that does not searches on every application.
bool modifierCachesTargets(int32_t influence);
