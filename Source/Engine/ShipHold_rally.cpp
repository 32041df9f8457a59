// The hold's rally point, the same in both editions: it follows its object; left too near the
// carrier (the tuning's Parade rallyPointMinDistance, 1500 without it), it falls back to the
// carrier from the next tick on.
#include "Source/Engine/ShipHold.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"

namespace {
constexpr float kDefaultRallyPointMinDistance = 1500.0f;
}  // namespace

Ent* ShipHold::updateRallyPoint()
{
    Ent* rallyObject = m_rallyObject.getEntPtr();
    if (rallyObject != nullptr) {
        m_rallyPoint = rallyObject->getPosition();
        m_rallyPointHeading = rallyObject->getCoordSys().GetRow(2);
    } else {
        const float minDistance =
            ITweak::i() != nullptr ? ITweak::i()->Parade.rallyPointMinDistance : kDefaultRallyPointMinDistance;
        if ((m_rallyPoint - m_myShip->getPosition()).length() < minDistance)
            m_rallyObject = m_myShip->getEntID();
    }
    return rallyObject;
}

void ShipHold::setRallyObject(const EntID& object)
{
    m_rallyObject = object;
    if (const Ent* ent = object.getEntPtr())
        m_rallyPoint = ent->getPosition();
}
