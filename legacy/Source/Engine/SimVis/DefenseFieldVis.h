// A legacy ship's raised defence field as it is seen: the field's effect made once the field is up
// (the effect the ship's type names, scaled to the field's radius), kept at the ship's drawn
// centre while it stays up and destroyed when it falls. The simulation's field manager asks for it
// through its effect hooks (installHooks) and keeps only the number handed back; nothing here is
// read by the simulation. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Source/Render/FxGL/FXManager.h"

class Ent;

namespace DefenseFieldVis {

// The simulation's field effect hooks told to the fields' effects; put back neutral.
void installHooks();
void uninstallHooks();
// The field effect kept under a number (0 and numbers not handed out: none): the hooks' own.
uint32_t show(uint32_t number, Ent* ship, const char* name, float radius);
void end(uint32_t number);
// The effect behind a number, invalid when there is none.
FXManager::Handle effect(uint32_t number);
size_t count();
// Every field's effect destroyed (a game's end).
void clear();

}  // namespace DefenseFieldVis
