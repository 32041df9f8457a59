// The script libraries of the simulation floor in the host's own target: the universe and group
// query libraries. The libraries of the floors above join the library manager from their own
// targets.
#include "Source/Saga/SagaLibraries.h"

#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/LuaUniverse.h"

namespace SagaLibraries {

void AddOwn()
{
    LuaUniverseLib::EnsureRegistered();
    LuaTeamQueryLib::EnsureRegistered();
    LuaTeamActionsLib::EnsureRegistered();
}

}  // namespace SagaLibraries
