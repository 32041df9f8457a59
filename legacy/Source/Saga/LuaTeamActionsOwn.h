// What the files of the group action library share: lookups with the library's traces, first
// ships, target selections and the docked test. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Selection.h"

class ENTGroup;
class Ship;
class Squadron;

namespace TeamActions {

// The selections handed to commands: marked, as every selection built for one order.
constexpr SelectionFlagMask kTargetMask = 2;

inline const char* Text(const char* s) { return s != nullptr ? s : ""; }
// The group of exactly that name; a missing one writes "<caller>: could not find entgroup (<name>)".
ENTGroup* Find(const char* caller, const char* name);
// True for an index below the player count (compared unsigned); else "<caller>: bad player index %d".
bool PlayerIndexOk(const char* caller, int player);
// Element 0 of the squadron's ships, null when it has none.
Ship* FirstShipOf(const Squadron* squadron);
// Element 0 of the ships of the group's first squadron that has ships, null when none has.
Ship* FirstShipOfGroup(const ENTGroup& group);
// The ships a weapon-fire watch is about: the first ships of the shooter and target groups (each
// group's first squadron with ships); false when a group is missing (traced under the name the
// watch functions share) or has no ship.
bool FireWatchShips(const char* shooterName, const char* targetName, const Ship*& shooter, const Ship*& target);
// Every ship of every squadron of the group, squadron by squadron.
void AppendShips(const ENTGroup& group, Selection& out);
int32_t ShipOwnerIndex(const Ship* ship);
// Its current command is a dock command that has docked.
bool IsDocked(const Squadron* squadron);

}  // namespace TeamActions
