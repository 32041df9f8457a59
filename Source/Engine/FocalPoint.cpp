/*
 * Decides what the camera looks at and how large a sphere it has to frame, from a set of objects
 * or a fixed point. An update of an unlocked focus first lets focalSettle thin out the selection;
 * focalFrame then drops the objects in hyperspace and measures the rest. Both edit the caller's
 * selection in place, so dropped objects stay out of later frames. The mirroring switch is static
 * and so shared by all focal points.
 */
#include "Source/Engine/FocalPoint.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/FocalPointFrame.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"

namespace {

// How much of an object's bounding radius the camera frames. The object types' data carry no
// factor of their own yet: the whole radius.
constexpr float kFocusRadiusFactor = 1.0f;

float HeadingOf(const Ent* ent)
{
    const matrix3 m = ent->getCoordSys();
    return fmATan2(-m[6], m[8]);
}

}  // namespace

void focalSettle(Selection& selection, bool& unlocked)
{
    if (selection.empty()) {
        unlocked = false;
        return;
    }
    uint32_t moving = 0, members = 0;
    for (Ent* ent : selection) {
        if (ent == nullptr)
            continue;
        ++members;
        if (ent->isMoving())
            ++moving;
    }
    // Null members are not counted. With 3 of 3 moving the focus locks again, with 1 of 3 that one
    // is dropped, with 0 of 3 nothing changes and the focus stays unlocked.
    if (moving == members)
        unlocked = false;  // the group moves as a whole: follow it
    else if (moving != 0)
        selection.makeElements([](const Ent* ent) { return !isEntMoving(ent); });
}

uint32_t focalFrame(Selection& selection, vector3& target, float& radius, float* heading)
{
    static std::vector<vector3> centres;
    static std::vector<float> radii;
    if (selection.empty())
        return 0;
    selection.makeElementsNot(&isEntInHyperspace);
    const uint32_t count = selection.count();
    if (count == 0)
        return 0;
    if (count == 1) {
        const Ent* ent = selection[0];
        if (heading != nullptr)
            *heading = HeadingOf(ent);
        target = ccEntCentre(ent);
        radius = ent->GetAOESphere().Radius * kFocusRadiusFactor;
        return count;
    }
    centres.resize(count);
    radii.resize(count);
    vector3 low, high;
    for (uint32_t i = 0; i < count; ++i) {
        const Ent* ent = selection[i];
        centres[i] = ccEntCentre(ent);
        radii[i] = ent->GetAOESphere().Radius * kFocusRadiusFactor;
        // Running mean: the first pass divides by 1, so whatever value the caller had in heading
        // cancels out. Headings 0.2 and 0.4 give 0.2, then 0.2 + 0.2 / 2 = 0.3.
        if (heading != nullptr)
            *heading += (HeadingOf(ent) - *heading) / static_cast<float>(i + 1);
        for (int k = 0; k < 3; ++k) {
            if (i == 0 || centres[i][k] < low[k])
                low[k] = centres[i][k];
            if (i == 0 || centres[i][k] > high[k])
                high[k] = centres[i][k];
        }
    }
    target = (low + high) * 0.5f;
    // The radius only grows from the value passed in, so callers start it at 0. Centres at 0 and
    // 10 on one axis with radii 1 and 4 give the middle 5 and max(5 + 1, 5 + 4) = 9.
    for (uint32_t i = 0; i < count; ++i)
        radius = std::max(radius, (centres[i] - target).length() + radii[i]);
    return count;
}

bool FocalPoint::m_mirrorActive = false;
std::vector<vector3> FocalPoint::shipCenters;
std::vector<float> FocalPoint::shipRadii;

FocalPoint::FocalPoint(const Selection& selection) : m_onShips(true), m_selection(selection) {}

FocalPoint::FocalPoint(const vector3& point) : m_onShips(false), m_prevTarget(point), m_point(point) {}

// m_onShips stays true, so update() goes on following the objects; the flag only adds the
// focalSettle step before it.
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

// Once it is off, the next update() on objects clears m_mirrorState, so switching it on again
// starts from the current heading without a jump in the orbit.
void camAction_EnableMirroring(int on) { FocalPoint::m_mirrorActive = on < 0 ? !FocalPoint::m_mirrorActive : on == 1; }
