// Whether a squad group still has something to command. A legacy squadron may hold several ships of
// equal rank: the group lives while any ship of any of its squadrons does.
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

bool CpuSquadGroup::alive() const
{
    for (const Squadron* squadron : m_squadrons) {
        for (const Ship* ship : squadron->getShips()) {
            if (ship != nullptr && !ship->isDead())
                return true;
        }
    }
    return false;
}
