// Playing a flight maneuver back: the points in the frame frozen at the start, their wishes, and
// the step to the next point once the time and the heading allow.
#include "Source/Engine/Ship/ShipController.h"

#include "Source/Engine/Ship/FlightManeuver.h"

// Copying m_coordSys here fixes the frame once, so the ship's own turning during the maneuver does
// not bend the path of the points still to come. State 1 lasts until doFlightManeuver runs out of
// points.
void ShipController::performFlightManeuver(uint32_t id, float preDelay)
{
    m_flightManeuverID = id;
    m_flightManeuverCurrentPoint = 0;
    m_flightManeuverTimeCurrentPoint = 0.0f;
    m_flightManeuverPreDelay = preDelay;
    m_flightManeuverFinished = maneuverStartMark(id);
    m_flightManeuverSpace = m_coordSys;
    m_movementState = 1;
}

void ShipController::doFlightManeuver(float dt)
{
    m_ignoreLimits = true;
    m_flightManeuverPreDelay -= dt;
    if (m_flightManeuverPreDelay > 0.0f)
        return;
    // The step that uses up the delay counts in full towards the first point: with 0.05 left and a
    // dt of 0.1 the delay becomes 0 and the point's time 0.1.
    m_flightManeuverPreDelay = 0.0f;
    m_flightManeuverTimeCurrentPoint += dt;

    const FlightManeuver* maneuver = FlightManeuverManager::instance()->getManeuver(m_flightManeuverID);
    const FlightPoint* p = maneuver != nullptr ? maneuver->getFlightPoint(m_flightManeuverCurrentPoint) : nullptr;
    bool ended = p == nullptr;  // an unknown maneuver, or one without points, ends at once
    if (p != nullptr) {
        // A point's x, y and z run along rows 0, 1 and 2, so a forward of (0, 0, 1) means the
        // heading the ship had at the start.
        const vector3 s = m_flightManeuverSpace.GetRow(0);
        const vector3 u = m_flightManeuverSpace.GetRow(1);
        const vector3 f = m_flightManeuverSpace.GetRow(2);
        const vector3 heading = s * p->forward.x + u * p->forward.y + f * p->forward.z;
        const vector3 upv = s * p->up.x + u * p->up.y + f * p->up.z;
        m_mainEngineMultiplier = p->accelerationMultiplier;
        m_thrusterMultiplier = p->accelerationMultiplier;
        m_rotationMultiplier = p->rotationAccelerationMultiplier;
        if (p->hasRotationSpeeds())
            m_wishRotationSpeed = vector3(p->wishRotationXSpeed, p->wishRotationYSpeed, p->wishRotationZSpeed) *
                                  m_rotationMaxSpeed;
        else
            doFlightManeuverHeading(heading, upv);
        m_wishForwardBackwardSpeed = m_mainEngineMaxSpeed * p->wishForwardBackwardSpeed;
        m_wishLeftRightSpeed = m_thrusterMaxSpeed * p->wishLeftRightSpeed;
        m_wishUpDownSpeed = m_thrusterMaxSpeed * p->wishUpDownSpeed;

        // The wishes are already set, so returning here keeps the ship flying the current point.
        if (!(m_flightManeuverTimeCurrentPoint > p->timeDelay))
            return;
        // A heading that is never reached would hold the maneuver forever, so after 10 on the same
        // point it moves on anyway.
        if (!p->ignoreOrientation && !reachedFlightManeuverPoint(heading, upv) &&
            !(m_flightManeuverTimeCurrentPoint > 10.0f))
            return;
        m_flightManeuverTimeCurrentPoint = 0.0f;
        ++m_flightManeuverCurrentPoint;
        ended = !maneuver->isValidIndex(m_flightManeuverCurrentPoint);
    }
    if (!ended)
        return;
    // The mark is negated last, so a start mark of 2 ends as -2.
    m_flightManeuverID = 0;
    m_flightManeuverCurrentPoint = 0;
    m_movementState = 0;
    m_flightManeuverFinished = maneuverEndMark();
}
