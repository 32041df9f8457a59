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

class Ent;
class vector3;

namespace BattleScarHooks {

struct ObjectScars {
    EntID owner;
    BattleScarStats stats;
    // One list per reference mesh of the object's joints, depth first.
    std::vector<std::vector<BattleScarManager::Handle>> lists;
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

// Every scarred object's scars requested for this frame at the object's transform.
// stand-in: qv_gamerender_prevel
void requestAll();

}  // namespace BattleScarHooks
