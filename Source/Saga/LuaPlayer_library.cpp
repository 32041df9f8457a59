// The player library's two objects, their names in the library manager, and the player lookup by
// index: both editions'.
#include "Source/Saga/LuaPlayerLib.h"

#include <cstdint>

#include "Source/Engine/Universe.h"

namespace {

constexpr const char* kPlayerLibraryName = "luaplayer";
constexpr const char* kPlayerConsoleLibraryName = "luaplayer_console";

}  // namespace

namespace PlayerLibrary {

Player* Find(unsigned int index)
{
    // With no universe the lookup gives null instead of reading through a null pointer. The cast
    // keeps the bits, so an index above 2147483647 reaches getPlayer as a negative number.
    return universe != nullptr ? universe->getPlayer(static_cast<int32_t>(index)) : nullptr;
}

}  // namespace PlayerLibrary

LuaPlayerLib& LuaPlayerLib::instance()
{
    static LuaPlayerLib library;
    return library;
}

LuaPlayerConsoleLib& LuaPlayerConsoleLib::instance()
{
    static LuaPlayerConsoleLib library;
    return library;
}

void LuaPlayerLib::EnsureRegistered()
{
    // Looking the name up first makes repeated calls harmless. The two libraries are tested
    // separately, so finding one already present does not keep the other from being added.
    if (LuaLibMan::GetLibrary(kPlayerLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kPlayerLibraryName, &instance());
    if (LuaLibMan::GetLibrary(kPlayerConsoleLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kPlayerConsoleLibraryName, &LuaPlayerConsoleLib::instance());
}

void LuaPlayerLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

void LuaPlayerConsoleLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
