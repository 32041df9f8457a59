// The state record of a LuaConfig and the few functions of every state, for the files that make
// a state and load files into it (each edition has its own forms of those).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/FileIO/ByteStream.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

class LuaLibrary;

// The private state record.
struct LuaConfig::Data {
    lua_State* state = nullptr;
    bool typesRegistered = false;
    uint32_t libsOpen = 0;
    bool collect = true;
    int32_t tagFloat = 0;
    int32_t tagInt = 0;
    int32_t tagULong = 0;
    int32_t tagBool = 0;
    std::smallvector<LuaLibrary*, 10> libraries;
    void (*onRegister)(const char*) = nullptr;
    void (*onClear)(const char*) = nullptr;
    ByteStream* ownedStream = nullptr;
    ByteStream* saveStream = nullptr;
    // The tags made by AddTag, by name. _tagTable mirrors them for scripts, but scripts can write
    // to _tagTable, so native code trusts only this copy.
    std::map<std::string, int> tags;

    ~Data() { delete ownedStream; }
};

namespace LuaConfigInternal {

constexpr char kSelfKey[] = "_LuaConfig";
constexpr char kTagTableKey[] = "_tagTable";

// Raw write of the value on top to a global, popped.
void RawSetGlobal(lua_State* L, const char* name);
// The "setglobal" method of the function type: only a C function may replace a function.
int function_set_error(lua_State* L);
// The state's alert handler: to the callback of SetAlertCallback, else to the diagnostics.
int alertmsg(lua_State* L);
// Registers the file functions of the edition's scripts in a new state
// (LuaConfig_fileFunctions.cpp).
void RegisterFileFunctions(LuaConfig& config);

}  // namespace LuaConfigInternal
