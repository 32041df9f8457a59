// What the capture and salvage-capture commands ask about their targets.
#pragma once

#include "Source/Mathlib/vector3.h"

class Command;
class Ent;

// The command's player sees the object: visible or detected for that player, not hidden and not in
// hyperspace (without a player, only the last two count).
bool commandSeesTarget(const Command& command, const Ent* target);
// The object's simulation (or, with `visual`, display) position; the command's own destination
// without an object.
vector3 commandTargetDestination(const Command& command, const Ent* target, bool visual);
// While the command's squadron flies a latch onto its target: the formation's object not to avoid;
// otherwise the target.
Ent* latchingEntToNotAvoid(const Command& command, Ent* target);
// `holder` holds `object` latched.
bool holdsLatched(const Ent* holder, const Ent* object);
