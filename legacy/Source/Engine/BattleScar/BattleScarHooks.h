// The legacy view's answers to the simulation's battle-scar hooks (SimHooks::Visuals): whether an
// object may be scarred, a scar type loaded with the weapons, and a hit offered to an object,
// which scars the reference meshes its joints carry. Each scarred object keeps its statistics
// and one handle list per reference mesh here while it lives. Installed with the manager (the
// game's start-up list) and reset when it goes. Display state only: nothing is read back by the
// simulation. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Ent;
class SaveGameData;
class vector3;

namespace BattleScarHooks {

struct ObjectScars {
    EntID owner;
    BattleScarStats stats;
    // One list per reference mesh of the object's joints, depth first.
    std::vector<std::vector<BattleScarManager::Handle>> lists;
    // Read from a save and not yet checked against the models (their meshes load after the scars).
    bool restored = false;
};

void install();
void uninstall();

// The answers themselves (what install puts in the table).
bool canScar(const Ent* ent);
void loadScarType(const char* name);
void scarHit(Ent* ent, const char* scarType, const vector3& position, const vector3& direction,
             const vector3& normal, float damage, float time, long source);

// The scars of the object of that id, or null.
ObjectScars* find(uint32_t id);
size_t objectCount();
// The object leaves: its scars are destroyed.
void removeObject(uint32_t id);
// Forgets every object's scars (the manager destroys the objects themselves).
void clear();

// The start-up list's row: the manager's chunk, and in a full save every scarred object's
// statistics and lists after it (token "scarModels", the count, then per object in id order its
// id, statistics, list count and each list). A restore reads them back; the lists are checked
// against the models once those are loaded too (the first frame, hit or save after the load):
// objects whose decals cannot be rebuilt leave their lists and the manager, objects no longer in
// the game go.
bool saveGame(SaveGameData* data, SaveType type);
bool restoreGame(SaveGameData* data);

// The object's scars requested for this frame at its transform (the ship pass, for each ship it
// draws); nothing for an object without scars.
void request(const Ent* ent);
// The scars of every scarred object but the ships requested for this frame.
void requestOthers();

}  // namespace BattleScarHooks
