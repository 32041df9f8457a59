// The mission scripts' selection library "luaselection": the universe's named selections (apart
// from groups), filled with every awake missile or resource of a kind, narrowed by the squadron
// filters (into another selection or in place), and given a velocity. Failures are traced on
// "Player" and answer 0. Every function acts alike on every peer: the awake lists and the
// selections are simulation state in a fixed order.
//
// One library object for the program, added by `EnsureRegistered` (the host and the game's Lua
// start-up call it). Game thread only.
#pragma once

#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaSelectionLib : public LuaLibrary {
public:
    static LuaSelectionLib& instance();
    // Adds the library under "luaselection" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luaselection {

// Makes (or finds) the selection; its count.
int Selection_Create(const char* name);
// The selection becomes every awake missile; 0 when it does not exist.
int Selection_GetMissiles(const char* name);
// "Asteroid", "Salvage", "DustCloud" or "Nebula" (any case): the selection becomes every awake
// object of that kind; another kind leaves it as it is.
int Selection_GetResources(const char* name, const char* kind);
// Keeps the source's objects that pass (Include) or fail (Exclude) the filter. With the target
// itself as the source the target is filtered in place; otherwise it is emptied and receives them.
// A missing source is traced and leaves the target as it was.
int Selection_FilterInclude(const char* target, const char* source, const char* filter, const char* value,
                            const char* value2);
int Selection_FilterExclude(const char* target, const char* source, const char* filter, const char* value,
                            const char* value2);
void Selection_SetVelocity(const char* name, vector3 velocity);

}  // namespace luaselection
