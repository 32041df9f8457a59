// What a maneuver's points and ends tell the rest of the ship: the mark that starts at 1 + the
// maneuver's re-forming and turns negative for one step at its end, and the current point's damage
// factor.
#include "Source/Engine/Ship/ShipController.h"

#include "Source/Engine/Ship/FlightManeuver.h"

int32_t ShipController::maneuverStartMark(uint32_t id) const
{
    const FlightManeuver* maneuver = FlightManeuverManager::instance()->getManeuver(id);
    return 1 + ((maneuver == nullptr || maneuver->reformAtFinish) ? 1 : 0);
}

int32_t ShipController::maneuverEndMark() const
{
    return m_flightManeuverFinished > 0 ? -m_flightManeuverFinished : m_flightManeuverFinished;
}

float ShipController::getManeuverDamage() const
{
    if (m_movementState != 1)
        return 1.0f;
    const FlightManeuver* maneuver = FlightManeuverManager::instance()->getManeuver(m_flightManeuverID);
    const FlightPoint* point = maneuver != nullptr ? maneuver->getFlightPoint(m_flightManeuverCurrentPoint) : nullptr;
    return point != nullptr ? point->damageMultiplier : 1.0f;
}
