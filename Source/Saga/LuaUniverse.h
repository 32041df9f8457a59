// The mission scripts' universe library "luauniverse", least form: the nebula fade and the reactive
// fleet's figures. The rest of the library (time, players, alliances, timers, volumes, the local
// interface's permissions) comes with the mission-script host.
//
// One library object for the program, added to the library manager by `EnsureRegistered` (the game's
// Lua start-up calls it, so the object is linked wherever the library is asked for by name). Game
// thread only, inside the simulation tick.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// stand-in: qv_saga
class LuaUniverseLib : public LuaLibrary {
public:
    static LuaUniverseLib& instance();
    // Adds the library under "luauniverse" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luauniverse {
// The named nebula group starts fading out over `seconds`; an unknown name is traced.
void Universe_NebulaDelete(const char* name, float seconds);
// The reactive fleet's figures; 0 outside a game.
float GetReactiveFleetSizeInRU();
float GetReactiveFleetExtraRU();
float GetActualPlayerFleetSizeInRU();
float GetActualPlayerFleetExtraRU();
float GetMultiplierForExtraShips();
float GetMultiplierForExtraRU();
}  // namespace luauniverse
