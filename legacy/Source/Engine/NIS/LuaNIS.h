// The cinematics' script libraries of this edition: "luanis" (load, play and watch cinematics from
// mission and interface scripts) and "luanisdebug" (the author's debug controls and display
// switches). Both join the process-wide library list by name when the program starts; a state
// that asks for one by name gets its numbers and functions.
#pragma once

#include "Source/Engine/NIS/LuaNISDebug.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace luanis {

void NISSeek(float t);
void NISSeekForward(float dt);
// The handles: 0 when nothing loaded or played.
unsigned int NISLoad(const char* name);
unsigned int NISDebug(const char* name);
unsigned int NISPlay(const char* name);
unsigned int NISPlayFromGroup(const char* name, const char* group);
// True when that cinematic is not the one playing.
bool NISComplete(unsigned int handle);
unsigned int NISGetPlayingHandle(const char* name);
void NISDisableInterface(bool disable);
void NISSetSkippable(bool skippable);

}  // namespace luanis

class LuaNISLib : public LuaLibrary {
public:
    static constexpr int kFunctionCount = 10;
    static LuaNISLib& instance();
    // Adds the library to the list when it is not there yet.
    static void EnsureRegistered();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
