// The hold's docking lists, the same in both editions: a squadron stays on them only while its
// active command is a dock command for this carrier that has not docked yet.
#include "Source/Engine/ShipHold.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

void ShipHold::refreshShipsDocking()
{
    const EntID carrierID = m_myShip->getEntID();
    for (SquadronList* list : {&m_squadsDocking, &m_squadsInterestedInDocking}) {
        for (size_t i = list->size(); i-- > 0;) {
            if (i >= list->size())
                continue;
            const Command* active = (*list)[i]->getActiveCommand();
            const bool onTheWay = active != nullptr && active->getCommandType() == COMMAND_Dock &&
                                  static_cast<const DockCommand*>(active)->m_dockWith == carrierID &&
                                  !static_cast<const DockCommand*>(active)->isDocked();
            if (!onTheWay)
                list->remove((*list)[i]);
        }
    }
}
