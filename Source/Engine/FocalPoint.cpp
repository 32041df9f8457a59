#include "Source/Engine/FocalPoint.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"

bool FocalPoint::m_mirrorActive = false;
std::vector<vector3> FocalPoint::shipCenters;
std::vector<float> FocalPoint::shipRadii;

FocalPoint::FocalPoint(const Selection& selection) : m_onShips(true), m_selection(selection) {}

FocalPoint::FocalPoint(const vector3& point) : m_onShips(false), m_prevTarget(point), m_point(point) {}

void FocalPoint::unlock()
{
    if (!m_onShips)
        return;
    m_point = m_params.target;
    m_unlocked = true;
}

bool isEntMoving(const Ent* ent) { return ent->getVelocity().lengthSquared() > 1.0f; }

bool isEntInHyperspace(const Ent* ent)
{
    if (ent->isInHyperspace())
        return true;
    const SubSystem* subsystem = const_cast<Ent*>(ent)->getSubSystemPtr();
    const Ship* ship = subsystem != nullptr && subsystem->getHardPoint() != nullptr ? subsystem->getHardPoint()->getShip() : nullptr;
    return ship != nullptr && ship->isInHyperspace();
}

void preserveCameraOrientation(OrbitParameters& to, const OrbitParameters& from)
{
    to.orbit = from.orbit;
    to.declination = from.declination;
}

vector3 ccEntCentre(const Ent* ent)
{
    Ent* mutableEnt = const_cast<Ent*>(ent);
    if (mutableEnt->getInterpolData().isBrandNew())
        return ent->GetAOESphere().Center;
    return ent->getInterpolatedGeometricCenter();
}

void camAction_EnableMirroring(int on) { FocalPoint::m_mirrorActive = on < 0 ? !FocalPoint::m_mirrorActive : on == 1; }
