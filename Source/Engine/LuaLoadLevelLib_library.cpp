// The one "lualoadlevel" library object of the program, which both editions announce alike.
#include "Source/Engine/LuaLoadLevelLib.h"

namespace {

const char* const kLibraryName = "lualoadlevel";

}  // namespace

LuaLoadLevelLib& LuaLoadLevelLib::instance()
{
    static LuaLoadLevelLib library;
    return library;
}

void LuaLoadLevelLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kLibraryName, &instance());
}

void LuaLoadLevelLib::Install()
{
    while (LuaLibrary* other = LuaLibMan::GetLibrary(kLibraryName))
        LuaLibMan::RemLibrary(kLibraryName, other);
    LuaLibMan::AddLibrary(kLibraryName, &instance());
}
