// The legacy formation's body and ships: construction, the ships' membership, the tick's ten steps,
// repositioning onto the ships, the ships' slot targets, the first ship's flight figures, mirror
// turns and staggered maneuvers, extents.
#include <algorithm>
#include <cmath>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The cast goes by the entity's kind alone, which is enough for members of m_Ships: JoiningShip
// and addShip let only real ships in. Null and other kinds give null.
Ship* BodyShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

// An object a new formation is asked to fly: only a ship joins (an object of the ship kind that is
// no ship, as a squadron may hold, stays out), so that every object of m_Ships is a ship.
Ship* JoiningShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? dynamic_cast<Ship*>(ent) : nullptr; }

// The one-ship selection a formation of one ship is made from.
Selection OneShip(Ship* ship)
{
    Selection ships;
    // A null ship gives an empty selection, so the constructor that gets it adds nobody.
    if (ship != nullptr)
        ships.push_back(ship);
    return ships;
}

// The rows of an orientation with that forward and up: side (up × forward), up, forward.
matrix3 SlotFrame(const vector3& forward, const vector3& up)
{
    // Forward (0, 0, 1) and up (0, 1, 0) give side (1, 0, 0), the identity. Nothing is normalised
    // here: the rows form a rotation only when forward and up are unit and perpendicular.
    const vector3 side = cross(up, forward);
    return matrix3(side.x, side.y, side.z, up.x, up.y, up.z, forward.x, forward.y, forward.z);
}

// Each slotted ship in slot order with its slot's number, world position and the orientation
// of a ship flying there.
template <class Visit>
void ForEachSlottedShip(const Formation& formation, Visit&& visit)
{
    for (uint32_t k = 0; k < formation.getNumberOfShipPositions(); ++k) {
        Ship* ship = formation.m_shipsFormationPosition[k];
        // Empty slots are passed over but keep their number: with ships in slots 0 and 2 the
        // visitor sees k = 0 and then k = 2, never 1.
        if (ship == nullptr)
            continue;
        vector3 position, forward, up;
        formation.transformFormationSlot(static_cast<int>(k), position, forward, up);
        visit(ship, k, position, SlotFrame(forward, up));
    }
}

// The maneuver ids of a list of names (the names the flight maneuvers know).
std::vector<uint32_t> ManeuverIds(const std::vector<std::string>& names)
{
    std::vector<uint32_t> ids;
    ids.reserve(names.size());
    for (const std::string& name : names)
        ids.push_back(FlightManeuverManager::getManeuverID(name));
    return ids;
}

}  // namespace

Formation::Formation(const std::string& pattern, const Selection* ships, Squadron* squadron)
    : EntRigidBody(EntType::Formation, pattern.c_str(), true)
{
    // Observing starts before any ship joins, so each later removal reaches Notify_Removal and no
    // slot keeps a pointer to a ship that left.
    m_Ships.Register_Observer(this);
    determineProperties();
    m_controller = new FormationController();
    if (m_rigidBody != nullptr)
        m_rigidBody->addController(m_controller);
    m_pParentSquadron = squadron;
    choosePattern(pattern);
    if (ships != nullptr) {
        for (Ent* ent : *ships) {
            Ship* ship = JoiningShip(ent);
            if (ship == nullptr)
                continue;
            if (ship->isZombie()) {
                // Left out: a zombie's slot would never fly.
                dbTracefAux("Formation: trying to create a formation with zombie ships (ship %s, formation %s); the "
                            "ship is left out",
                            ship->getEntName().c_str(), pattern.c_str());
                continue;
            }
            ship->setFormation(this);
            m_Ships.push_back(ship);
        }
    }
    reinitialize(true);
    // The lead is looked up in the slots, not in m_Ships, so this has to follow reinitialize. With
    // no ship in a slot the formation is placed at the zero vector.
    setPosition(getLeadShipPosition());
}

Formation::Formation(Ship* lead)
    : Formation("delta", &static_cast<const Selection&>(OneShip(lead)), lead != nullptr ? lead->getSquadron() : nullptr)
{
}

// Only the base takes the record here: this constructor registers no observer, makes no controller
// and chooses no pattern.
Formation::Formation(SaveGameData* data) : EntRigidBody(EntType::Formation, data) {}

Formation::~Formation()
{
    // Unregistered first, so that no change to the selection calls back into a formation being
    // taken down.
    m_Ships.Remove_Observer(this);
    // Its ships (all still in the simulation: a ship that goes leaves its squadron's formations
    // first) no longer point at it.
    for (Ent* ent : m_Ships) {
        Ship* ship = BodyShip(ent);
        // A ship that already points to another formation keeps that pointer.
        if (ship != nullptr && ship->getFormation() == this)
            ship->setFormation(nullptr);
    }
    delete m_formationCommand;
    m_formationCommand = nullptr;
    if (m_controller != nullptr) {
        // The body must let go of the controller before it is deleted, or it would go on holding a
        // dangling pointer.
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_controller);
        delete m_controller;
        m_controller = nullptr;
    }
}

// ---- Ships ---------------------------------------------------------------------------------------

void Formation::addShip(Ship* ship)
{
    // A ship already in the selection is not added twice. Joining gives the ship no slot here and,
    // unlike leaving, starts no re-slot delay.
    if (ship == nullptr || m_Ships.has(ship))
        return;
    ship->setFormation(this);
    m_Ships.push_back(ship);
}

void Formation::removeShips(const Selection& ships)
{
    // A copy: the selection may be this formation's own.
    const std::vector<Ent*> leaving(ships.begin(), ships.end());
    for (Ent* ent : leaving) {
        if (!m_Ships.has(ent))
            continue;
        // The removal notifies this formation as observer, so the ship's slot is already empty
        // when its formation pointer is cleared below.
        m_Ships.remove(ent);
        Ship* ship = BodyShip(ent);
        if (ship != nullptr && ship->getFormation() == this)
            ship->setFormation(nullptr);
    }
}

void Formation::Notify_Insertion(Ent*) {}

void Formation::Notify_Removal(Ent* ent)
{
    // Every removal starts the delay anew, so several ships lost in quick succession lead to one
    // reinitialize, run by update when the delay is over.
    m_currentReinitializeTime = kReslotDelay;
    // The slot is emptied at once rather than after the delay, because the loops over the slots
    // would otherwise reach a ship that may be gone. The other ships keep their slot numbers until
    // then.
    for (Ship*& slot : m_shipsFormationPosition) {
        if (slot == ent)
            slot = nullptr;
    }
}

Ship* Formation::getShipAtPosition(uint32_t k) const
{
    // A slot number out of range and an empty slot both answer null.
    return k < m_shipsFormationPosition.size() ? m_shipsFormationPosition[k] : nullptr;
}

// The lead is the ship in the lowest filled slot. It need not be m_Ships[0], the first ship, from
// which the flight figures and maneuvers are taken.
Ship* Formation::getLeadShip() const
{
    for (Ship* ship : m_shipsFormationPosition) {
        if (ship != nullptr)
            return ship;
    }
    return nullptr;
}

vector3 Formation::getLeadShipPosition() const
{
    const Ship* lead = getLeadShip();
    return lead != nullptr ? lead->getPosition() : vector3::zero;
}

void Formation::setSleepingFlag(bool sleeping)
{
    const Ship* first = m_Ships.count() > 0 ? BodyShip(m_Ships[0]) : nullptr;
    // The same rule as in determineProperties: the controller works only while the formation is
    // awake and its first ship has a controller of its own.
    if (m_controller != nullptr)
        m_controller->m_enabled = !sleeping && first != nullptr && first->getShipController() != nullptr;
    Ent::setSleepingFlag(sleeping);
}

// ---- The first ship's flight figures ---------------------------------------------------------------

void Formation::determineProperties()
{
    // Copies the first ship's figures into the formation's controller. As update calls this each
    // tick, a change in those figures, or another ship becoming first, takes effect without
    // further notice.
    Ship* ship = m_Ships.count() > 0 ? BodyShip(m_Ships[0]) : nullptr;
    if (ship == nullptr || m_controller == nullptr)
        return;
    const ShipController* own = ship->getShipController();
    const float speed = ControllerTuning::formationVelocityMultiplier();
    m_controller->m_enabled = own != nullptr && !isSleeping();
    m_controller->m_thrusterUsage = own != nullptr ? own->m_thrusterUsage : 0.0f;
    m_controller->m_mainEngineAccel = ship->getMainEngineAccel();
    m_controller->m_mainEngineBrake = ship->getMainEngineBrake();
    // Only top speeds are scaled, here and for thrusters and rotation below; accelerations and
    // brakes are the ship's own.
    m_controller->m_mainEngineMaxSpeed = ship->getMainEngineMaxSpeed() * speed;
    m_controller->recalcMaxStopDistance();
    m_controller->m_thrusterAccel = ship->getThrusterAccel();
    m_controller->m_thrusterBrake = ship->getThrusterBrake();
    m_controller->m_thrusterMaxSpeed = ship->getThrusterMaxSpeed() * speed;
    m_controller->m_rotationAccel = ship->getRotationAccel();
    m_controller->m_rotationBrake = ship->getRotationBrake();
    m_controller->m_rotationMaxSpeed = ship->getRotationMaxSpeed() * ControllerTuning::formationTurnVelocityMultiplier();
    if (const ShipStatic* type = ship->getShipStatic()) {
        m_controller->m_maxBankingAmount = type->maxBankingAmount;
        m_controller->m_descendPitch = type->descendPitch;
        // Kept squared, so a reach of 5 is stored as 25 and must be compared with a squared
        // distance.
        m_controller->m_positionEpsilonSqr = type->goalReachEpsilon * type->goalReachEpsilon;
        m_cosMirrorAngle = type->mirrorAngle;
        m_cosSpecialTurnAngle = type->secondaryTurnAngle;
    }
}

void Formation::setMaxSpeed(float fraction)
{
    Ship* ship = m_Ships.count() > 0 ? BodyShip(m_Ships[0]) : nullptr;
    if (ship == nullptr || m_controller == nullptr)
        return;
    // A fraction of 0 lifts the limit; it does not stop the formation.
    m_controller->m_useMaxSpeed = fraction != 0.0f;
    // Uses the same scale as m_mainEngineMaxSpeed, so a fraction of 1 is the formation's full
    // speed: 0.5 with a multiplier of 1.2 and a ship's top speed of 100 gives 60. The limit is
    // worked out at the call and does not follow a later change of first ship.
    m_controller->m_maxSpeed = fraction * ControllerTuning::formationVelocityMultiplier() * ship->getMainEngineMaxSpeed();
}

// ---- The tick ----------------------------------------------------------------------------------------

bool Formation::update(float dt)
{
    if (m_controller == nullptr)
        return true;
    if (m_Ships.count() > 0) {
        // The ships move first, so every later step of the tick sees where they are now. They fly
        // to the targets set at the end of this tick in the next one.
        updateShips(dt);
        if (m_retired)
            return true;
        // A group none of whose ships can fly (gone, dying or disabled) is flown by its ships.
        bool usable = false;
        // One slotted ship that is no zombie and has no disabled time left is enough. With every
        // slot empty the group also counts as unusable.
        for (Ship* ship : m_shipsFormationPosition) {
            if (ship != nullptr && !ship->isZombie() && !(ship->getDisabledTime() > 0.0f))
                usable = true;
        }
        if (!usable)
            reposition(true);
        if (m_currentReinitializeTime > 0.0f) {
            m_currentReinitializeTime -= dt;
            // The timer ends at exactly 0, which means that no re-slotting is pending: 0.05 left
            // and a dt of 0.1 reinitializes once and is then quiet.
            if (m_currentReinitializeTime <= 0.0f) {
                m_currentReinitializeTime = 0.0f;
                reinitialize(true);
            }
        }
        // Has to precede the sway below, which divides by the top speed set here.
        determineProperties();
        if (m_circleStrafing)
            updateCircleStrafing();
        const Ship* first = BodyShip(m_Ships[0]);
        const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
        const float bobbing = type != nullptr ? type->swayBobbingFactor : 0.0f;
        const float top = m_controller->m_mainEngineMaxSpeed;
        // Sway grows with the square of the speed, from the ship type's factor at rest to 1 at top
        // speed: a factor of 0.2 at half speed gives 0.2 + 0.8 × 0.25 = 0.4. A top speed of 0
        // leaves the bare factor and avoids the division.
        m_swayFactor = top != 0.0f ? bobbing + (1.0f - bobbing) * getVelocity().lengthSquared() / (top * top) : bobbing;
        doFlyTo(dt);
        runCommand(dt);
        // A formation retired by its command hands out no more targets and skips the base update.
        if (m_retired)
            return true;
        updateShipTargets();
    }
    return EntRigidBody::update(dt);
}

void Formation::updateShips(float dt)
{
    // A copy: a ship's update may change the selection (a death).
    const std::vector<Ent*> ships(m_Ships.begin(), m_Ships.end());
    // Ships whose update returns false are gathered here and handed to the universe after the
    // loop, so the zombie list does not change while others are still being updated.
    std::vector<Ent*> dead;
    for (Ent* ent : ships) {
        if (ent == nullptr || (ent->getDeterministicFlags() & DF_Sleeping) != 0)
            continue;
        if (!ent->update(dt))
            dead.push_back(ent);
    }
    if (universe != nullptr) {
        for (Ent* ent : dead)
            universe->addToZombieList(ent);
    }
    // A lone ship that strays too far pulls the formation to itself instead of being called back.
    // The limit is a squared distance, so no root is needed.
    if (m_Ships.count() == 1) {
        const Ent* ship = m_Ships[0];
        if (ship != nullptr && !ship->isZombie() &&
            (ship->getPosition() - getPosition()).lengthSquared() > kRepositionDistanceSquared)
            reposition(true);
    }
}

void Formation::reposition(bool reassign)
{
    if (const Ship* ship = getLeadShip()) {
        const matrix3 frame = ship->getCoordSys();
        const vector3 velocity = ship->getVelocity();
        // The body is put ahead of the lead ship along its forward row, in proportion to its
        // speed; for a ship at rest that is the ship's own position. Without a lead the body stays
        // where it is.
        EntRigidBody::setTransform(ship->getPosition() + frame.GetRow(2) * (kLeadDistanceFactor * velocity.length()), frame);
        EntRigidBody::setVelocity(velocity);
        EntRigidBody::setAngularVelocity(ship->getAngularVelocity());
    }
    // Without reassign only the body moves; slots, path timer and the ships' targets are left
    // alone.
    if (!reassign)
        return;
    m_pathRecalculateTime = recalcPathTime();
    reinitialize(true);
    // The targets given before belong to the old place and slots, so they are set again at once.
    updateShipTargets();
}

void Formation::updateShipTargets()
{
    // The sway offsets are brought up to date before any slot's target is worked out.
    for (unsigned k = 0; k < m_time.size(); ++k)
        updateSwayOffset(k);
    ForEachSlottedShip(*this, [this](Ship* ship, uint32_t k, const vector3& position, const matrix3& orientation) {
        // A slot number the pattern does not have uses the pattern's origin for its velocity.
        const vector3 patternPosition = m_pattern != nullptr && k < m_pattern->getNumberOfSlots()
                                            ? m_pattern->getSlot(k).position
                                            : vector3::zero;
        DynamicPoint point;
        point.UseVector(position);
        point.m_orientation = orientation;
        point.m_velocity = getVelocityOfBSPosition(patternPosition);
        ship->flyShipToDynamicPosition(point, 0.0f);
        ship->setEnforceMaximumAngles(m_controller != nullptr && m_controller->m_enforceMaximumAngles);
        if (m_pointShips) {
            ship->setPointToBehaviour(Ship::PTB_PointToTarget);
            ship->setPointToTarget(m_originalGoal.getPointToTarget(), m_originalGoal.getAngleToTarget());
        } else {
            // Cleared explicitly, so that ships stop pointing at the target once m_pointShips is
            // dropped.
            ship->setPointToBehaviour(Ship::PTB_None);
        }
    });
}

void Formation::setShipsToInitialPositions()
{
    // Slots are dealt first, since only slotted ships are placed. They are set down directly in
    // their slots with the formation's own velocities instead of flying there.
    reinitialize(true);
    ForEachSlottedShip(*this, [this](Ship* ship, uint32_t, const vector3& position, const matrix3& orientation) {
        ship->setTransform(position, orientation);
        ship->setVelocity(getVelocity());
        ship->setAngularVelocity(getAngularVelocity());
        // No glide in from where it was drawn last.
        ship->getInterpolData().resetTransform(position, orientation);
    });
}

// ---- Turns and maneuvers ---------------------------------------------------------------------------

void Formation::specialTurn(float side, float up)
{
    const Ship* first = m_Ships.count() > 0 ? BodyShip(m_Ships[0]) : nullptr;
    const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
    if (type == nullptr)
        return;
    const std::vector<std::string>* names;
    // The larger component picks the axis and its sign the direction: side -0.8 with up 0.5 turns
    // right. Equal sizes go to the vertical pair, so (0, 0) picks the up maneuver.
    if (std::fabs(side) > std::fabs(up))
        names = side < 0.0f ? &type->specialTurnRightManeuver : &type->specialTurnLeftManeuver;
    else
        names = up < 0.0f ? &type->specialTurnDownManeuver : &type->specialTurnUpManeuver;
    performRandomFlightManeuver(ManeuverIds(*names));
}

void Formation::mirror(float side)
{
    const Ship* first = m_Ships.count() > 0 ? BodyShip(m_Ships[0]) : nullptr;
    if (first == nullptr)
        return;
    // Without a ship type no maneuver is flown, but the formation is still inverted and turned
    // below.
    if (const ShipStatic* type = first->getShipStatic())
        performRandomFlightManeuver(ManeuverIds(side >= 0.0f ? type->mirrorAboveManeuver : type->mirrorBelowManeuver));
    m_inverted = !m_inverted;
    // Half a turn about the body's own up: q × (cos 90°, 0, sin 90°, 0) in single precision.
    const quat q = getCoordSysQuat();
    const float c = -4.371139e-8f, s = 1.0f;
    // From the identity this gives w ≈ 0 and y = 1, so forward (0, 0, 1) becomes (0, 0, -1). A
    // second mirror brings back both the heading and m_inverted.
    const quat turned(q.w * c - q.y * s, q.x * c - q.z * s, q.y * c + q.w * s, q.z * c + q.x * s);
    EntRigidBody::setCoordSys(turned);
}

void Formation::performFlightManeuver(uint32_t maneuver)
{
    m_flightManeuverInProgress = true;
    float delay = 0.0f;
    for (Ship* ship : m_shipsFormationPosition) {
        if (ship == nullptr)
            continue;
        ShipController* controller = ship->getShipController();
        if (controller != nullptr && controller->m_movementState != 1)
            controller->performFlightManeuver(maneuver, delay);
        // Filled slots count toward the stagger even when their ship is passed over for lack of a
        // controller or for its movement state; empty slots do not. With slot 1 empty and the ship
        // in slot 2 passed over, the ship in slot 3 starts after two staggers.
        delay += kManeuverStagger;
    }
}

// ---- Extents -----------------------------------------------------------------------------------------

vector3 Formation::getFormationExtents() const
{
    if (m_shipsFormationPosition.empty() || m_Ships.count() == 0)
        return vector3::zero;
    // The result is a half size, symmetric about the formation's origin: ships at x = -30 and x =
    // 20 give 30, and a half width of 5 makes it 35.
    vector3 extents = vector3::zero;
    for (uint32_t k = 0; k < m_shipsFormationPosition.size(); ++k) {
        if (m_shipsFormationPosition[k] == nullptr)
            continue;
        vector3 local;
        transformLocalFormationSlot(static_cast<int>(k), local);
        extents.x = std::max(extents.x, std::fabs(local.x));
        extents.y = std::max(extents.y, std::fabs(local.y));
        extents.z = std::max(extents.z, std::fabs(local.z));
    }
    Collision::OBB box;
    // The first ship's box stands for every ship's. Without a box the extents cover the slot
    // points only.
    if (shipModelBox(m_Ships.count() > 0 ? BodyShip(m_Ships[0]) : nullptr, box))
        extents += box.Extents;
    return extents;
}

void Formation::getExactFormationExtents(vector3& minimum, vector3& maximum) const
{
    // Both corners start at the origin, so the box always contains it: ships at x = 10 and x = 30
    // give 0 to 30, not 10 to 30.
    minimum = vector3::zero;
    maximum = vector3::zero;
    if (m_shipsFormationPosition.empty() || m_Ships.count() == 0)
        return;
    for (uint32_t k = 0; k < m_shipsFormationPosition.size(); ++k) {
        if (m_shipsFormationPosition[k] == nullptr)
            continue;
        vector3 local;
        transformLocalFormationSlot(static_cast<int>(k), local);
        for (int i = 0; i < 3; ++i) {
            minimum[i] = std::min(minimum[i], local[i]);
            maximum[i] = std::max(maximum[i], local[i]);
        }
    }
    Collision::OBB box;
    if (shipModelBox(m_Ships.count() > 0 ? BodyShip(m_Ships[0]) : nullptr, box)) {
        // The box need not be centred on the ship: a centre of 1 and a half size of 5 widen 0 to
        // 30 into -4 to 36.
        minimum += box.Center - box.Extents;
        maximum += box.Center + box.Extents;
    }
}

float Formation::getFormationWidth() const
{
    if (m_shipsFormationPosition.empty() || m_Ships.count() == 0)
        return 0.0f;
    const int last = static_cast<int>(m_shipsFormationPosition.size()) - 1;
    vector3 first, last3, forward, up;
    // The end slots are measured whether or not a ship fills them. Only their distance matters, so
    // world positions serve as well as local ones.
    transformFormationSlot(0, first, forward, up);
    transformFormationSlot(last, last3, forward, up);
    float width = (last3 - first).length();
    if (const Ship* ship = m_shipsFormationPosition[static_cast<size_t>(last)])
        width += ship->getBoundingSphere().Radius;
    // Twice the reach from slot 0 to the last slot's far edge: 40 apart with a radius of 5 gives
    // 90. With a single slot it is the ship's diameter.
    return 2.0f * width;
}
