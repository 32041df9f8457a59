#include "Source/Engine/Collision/CollisionCallback.h"

#include <cstdint>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Debug/Debug.h"

bool g_shipCollision = true;

namespace {

// From a to b; straight up the z axis when the two are at one point.
vector3 Between(const Ship* a, const Ship* b)
{
    return NormalisedOr(b->getPosition() - a->getPosition(), vector3(0.0f, 0.0f, 1.0f));
}

float MassOf(const Ship* ship) { return ship->getShipStatic() != nullptr ? ship->getShipStatic()->mass : 10.0f; }

// The share of a's mass in the pair; equal shares when the masses sum to nothing.
float MassRatio(const Ship* a, const Ship* b)
{
    const float ma = MassOf(a);
    const float sum = MassOf(b) + ma;
    return sum != 0.0f ? ma / sum : 0.5f;
}

// The collision family of the ship's type, -1 when it has none in the list.
int32_t FamilyOf(const Ship* ship)
{
    const ShipStatic* type = ship->getShipStatic();
    if (type == nullptr)
        return -1;
    const FamilyList& list = FamilyListMgr::instance()->collisionFamily;
    return list.GetFamily(type->CollisionFamily) != nullptr ? type->CollisionFamily : -1;
}

// The index of a named collision family, -1 when the list has no such family (no report: a game
// whose list lacks it simply has no such ships).
int32_t NamedFamily(const char* name)
{
    const FamilyList& list = FamilyListMgr::instance()->collisionFamily;
    return list.DoesExist(name) ? list.GetFamilyIndex(name) : -1;
}

// The object the formation flies through (a carrier it docks with), which its ships must not
// bounce off.
Ent* FormationEntToNotCollideWith(const Formation* formation)
{
    return formation != nullptr ? formation->getEntToNotCollideWith() : nullptr;
}

// The formation command the formation runs when it docks, launches or latches (formation command
// types 2, 3 and 4); null for any other or none.
const FormationCommand* DockingCommand(const Formation* formation)
{
    const FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
    if (command == nullptr)
        return nullptr;
    const int32_t type = command->getType();
    return type == FormationCommand::Dock || type == FormationCommand::Launch || type == FormationCommand::Latch
               ? command
               : nullptr;
}

bool IsKamikaze(const Ship* ship)
{
    const auto* attack = dynamic_cast<const AttackCommand*>(ship->tryToGetCommand(LCOMMAND_Attack));
    return attack != nullptr && attack->isKamikaze();
}

}  // namespace

bool triviallyRejectShipCollision(Ship* a, Ship* b)
{
    if (a->getFormation() != nullptr && FormationEntToNotCollideWith(a->getFormation()) == b)
        return true;
    const Command* active = a->getActiveCommand();
    if (active != nullptr && active->getEntToNotCollideWith() == b)
        return true;
    const Squadron* squadron = a->getSquadron();
    const Command* current = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    if (current != nullptr && current->getEntToNotCollideWith() == b)
        return true;
    if (a->isLatched())
        return true;
    // Two formations docking, launching or latching whose commands keep the same object out of
    // their avoidance pass through each other.
    const FormationCommand* mine = DockingCommand(a->getFormation());
    const FormationCommand* theirs = DockingCommand(b->getFormation());
    return mine != nullptr && theirs != nullptr && mine->getEntToNotAvoid() == theirs->getEntToNotAvoid();
}

void CollisionCallbackShipShip(Ship* a, Ship* b)
{
    if (!g_shipCollision || a == nullptr || b == nullptr)
        return;
    if (triviallyRejectShipCollision(a, b) || triviallyRejectShipCollision(b, a))
        return;
    const int32_t fa = FamilyOf(a);
    const int32_t fb = FamilyOf(b);
    if (fa < 0 || fb < 0) {
        // Without its family the response is unknown: the pair is left alone and the game goes on.
        dbFatalfAux("Ship %s has no Collision family. Fix this by setting the collision family in Shiptuning.xls",
                    (fa < 0 ? a : b)->getEntName().c_str());
        return;
    }
    calculateCollisionDamage(a, b);
    const int32_t unmoveable = NamedFamily("Unmoveable");
    if (fa == unmoveable || fb == unmoveable) {
        if (fa != fb)
            fa == unmoveable ? CollisionShipUnmoveable(b, a) : CollisionShipUnmoveable(a, b);
        return;
    }
    if (fa > fb)
        CollisionBigShipSmallShip(a, b);
    else if (fb > fa)
        CollisionBigShipSmallShip(b, a);
    else if (fa == NamedFamily("Small"))
        CollisionSmallShipSmallShip(a, b);
    else
        CollisionBigShipBigShip(a, b);
}

void calculateCollisionDamage(Ship* a, Ship* b)
{
    const Player* oa = a->getPlayerOwner();
    const Player* ob = b->getPlayerOwner();
    if (oa != nullptr && ob != nullptr && Alliance::isAllied(oa->m_playerIndex, ob->m_playerIndex))
        return;
    // Both healths before either ship is hurt: the pair trades what each had.
    const float ha = a->getCurrentHealth();
    const float hb = b->getCurrentHealth();
    float toB;
    float toA;
    if (IsKamikaze(a) || IsKamikaze(b)) {
        const float kamikaze = ControllerTuning::kamikazeDamageMultiplier();
        const float ma = a->getShipStatic() != nullptr ? a->getShipStatic()->collisionMultiplier : 1.0f;
        const float mb = b->getShipStatic() != nullptr ? b->getShipStatic()->collisionMultiplier : 1.0f;
        toB = ha * kamikaze * ma;
        toA = hb * kamikaze * mb;
    } else {
        const float normal = ControllerTuning::normalCollisionDamageMultiplier();
        toB = ha * normal;
        toA = hb * normal;
    }
    b->takeDamage(toB, nullptr, 0, Ent::RD_Damage);
    a->takeDamage(toA, nullptr, 0, Ent::RD_Damage);
}

void CollisionBigShipBigShip(Ship* a, Ship* b)
{
    const vector3 n = Between(a, b);
    a->invalidateOrientationCache();
    b->invalidateOrientationCache();
    if (a->getRigidBody() == nullptr || b->getRigidBody() == nullptr)
        return;
    const vector3 va = a->getVelocity();
    const vector3 vb = b->getVelocity();
    const float vn = dot(vb - va, n);
    if (vn < 0.0f) {
        const float i = 1.2f * vn;
        const float r = MassRatio(a, b);
        a->setVelocity(va + n * ((1.0f - r) * i));
        b->setVelocity(vb - n * (r * i));
    }
    // A push apart for one step, so that overlapping hulls separate even when they no longer close.
    const vector3 apart = Between(a, b);
    a->getRigidBody()->setAdditionalVelocity(apart * -10.0f);
    b->getRigidBody()->setAdditionalVelocity(apart * 10.0f);
}

void CollisionShipUnmoveable(Ship* mover, Ship* fixed)
{
    const vector3 n = Between(mover, fixed);
    mover->invalidateOrientationCache();
    fixed->invalidateOrientationCache();
    if (mover->getRigidBody() == nullptr || fixed->getRigidBody() == nullptr)
        return;
    const vector3 vm = mover->getVelocity();
    const float vn = dot(fixed->getVelocity() - vm, n);
    if (vn < 0.0f)
        mover->setVelocity(vm + n * vn);
    mover->setDisabledSteeringTime(1.0f);
    mover->getRigidBody()->setAdditionalVelocity(n * -10.0f);
}

void CollisionBigShipSmallShip(Ship* big, Ship* small)
{
    Collision::OBB box;
    const ShipStatic* type = big->getShipStatic();
    if (type != nullptr && type->model != nullptr)
        box = type->model->GetLocalOBB();
    else
        box.Extents = (big->getBox().Max - big->getBox().Min) * 0.5f;  // a type without a model: its world box
    vector3 closest;
    const vector3 n = GetBodyBoxNormal(big->getCoordSys(), big->getPosition(), box, small->getPosition(), closest);
    const float vn = dot(small->getVelocity() - big->getVelocityOfBSPosition(closest), n);
    if (vn >= 0.0f)
        return;
    small->setVelocity(small->getVelocity() - n * (vn * 1.5f));
    small->setDisabledSteeringTime(0.3f);
}

void CollisionSmallShipSmallShip(Ship* a, Ship* b)
{
    const vector3 n = Between(a, b);
    const vector3 va = a->getVelocity();
    const vector3 vb = b->getVelocity();
    const float vn = dot(vb - va, n);
    if (vn >= 0.0f)
        return;
    if (dot(va, vb) > 0.0f) {
        a->invalidateOrientationCache();
        b->invalidateOrientationCache();
        if (a->getRigidBody() == nullptr || b->getRigidBody() == nullptr)
            return;
        const float i = 2.0f * vn;
        const float r = MassRatio(a, b);
        a->setVelocity(va + n * ((1.0f - r) * i));
        b->setVelocity(vb - n * (r * i));
        return;
    }
    // Head-on or crossing: each keeps its speed and turns away from the other's line.
    vector3 newA;
    vector3 newB;
    GlancePast(a->getPosition(), va, b->getPosition(), vb, ControllerTuning::glancingBounceFactor(), newA, newB);
    a->setVelocity(newA);
    b->setVelocity(newB);
}

void CollisionCallbackMissileEnt(Missile* missile, Ent* other, const Collision::QV2_Point& contact)
{
    if (missile == nullptr || other == nullptr || missile->isDead())
        return;
    if (other->getEntType() == EntType::DefenseField) {
        // The field kills a missile it stops; one it lets through flies on.
        static_cast<DefenseField*>(other)->doCollision(missile, contact.Position);
        return;
    }
    if (missile->hitsEnt(other, contact.Position, contact.Normal))
        missile->kill();
}
