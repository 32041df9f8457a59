/*
 * Builds the library on first use as a function-local static, so the pointer handed to LuaLibMan
 * needs no freeing.
 */
#include "Source/Saga/LuaTeamQueryLib.h"

namespace {

constexpr const char* kTeamQueryLibraryName = "luateamquery";

}  // namespace

LuaTeamQueryLib& LuaTeamQueryLib::instance()
{
    static LuaTeamQueryLib library;
    return library;
}

void LuaTeamQueryLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kTeamQueryLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kTeamQueryLibraryName, &instance());
}
