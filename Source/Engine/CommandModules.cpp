/*
 * Passes each call's name to StandIn, and the bool entries return whatever StandIn::succeeds
 * answers. The save data and save type go unnamed and unused, so Save and Restore neither write
 * nor read anything through them here.
 */
#include "Source/Engine/CommandModules.h"

#include "Source/Engine/StandIn.h"

bool SalCapDockListener::Initialize() { return StandIn::succeeds("SalCapDockListener::Initialize"); }
bool SalCapDockListener::Shutdown() { return StandIn::succeeds("SalCapDockListener::Shutdown"); }
bool SalCapDockListener::Save(SaveGameData*, SaveType) { return StandIn::succeeds("SalCapDockListener::Save"); }
bool SalCapDockListener::Restore(SaveGameData*) { return StandIn::succeeds("SalCapDockListener::Restore"); }
bool LayMinesCommand::initialiseSpheres() { return StandIn::succeeds("LayMinesCommand::initialiseSpheres"); }
bool LayMinesCommand::shutdownSpheres() { return StandIn::succeeds("LayMinesCommand::shutdownSpheres"); }
void CustomCodeManagerStatic::postLevelLoaded() { StandIn::record("CustomCodeManagerStatic::postLevelLoaded"); }
