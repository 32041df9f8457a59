// The arrival heading of a jump and bringing back a squadron that jumped off the map, which both
// editions take alike: only a command with no destination yet, whose squadron has a lead ship and
// is in hyperspace, is brought back; the hyperspace manager then lets it out at once.
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

void HyperSpaceCommand::setOrientation(const vector3& forward, const vector3& up)
{
    m_forward = forward;
    m_up = up;
    m_useForwardUp = true;
}

void HyperSpaceCommand::bringOnMap(const vector3& position, bool useEffects)
{
    Squadron* squadron = getSquadron();
    if (!(m_destination == vector3::zero) || squadron == nullptr || squadron->getLeadShip() == nullptr ||
        !squadron->isInHyperspace() || universe == nullptr)
        return;
    m_destination = position;
    m_bUseEffects = useEffects;
    universe->getHyperspaceManager().hyperspaceOnMap(*squadron);
}
