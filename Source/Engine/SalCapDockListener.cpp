#include "Source/Engine/SalCapDockListener.h"

#include "Source/Engine/StandIn.h"

bool SalCapDockListener::Initialize() { return StandIn::succeeds("SalCapDockListener::Initialize"); }
bool SalCapDockListener::Shutdown() { return StandIn::succeeds("SalCapDockListener::Shutdown"); }
bool SalCapDockListener::Save(SaveGameData*, SaveType) { return StandIn::succeeds("SalCapDockListener::Save"); }
bool SalCapDockListener::Restore(SaveGameData*) { return StandIn::succeeds("SalCapDockListener::Restore"); }
