// What the group action and group query libraries share: finding a group by its exact name with
// the library's trace when it is missing, the lead ship of a squadron, selections of a group's
// ships, and the refusal to change a group that wraps a player's own squadron list.
//
// Game thread only, inside the simulation tick; everything walks lists in their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class ENTGroup;
class Selection;
class Ship;
class Squadron;

namespace GroupLibrary {

// The group of exactly that name, or null; a missing one writes "<caller>: could not find
// entgroup (<name>)" on the channel.
ENTGroup* Find(const char* channel, const char* caller, const char* name);
// The same without a trace.
ENTGroup* FindQuiet(const char* name);
// The squadron's lead ship, null without one.
Ship* ShipOf(const Squadron* squadron);
// The owner's index of the squadron, -1 without an owner.
int32_t OwnerIndex(const Squadron* squadron);
// The lead ship of the group's first squadron that has one, or null.
Ship* FirstShip(const ENTGroup* group);
// The lead ships of the group's squadrons in list order (squadrons without a ship skipped),
// appended to a selection.
void ShipsOf(const ENTGroup& group, Selection& out);
// A copy of the group's list, for walks that may change it.
std::vector<Squadron*> Members(const ENTGroup& group);
// False (with "<caller>: entgroup (<name>) holds a player's own ships and is not changed" on the
// channel) for a group over a player's squadron list: the group promises never to change it.
bool Changeable(const char* channel, const char* caller, const ENTGroup& group);
// Compares two texts without regard to case (ASCII).
bool SameText(const char* a, const char* b);
// The type name of the squadron's ship ("" without one).
const char* TypeName(const Squadron* squadron);
// The pieces of a comma-separated list (no empty piece between two commas), leading spaces
// dropped, trailing ones kept.
std::vector<std::string> ListPieces(const char* list);
// The type identifiers of a list's pieces, names that match no type among them. The list is
// parsed only when its text differs from the last call's (one cache for the process, not saved),
// so a rule asking every tick compares integers only.
const std::vector<uint32_t>& TypeListIds(const char* list);
// The mean of the positions more than 1 unit from the origin (0 when none is).
vector3 MeanAwayFromOrigin(const std::vector<vector3>& positions);

}  // namespace GroupLibrary
