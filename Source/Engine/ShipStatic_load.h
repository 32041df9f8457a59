// The two steps of a ship type's load that each edition takes its own way: what a reload empties
// before the definition runs again, and the build icon looked up after it.
#pragma once

class ShipStatic;

// Empties the lists a definition appends to (gun bindings, hardpoints, modifiers, levels of
// detail), so that a reload does not add to the entries of the last load.
void shipStaticClearForReload(ShipStatic& record);
// Finds the type's build icon texture (none when the type has no icon file).
void shipStaticFindBuildIcon(ShipStatic& record);
