// The Lua library "luacpu": the CPU_ functions through which level and mission scripts steer the
// computer players (switch them on and off, feed them squadrons and defend targets, tune target
// priorities, read their script's variables and run code in them). Every function takes the player
// index first; an index without a computer player does nothing and answers 0, false or nil.
// One object, added to the library manager when the program starts.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaCPULib : public LuaLibrary {
public:
    static constexpr const char* kName = "luacpu";

    LuaCPULib();
    ~LuaCPULib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaCPULib& instance();

    // The removal radius of a volume for CPU_RemoveResourceBlob: a sphere's radius, 1000 round a
    // point, and for a box (whose position is its minimum corner) its whole diagonal, so that the
    // sphere covers the box.
    static float RemovalRadius(const class Volume& volume);
};
