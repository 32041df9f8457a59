// The script libraries of the simulation floor in the host's own target: the universe, group
// query, group action and player libraries. The libraries of the floors above join the library
// manager from their own targets.
#include "Source/Saga/SagaLibraries.h"

#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/LuaUniverse.h"

namespace SagaLibraries {

void AddOwn()
{
    LuaUniverseLib::EnsureRegistered();
    LuaTeamQueryLib::EnsureRegistered();
    LuaTeamActionsLib::EnsureRegistered();
    LuaPlayerLib::EnsureRegistered();
}

}  // namespace SagaLibraries
