// Bringing a de-spawned squadron back and the heading it comes back with, which both editions take
// alike: the hyperspace manager brings the squadron out at once and the command places it on its
// next step.
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

void DeSpawnCommand::spawn(const vector3& position, bool useEffects, bool reposition)
{
    m_repositionForCollision = reposition;
    if (getSquadron() != nullptr && universe != nullptr)
        universe->getHyperspaceManager().hyperspaceOnMap(*getSquadron());
    m_destination = position;
    m_useHyperspaceEffects = useEffects;
}

void DeSpawnCommand::setOrientation(const vector3& forward, const vector3& up)
{
    m_forward = forward;
    m_up = up;
}
