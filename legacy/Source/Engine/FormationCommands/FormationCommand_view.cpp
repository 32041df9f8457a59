// Where a formation command takes its formation as the display sees it: this edition draws objects
// where the simulation has them, so the lead ship's own position.
#include "Source/Engine/FormationCommands/FormationCommand.h"

vector3 FormationCommand::getDestinationVis() const { return getDestinationDtrm(); }
