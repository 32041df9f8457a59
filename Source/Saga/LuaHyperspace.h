// The mission scripts' hyperspace library "luahyperspace": whether a player may jump at all (the
// player's switch that the hyperspace manager reads before every jump) and whether a sphere or box
// volume lets ships jump from inside it. Both act alike on every peer: they run inside the
// simulation tick and change only saved simulation state.
//
// One library object for the program, added by `EnsureRegistered` (the host and the game's Lua
// start-up call it). Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaHyperspaceLib : public LuaLibrary {
public:
    static LuaHyperspaceLib& instance();
    // Adds the library under "luahyperspace" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luahyperspace {

// A player index the game does not have is traced on "Player" and changes nothing.
void Hyperspace_SetStateForPlayer(int player, bool allowed);
// A point volume or an unknown name writes a log line, not a script trace.
void Hyperspace_SetStateForVolume(const char* volume, bool allowed);

}  // namespace luahyperspace
