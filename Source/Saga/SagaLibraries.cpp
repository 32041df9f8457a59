/*
 * Registers the libraries by one direct call each. Such a call also makes a linker keep the
 * library's object file, which it may leave out of a static archive when nothing refers to it.
 */
#include "Source/Saga/SagaLibraries.h"

#include "Source/Saga/LuaGameEvents.h"
#include "Source/Saga/LuaHyperspace.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaSelection.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/LuaUniverse.h"
#include "Source/Engine/Stats/LuaStatLogging.h"

namespace SagaLibraries {

void AddOwn()
{
    LuaPlayerLib::EnsureRegistered();
    LuaTeamActionsLib::EnsureRegistered();
    LuaTeamQueryLib::EnsureRegistered();
    LuaUniverseLib::EnsureRegistered();
    LuaGameEventsLib::EnsureRegistered();
    LuaHyperspaceLib::EnsureRegistered();
    LuaSelectionLib::EnsureRegistered();
    LuaStatLoggingLib::EnsureRegistered();
}

}  // namespace SagaLibraries
