#include "Source/Engine/LayMinesCommand.h"

#include "Source/Engine/StandIn.h"

bool LayMinesCommand::initialiseSpheres() { return StandIn::succeeds("LayMinesCommand::initialiseSpheres"); }
bool LayMinesCommand::shutdownSpheres() { return StandIn::succeeds("LayMinesCommand::shutdownSpheres"); }
