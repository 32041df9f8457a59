// The hold's rally point on screen: the overlay's marker where the carrier's launched squadrons
// rally, when the overlay shows rally points (all of them, or the selected carriers'). View only.
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/TacticalOverlay.h"

void ShipHold::displayRallyPoint()
{
    if (m_myShip == nullptr || m_rallyObject == m_myShip->getEntID())
        return;
    const TacticalOverlay* overlay = TacticalOverlay::i();
    if (!overlay->isOn(TacticalOverlay::TO_RallyPointsAll) &&
        !(overlay->isOn(TacticalOverlay::TO_RallyPointsSelected) && m_myShip->isSelected()))
        return;
    const Ent* object = m_rallyObject.getEntPtr();
    TacticalOverlay::displayRallyPoint(object != nullptr ? object->getInterpolatedGeometricCenter() : m_rallyPoint,
                                       vector3(1.0f, 1.0f, 1.0f));
}
