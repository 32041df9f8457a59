// Where a docking ship would meet its carrier, both editions' choosers rank carriers by it: the
// carrier's position advanced by its velocity over the time the docker needs at its best speed.
#include "Source/Engine/DockCommand.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"

vector3 DockCommand::predictIntersectionPointWithTarget(const Ent* docker, const Ent* carrier)
{
    const vector3 pD = docker->getPosition();
    const vector3 pC = carrier->getPosition();
    const vector3 vC = carrier->getVelocity();
    const float relative = (docker->getVelocity() - vC).length();
    if (relative < 0.001f)
        return pC;
    float t = (pC - pD).length() / relative;
    vector3 offset = vC * t;
    const auto* ship = dynamic_cast<const Ship*>(docker);
    const float top = ship != nullptr ? ship->getMaxSpeedWithFormation() : 0.0f;
    if (top > 0.0f) {
        t = (pC - pD + offset).length() / top;
        offset = vC * t;
    }
    const float length = offset.length();
    if (length > 1000000.0f)
        offset = offset * (100000.0f / length);
    return pC + offset;
}
