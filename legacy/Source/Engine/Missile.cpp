/*
 * Runs a missile or a mine from launch to its end; a launch target without an object makes it a
 * mine. The constructor settles owner, weapon and target, then builds the controller that steers
 * the body. In flight, search and bestTarget supply targets, while proximityCheck and
 * subMunitionCheck may end the missile early. hitsEnt applies the weapon's hit results and either
 * hides the missile or leaves it latched, and letGo sets a held target loose. After restore,
 * postRestore must run to look up the definitions again and reattach the controller.
 */
#include "Source/Engine/Missile.h"

#include <cmath>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The warning category of the missile types' own warnings ("MIS ").
constexpr uint32_t kWarnMissile = 0x4D495320u;
// The combat event's kind of a ship struck by a mine.
constexpr int32_t kMineHitEvent = 7;
// The engine trail's state once the missile has struck or gone off.
constexpr int kTrailEnded = 2;
// How fast a missile that lets go of its target spins away at most, per axis (radians a second).
constexpr float kLetGoSpin = 1.0f;

// The next raw value of the missile stream, and as a unit float.
uint32_t MissileStreamValue() { return randomStreams != nullptr ? randomStreams->stream(6).hashRandom() : 0u; }
// Scatter angles and spins all draw from this one stream, so adding, dropping or reordering a call
// changes the values that later calls get.
float MissileStreamUnit() { return randomUnit(MissileStreamValue()); }

// The orientation turned from `frame` (rows right, up, heading) by `a` about the right axis and
// `b` about the up axis.
matrix3 Turned(const matrix3& frame, float a, float b)
{
    const vector3 right = frame.GetRow(0), up = frame.GetRow(1), heading = frame.GetRow(2);
    // With a = b = 0 this is the old heading; a quarter turn of b gives `right`, a quarter turn of
    // a gives minus `up`. For an orthonormal frame the sum already has length 1, so normalizing
    // only removes rounding.
    vector3 h = heading * (std::cos(a) * std::cos(b)) - up * std::sin(a) * std::cos(b) + right * std::sin(b);
    h.normalize();
    vector3 r = cross(up, h);
    // A heading parallel to the old up axis leaves no cross product to normalize, so the old right
    // axis stands in.
    if (r.lengthSquared() == 0.0f)
        r = right;
    r.normalize();
    const vector3 u = cross(h, r);
    return matrix3(r.x, r.y, r.z, u.x, u.y, u.z, h.x, h.y, h.z);
}

}  // namespace

struct MissileSaveAccess {
    // The weapon definition goes by its name and comes back through the weapon registry.
    static bool saveWeapon(void* member, SaveGameData* data, SaveType)
    {
        // The table hands over the address of the member, which is itself a pointer, hence the
        // double indirection. A null weapon is written as a name of length 0, which loadWeapon
        // turns back into null.
        const WeaponStatic* weapon = *static_cast<const WeaponStatic* const*>(member);
        const std::string name = weapon != nullptr ? weapon->getName() : std::string();
        const uint32_t length = static_cast<uint32_t>(name.size());
        data->getStream()->Write(length);
        for (char c : name)
            data->getStream()->Write(static_cast<uint8_t>(c));
        return true;
    }
    static bool loadWeapon(void* member, SaveGameData* data)
    {
        uint32_t length = 0;
        data->getStream()->Read(length);
        // The length comes from the saved data, so it is checked before a string of that size is
        // allocated.
        if (data->getStream()->overran() || !data->countFits("Missile weapon name", length, 1))
            return false;
        std::string name(length, '\0');
        for (char& c : name) {
            uint8_t byte = 0;
            data->getStream()->Read(byte);
            c = static_cast<char>(byte);
        }
        *static_cast<const WeaponStatic**>(member) = name.empty() ? nullptr : WeaponStatic::Create(name);
        return !data->getStream()->overran();
    }
    static const SaveData rows[13];
};

// m_fireStatic has no row because lookUpFireStatic derives it from the missile's type. The
// launcher goes by its entity ID, not by its address. The row count here and in the declaration
// must agree.
constexpr SaveData MissileSaveAccess::rows[13] = {
    SaveRow::Kind("m_weaponName", QV_SAVE_OFFSET(Missile, m_weaponName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Embedded<Selection>("m_Targets", QV_SAVE_OFFSET(Missile, m_Targets), 1, SDF_Determ),
    SaveRow::Pointer<ShipController>("m_Controller", QV_SAVE_OFFSET(Missile, m_Controller), 1, SDF_Determ),
    EntIDSaveRow::Row("m_pOwner", QV_SAVE_OFFSET(Missile, m_pOwner), SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(Missile, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_LaunchTime", QV_SAVE_OFFSET(Missile, m_LaunchTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_mine", QV_SAVE_OFFSET(Missile, m_mine), 1, 1, SDF_Determ),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(Missile, m_expireTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(Missile, m_playerIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_damageMultiplier", QV_SAVE_OFFSET(Missile, m_damageMultiplier), 4, 1, SDF_Determ),
    SaveRow::Embedded<WeaponTargetInfo>("m_primary", QV_SAVE_OFFSET(Missile, m_primary), 1, SDF_Determ),
    SaveRow::Plain("m_LaunchPosition", QV_SAVE_OFFSET(Missile, m_LaunchPosition), 12, 1, SDF_Determ),
    SaveRow::Custom("m_weaponStatic", QV_SAVE_OFFSET(Missile, m_weaponStatic), &MissileSaveAccess::saveWeapon,
                    &MissileSaveAccess::loadWeapon, SDF_Determ),
};

Missile::Missile(const char* name, Ent* launcher, const WeaponStatic* weapon, const WeaponTargetInfo& target,
                 Player* player)
    : EntWithMesh(EntType::Missile, name, true, player)
{
    // The launcher's owner takes precedence over the player passed in. A launcher without an owner
    // falls back to that player, and to -1 if there is none either.
    if (launcher != nullptr) {
        m_pOwner = launcher->getEntID();
        EntWithMesh* mesh = launcher->getEntMeshPtr();
        Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
        m_playerIndex = owner != nullptr ? owner->getPlayerIndex() : (player != nullptr ? player->getPlayerIndex() : -1);
    } else if (player != nullptr) {
        m_playerIndex = player->getPlayerIndex();
    }

    const MissileStatic* type = getMissileStatic();
    // A weapon passed in wins over the one the type names. m_weaponName is then taken from the
    // final choice, since postRestore finds the weapon by that name.
    m_weaponStatic = weapon;
    if (m_weaponStatic == nullptr && type != nullptr && !type->weaponName.empty())
        m_weaponStatic = WeaponStatic::Create(type->weaponName);
    lookUpFireStatic();
    m_expireTime = type != nullptr ? type->lifeTime : 0.0f;
    m_weaponName = m_weaponStatic != nullptr ? m_weaponStatic->getName() : std::string();

    // Whether this is a mine must be known before makeController picks the controller and before
    // the visibility loop below.
    m_mine = !target.hasTargetObject();
    m_primary = target;
    // For a mine this does nothing, as there is no object to aim at.
    findNewPointOnTarget(m_primary);

    if (type != nullptr)
        makeController(*type);

    // A mine shows only to its owner; a missile to everyone.
    const uint32_t players = GameSettings::Started() ? GameSettings::Instance()->getMaxPlayers() : 0u;
    for (uint32_t index = 0; index < players; ++index) {
        if (!m_mine || static_cast<int32_t>(index) == m_playerIndex)
            m_visibility.visualSpot(static_cast<int32_t>(index));
    }
}

// Leaves the missile's own fields to restore and postRestore; no controller is built here.
Missile::Missile(SaveGameData* data) : EntWithMesh(EntType::Missile, data) {}

const MissileStatic* Missile::getMissileStatic() const { return dynamic_cast<const MissileStatic*>(m_static); }

const WeaponFireStatic* Missile::getFireStatic() const { return dynamic_cast<const WeaponFireStatic*>(m_fireStatic); }

void Missile::lookUpFireStatic()
{
    const MissileStatic* type = getMissileStatic();
    // The weapon fire definition is looked up under the missile type's own name. Without a missile
    // type there is none.
    m_fireStatic = type != nullptr ? staticGet(EntType::WeaponFire, type->getName(), false) : nullptr;
}

// Builds the controller and copies the type's movement limits into it. It relies on m_mine being
// set, and keeps the controller in m_Controller even when there is no rigid body to attach it to.
void Missile::makeController(const MissileStatic& type)
{
    ShipController* controller = nullptr;
    if (m_mine) {
        controller = new MineController();
    } else {
        // The steering orders the two values itself, so a type that has them turned round still
        // sways between them.
        if (type.spiralsPerSecondMin > type.spiralsPerSecondMax)
            dbWarningfAux(kWarnMissile,
                          "Missile %s has a higher minimum spirals per second than it's maximum! this needs to be "
                          "turned around!",
                          getEntName().c_str());
        controller = new MissileController(&type);
    }
    // A top speed of 300 reached in 2 seconds gives a rate of 150. A time of zero gives a rate of
    // 0 instead of a division by zero.
    auto rate = [](float top, float time) { return time != 0.0f ? top / time : 0.0f; };
    const float thruster = rate(type.thrusterMaxSpeed, type.thrusterAccelTime);
    const float engine = rate(type.mainEngineMaxSpeed, type.mainEngineAccelTime);
    const float rotation = rate(type.rotationMaxSpeed, type.rotationAccelTime);
    controller->m_thrusterAccel = thruster;
    controller->m_mainEngineAccel = engine;
    controller->m_rotationAccel = rotation;
    // Braking uses the same rates as accelerating, as the type has no separate braking times here.
    controller->m_thrusterBrake = thruster;
    controller->m_mainEngineBrake = engine;
    controller->recalcMaxStopDistance();
    controller->m_rotationBrake = rotation;
    controller->m_thrusterMaxSpeed = type.thrusterMaxSpeed;
    controller->m_mainEngineMaxSpeed = type.mainEngineMaxSpeed;
    // Computed a second time because the top speeds were not yet set at the first call.
    controller->recalcMaxStopDistance();
    controller->m_rotationMaxSpeed = type.rotationMaxSpeed;
    controller->m_thrusterUsage = type.thrusterUsage;
    controller->m_descendPitch = type.descendPitch;
    controller->m_maxBankingAmount = type.maxBankingAmount;
    // Stored squared, to be compared with a squared distance: a goal reach of 5 becomes 25.
    controller->m_positionEpsilonSqr = type.goalReachEpsilon * type.goalReachEpsilon;
    m_Controller = controller;
    if (m_rigidBody != nullptr)
        m_rigidBody->addController(m_Controller);
}

// Replaces the aim point in place with one the object picks as seen from the missile's present
// position. A target without an object, or whose object is gone, is left unchanged.
void Missile::findNewPointOnTarget(WeaponTargetInfo& target)
{
    Ent* object = target.getObject();
    if (object == nullptr)
        return;
    vector3 offset;
    vector3 normal;
    object->getTargetOnEnt(getPosition(), offset, normal, 1.0f);
    target.reset(object, offset, normal, object->getPosition());
}

// Returns true only when the hit uses the missile up. False covers two cases, a strike that was
// ignored and one that latched, so a caller that must tell them apart needs isLatched.
bool Missile::hitsEnt(Ent* target, const vector3& point, const vector3& normal)
{
    // The launcher itself never sets the missile off, and a missile that has hit once does not hit
    // again.
    if (target == nullptr || target->getEntID() == m_pOwner || m_State == kStateHit)
        return false;
    // Set before the results are applied, so that a further strike reported meanwhile is refused
    // above.
    m_State = kStateHit;
    float total = 0.0f;
    bool latched = false;
    if (m_weaponStatic != nullptr) {
        // Every result is applied even after a latching one; a single latching row is enough to
        // keep the missile on its target.
        for (const WeaponStatic::WeaponResult& row : m_weaponStatic->hitResults) {
            total += ApplyWeaponResult(*this, target, point, normal, row, false);
            latched = latched || row.type == WeaponStatic::LatchWithTarget;
        }
    }
    // Its trail ends (state 2): the view's, told through the visuals' hooks.
    SimHooks::visuals().engineTrailState(this, kTrailEnded);
    if (!latched) {
        setHidden(true);
    } else {
        SimHooks::effects().boarding(this, nullptr, true);
        // A latched missile gets a new lifetime from the moment of the hit, whatever was left of
        // the old one.
        m_expireTime = kLatchedStay;
    }
    // A mine tells the owner of the ship it struck, naming itself.
    if (m_mine && GameEventSys::Instance() != nullptr) {
        // A target that yields no ship sends no event.
        if (Ship* ship = target->getShipPtr()) {
            GameEvent_ShipCombat event(ship->getPlayerOwner(), kMineHitEvent, ship->getSquadron());
            event.m_selection.push_back(this);
            GameEventSys::Instance()->PublishEvent(event);
        }
    }
    // The scar comes last because it needs the summed return values of all the results.
    wfLeaveScar(target, getFireStatic(), getCoordSys(), point, normal, total);
    return !latched;
}

// Sets off the weapon's miss results when the missile has passed close by its target, then kills
// the missile. A weapon without miss results never goes off this way.
void Missile::checkSpawnWeaponFire(Ent* target)
{
    const MissileStatic* type = getMissileStatic();
    if (target == nullptr || type == nullptr || m_weaponStatic == nullptr || m_weaponStatic->missResults.empty())
        return;
    const vector3 toTarget = target->getPosition() - getPosition();
    // A negative dot product means the target now lies behind the direction of flight. While the
    // missile is still closing in it flies on, even inside the detonation distance, so that it can
    // score a direct hit.
    if (!(toTarget.length() < type->proximityDetonationDist) || dot(toTarget, getVelocity()) >= 0.0f)
        return;
    const vector3 velocity = getVelocity();
    const float speed = velocity.length();
    const vector3 heading = speed > 0.0f ? velocity * (1.0f / speed) : vector3(0.0f, 0.0f, 1.0f);
    const float along = dot(toTarget, heading);
    // `along` is negative here, so the point lies back on the flight path, 70% of the way to where
    // the missile was nearest. At z = 100 flying along +z, with the target at z = 90, `along` is
    // -10 and the point is at z = 93.
    const vector3 point = getPosition() + heading * along * 0.7f;
    for (const WeaponStatic::WeaponResult& row : m_weaponStatic->missResults)
        ApplyWeaponResult(*this, target, point, getCoordSys().GetRow(2), row, false);
    SimHooks::visuals().engineTrailState(this, kTrailEnded);
    kill();
}

// While m_expireTime is positive the base class's time is not used at all; at zero or below it
// decides.
float Missile::getEntDieTime() const { return m_expireTime > 0.0f ? -0.1f : EntWithMesh::getEntDieTime(); }

// The missile's rows go first and the base class's data second; restore reads them in the same
// order. A failure in the first part skips the second.
bool Missile::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<MissileSaveAccess::rows>(data, "Missile", this, type) && EntWithMesh::save(data, type);
}

bool Missile::restore(SaveGameData* data)
{
    return data->readChunks("Missile", this, MissileSaveAccess::rows) && EntWithMesh::restore(data);
}

void Missile::postRestore()
{
    EntWithMesh::postRestore();
    // The weapon is looked up again by name, which replaces the pointer that loadWeapon set.
    m_weaponStatic = m_weaponName.empty() ? nullptr : WeaponStatic::Create(m_weaponName);
    lookUpFireStatic();
    // The controller may already be attached at this point, and adding it again would attach it
    // twice.
    if (m_Controller != nullptr && m_rigidBody != nullptr && !m_Controller->isControllingRigidBody())
        m_rigidBody->addController(m_Controller);
}

// Stretches the box backwards over the last step, so that a fast missile cannot jump past a thin
// object between two updates. A motion of +10 on an axis lowers Min by 10, one of -10 raises Max
// by 10.
void Missile::UpdateCollisionProxies()
{
    const vector3 motion = getPosition() - getOldPosition();
    const Collision::AABB still = box;
    for (int axis = 0; axis < 3; ++axis) {
        if (motion[axis] < 0.0f)
            box.Max[axis] -= motion[axis];
        else if (motion[axis] > 0.0f)
            box.Min[axis] -= motion[axis];
    }
    EntWithMesh::UpdateCollisionProxies();
    // Without putting the box back, it would grow with each update.
    box = still;
}

// The launcher may be a ship or a subsystem mounted on one. It is held by ID, so it may no longer
// exist, and the result is then null.
Ship* Missile::getOwnerShip() const
{
    Ent* launcher = m_pOwner.getEntPtr();
    if (launcher == nullptr)
        return nullptr;
    if (Ship* ship = launcher->getShipPtr())
        return ship;
    SubSystem* sub = launcher->getSubSystemPtr();
    return sub != nullptr ? sub->getShip() : nullptr;
}

bool Missile::isLatched() const
{
    // Hit and still flying under its controller: only a latching hit keeps both.
    if (m_State != MS_Finished || m_Controller == nullptr)
        return false;
    if (m_weaponStatic == nullptr)
        return false;
    // Latching is not stored but read from the weapon's hit results, by the same test that hitsEnt
    // uses.
    for (const WeaponStatic::WeaponResult& row : m_weaponStatic->hitResults) {
        if (row.type == WeaponStatic::LatchWithTarget)
            return true;
    }
    return false;
}

// Caps the controller at the type's main engine speed. The cap only counts with m_useMaxSpeed set,
// so both go together.
void Missile::applySpeedSetting()
{
    const MissileStatic* type = getMissileStatic();
    if (m_Controller == nullptr || type == nullptr)
        return;
    m_Controller->m_maxSpeed = type->mainEngineMaxSpeed;
    m_Controller->m_useMaxSpeed = true;
}

// Compares top speeds, not present ones, and the limit itself is excluded. With a multiplier of
// 0.5 and a missile speed of 400, a ship of 199 qualifies and one of 200 does not.
bool Missile::accurate(const Ent* candidate) const
{
    if (candidate == nullptr)
        return false;
    if (candidate->getEntType() != EntType::Ship && candidate->getEntType() != EntType::SubSystem)
        return false;
    const MissileStatic* type = getMissileStatic();
    const auto* theirs = dynamic_cast<const EntWithMeshStatic*>(candidate->getStatic());
    if (type == nullptr || theirs == nullptr)
        return false;
    // A mine only chases what it can catch.
    return theirs->mainEngineMaxSpeed < type->trackingSpeedMultiplier * type->mainEngineMaxSpeed;
}

void Missile::search(bool filterForMines)
{
    // Cleared before the checks, so that an early return leaves no targets from an earlier search.
    m_Targets.clear();
    const MissileStatic* type = getMissileStatic();
    if (universe == nullptr || type == nullptr)
        return;
    // The radius is passed squared: a detection distance of 100 becomes 10000.
    const float reach = type->detectionDistance * type->detectionDistance;
    std::vector<Ent*> found;
    universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(EntType::Ship), found, UFB_Enemy,
                                     getPosition(), reach, m_playerIndex, true);
    universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(EntType::SubSystem), found, UFB_Enemy,
                                     getPosition(), reach, m_playerIndex, true);
    // Ships and subsystems were gathered into one list, so the same tests serve both. The speed
    // test applies only when the caller asks for it.
    for (Ent* candidate : found) {
        if (candidate->isDead() || (filterForMines && !accurate(candidate)))
            continue;
        m_Targets.push_back(candidate);
    }
}

Ent* Missile::bestTarget(const Selection& candidates) const
{
    // A launcher whose type attacks ranks the candidates by its attack priorities, seen from the
    // missile; otherwise the missile's own ranking by distance.
    const Ent* launcher = m_pOwner.getEntPtr();
    // A subsystem as launcher does not count as a ship here, so its missiles rank by distance.
    const Ship* ship = launcher != nullptr && launcher->getEntType() == EntType::Ship ? static_cast<const Ship*>(launcher) : nullptr;
    const auto* tuning =
        ship != nullptr ? dynamic_cast<const AttackCommandStaticInfo*>(ship->getCommandDataStatic(LCOMMAND_Attack)) : nullptr;
    if (tuning != nullptr)
        return CompareShipsByPriority{tuning, this, nullptr}.best(candidates);
    const CompareShipsByMissilePriority byDistance{this};
    // Null entries are skipped, and an empty selection gives null.
    Ent* best = nullptr;
    for (uint32_t i = 0; i < candidates.count(); ++i) {
        Ent* candidate = candidates[i];
        if (candidate != nullptr && (best == nullptr || byDistance.Compare(*candidate, *best)))
            best = candidate;
    }
    return best;
}

// The answer is simply whether the missile is dead afterwards, so it is also true for one that was
// dead before the call.
bool Missile::proximityCheck(Ent* target)
{
    checkSpawnWeaponFire(target);
    return isDead();
}

// Splits the missile into its submunitions once the target is within the cluster distance, that
// distance included. True means the missile was killed by splitting, even if no part could be
// created.
bool Missile::subMunitionCheck(Ent* target)
{
    const MissileStatic* type = getMissileStatic();
    if (type == nullptr || type->numberSubMunitions == 0 || target == nullptr)
        return false;
    if ((target->getPosition() - getPosition()).length() > type->clusterDistance)
        return false;
    flyStraight();
    m_expireTime = 0.2f;
    kill();
    SimHooks::effects().clusterMissile(this, nullptr);
    Ent* launcher = m_pOwner.getEntPtr();
    // The orientation is taken once, so every part scatters around the same heading.
    const matrix3 frame = getCoordSys();
    for (uint32_t i = 0; i < type->numberSubMunitions; ++i) {
        const float angle = type->clusterAngle;
        // Maps a unit value to the range from -angle to +angle: with an angle of 0.2, a value of
        // 0.75 gives 0.1. Both draws happen before the part is created, so a part that fails uses
        // up as many values as one that flies.
        const float a = 2.0f * angle * MissileStreamUnit() - angle;
        const float b = 2.0f * angle * MissileStreamUnit() - angle;
        // Each part inherits the weapon, target and launcher, so its hits count for the same owner
        // as the parent's.
        Missile* part = EntFactory::instance()->createMissile(type->subMunitionName.c_str(), getPosition(),
                                                              Turned(frame, a, b), launcher, m_weaponStatic,
                                                              m_primary, getPlayerOwner());
        // The factory has reported a type without missile data; the others still fly.
        if (part == nullptr)
            continue;
        // The part starts with the parent's speed and direction; only its orientation is
        // scattered.
        part->setVelocity(getVelocity());
        part->changedPosition();
        part->SetInitialGoal(getPosition());
        if (universe != nullptr) {
            universe->addAwakeEnt(part);
            universe->addToNewbornList(part);
        }
    }
    return true;
}

void Missile::letGo(const MissileStatic& type)
{
    // The object it held is told, and the missile tumbles away backwards.
    SimHooks::effects().boarding(this, nullptr, false);
    // The held object may have gone in the meantime, or have no mesh or animation state; the
    // missile still lets go.
    if (Ent* held = m_primary.m_entID.getEntPtr()) {
        EntWithMesh* mesh = held->getEntMeshPtr();
        if (MadState* state = mesh != nullptr ? mesh->getMadState() : nullptr)
            state->setState(MADSTATE_Launched);
    }
    m_expireTime = kLatchedStay;
    // The controller goes first, so that it does not steer against the velocity and spin set
    // below.
    releaseController();
    setVelocity(-getCoordSys().GetRow(2) * type.tumbleSpeed);
    // Three separate statements fix the order of the draws, which C++ would leave open among the
    // arguments of one call. A value of 0.75 gives half of kLetGoSpin.
    const float x = (2.0f * MissileStreamUnit() - 1.0f) * kLetGoSpin;
    const float y = (2.0f * MissileStreamUnit() - 1.0f) * kLetGoSpin;
    const float z = (2.0f * MissileStreamUnit() - 1.0f) * kLetGoSpin;
    // The random spin is added to whatever spin the missile already had.
    setAngularVelocity(getAngularVelocity() + vector3(x, y, z));
}
