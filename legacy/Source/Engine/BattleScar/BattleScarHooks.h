// The legacy view's answers to the simulation's battle-scar hooks (SimHooks::Visuals): whether an
// object may be scarred, a scar type loaded with the weapons, and a hit offered to an object,
// which scars its visual (SimVis: the visual is made then for an object not drawn yet), whose
// scars keep their statistics and one handle list per joint while the object lives. Installed
// with the manager (the game's start-up list) and reset when it goes. Display state only: nothing
// is read back by the simulation. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Saveable.h"

class Ent;
class RenderModelScars;
class SaveGameData;
class vector3;

namespace BattleScarHooks {

void install();
void uninstall();

// The answers themselves (what install puts in the table).
bool canScar(const Ent* ent);
void loadScarType(const char* name);
void scarHit(Ent* ent, const char* scarType, const vector3& position, const vector3& direction,
             const vector3& normal, float damage, float time, long source);

// The scars of the visual of the object of that id, or null.
const RenderModelScars* find(uint32_t id);
// The objects with visuals (and so scar lists).
size_t objectCount();
// The object leaves: its visual and scars are destroyed.
void removeObject(uint32_t id);
// Every visual and its scars go.
void clear();

// The start-up list's row: the manager's chunk, and in a full save the scar record of every
// scarred object's visual after it (token "scarModels", the count, then per object in id order
// its id and the record: list count, each list, last health, statistics). A restore reads them
// back into visuals bound to their objects once those are loaded too (the first frame, hit or
// save after the load): scars whose decals cannot be rebuilt leave their lists and the manager,
// objects no longer in the game go.
bool saveGame(SaveGameData* data, SaveType type);
bool restoreGame(SaveGameData* data);

// The object's scars requested for this frame at its transform (the ship pass, for each ship it
// draws); nothing for an object without scars.
void request(const Ent* ent);
// The scars of every scarred object but the ships requested for this frame.
void requestOthers();
// The scars of that object's own visual, to draw them on their own (the ship pass's hyperspacing
// ships); null for an object without a visual.
RenderModelScars* scarsOf(const Ent* ent);

}  // namespace BattleScarHooks
