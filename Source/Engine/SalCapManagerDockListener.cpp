#include "Source/Engine/SalCapManagerDockListener.h"

#include "Source/Engine/StandIn.h"

bool SalCapManagerDockListener::Initialize() { return StandIn::succeeds("SalCapManagerDockListener::Initialize"); }
bool SalCapManagerDockListener::Shutdown() { return StandIn::succeeds("SalCapManagerDockListener::Shutdown"); }
bool SalCapManagerDockListener::Save(SaveGameData*, SaveType) { return StandIn::succeeds("SalCapManagerDockListener::Save"); }
bool SalCapManagerDockListener::Restore(SaveGameData*) { return StandIn::succeeds("SalCapManagerDockListener::Restore"); }
