// Whom a modifier effect reaches, as each edition finds it (Modifier_reach.cpp): the ships of a
// sphere influence round a centre, and whether an effect of an influence keeps its carrier's
// cache between searches. Game thread only.
#pragma once

#include <cstdint>

class Selection;
class Ship;
class vector3;

// Appends to `out` the ships a sphere influence (ALLSHIPSWITHINRADIUS to
// ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING) of that radius reaches from `centre` for a carrier
// owned by that player (-1: none).
void modifierSphereTargets(int32_t influence, Ship* carrier, int32_t playerIndex, const vector3& centre, float radius,
                           Selection& out);
// Whether an effect of this influence reaches the ships cached by its carrier between searches;
// one that does not searches on every application.
bool modifierCachesTargets(int32_t influence);
