// What the kit's own files share with one another; the suites do not use it.
#pragma once

#include "Source/Engine/EntStatic.h"
#include "tests/Support/Sim/SimKitTextSource.h"

namespace SimKit::Internal {

// Ships and asteroids collide by their families: ships are frigates, asteroids unmoveable (the
// family list is made again when a game's end released it). SimKitRecords.cpp.
void EnsureKitFamily(EntStatic* record, EntType type);

// Forgets the scenario's contacts of the last collision pass: they hold ids, so they go with the
// world whose ids they are. SimKitScenario.cpp.
void ForgetContacts();

}  // namespace SimKit::Internal
