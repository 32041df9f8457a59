// The group action library's one object and its place in the Lua library manager, which both
// editions' libraries keep alike.
#include "Source/Saga/LuaTeamActionsLib.h"

namespace {
constexpr const char* kTeamActionsLibrary = "luateamactions";
}  // namespace

LuaTeamActionsLib& LuaTeamActionsLib::instance()
{
    static LuaTeamActionsLib library;
    return library;
}

void LuaTeamActionsLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kTeamActionsLibrary) == nullptr)
        LuaLibMan::AddLibrary(kTeamActionsLibrary, &instance());
}
