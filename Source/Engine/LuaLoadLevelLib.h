// The level script library "lualoadlevel": the functions with which a level's DetermChunk builds
// the shared starting world (squadrons, missiles, resources, volumes, paths, groups, cameras) and
// its NonDetermChunk sets presentation and local state (background, pebbles, clouds, sounds,
// sensors display, reactive-fleet slots, world bounds).
//
// One library object for the program; the level catalogue attaches it to a level's Lua state while
// the level loads. Argument types are checked by the binding layer, which reports the function's
// usage; the level catalogue names the level. Game thread only.
#pragma once

#include <cstdint>

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaLoadLevelLib : public LuaLibrary {
public:
    static LuaLoadLevelLib& instance();
    // Adds the library under "lualoadlevel" unless a library of that name is there already.
    static void EnsureRegistered();
    // Makes it the "lualoadlevel" library, in place of any other of that name.
    static void Install();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

// The state the library keeps between calls and levels.
namespace DtmLoad {
// Or-ed into the script flags of every resource object made afterwards; kept until the next
// setObjectAttributes (also across levels), 0 at program start.
extern uint32_t s_attributes;
extern uint32_t s_attributesParam;
}  // namespace DtmLoad
