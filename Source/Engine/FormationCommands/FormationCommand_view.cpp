// Where a formation command takes its formation as the display sees it: the lead ship where it is
// drawn.
#include "Source/Engine/FormationCommands/FormationCommand.h"

#include "Source/Engine/Ship.h"

vector3 FormationCommand::getDestinationVis() const
{
    Ship* lead = getLeadShip();
    return lead != nullptr ? lead->getInterpolData().getInterpolPosition() : vector3::zero;
}
