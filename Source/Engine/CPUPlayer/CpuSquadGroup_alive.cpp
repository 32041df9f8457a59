// Whether a squad group still has something to command: a squadron is counted by its lead ship.
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

bool CpuSquadGroup::alive() const
{
    for (const Squadron* squadron : m_squadrons) {
        const Ship* ship = squadron->getLeadShip();
        if (ship != nullptr && !ship->isDead())
            return true;
    }
    return false;
}
