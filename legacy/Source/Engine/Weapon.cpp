// This edition's weapon on a ship or subsystem (Weapon.h): its binding, cadence (one burst timer, no
// groups or pattern), targeting, accuracy and shot, the fixed, gimbled and turret mounts' reach and
// aim (one range, no cone or turret speed factors), and the saves. The frame, the mounting, the
// muzzles and the turret's motion are both editions' (Weapon_frame.cpp, Weapon_mounts.cpp).
#include "Source/Engine/Weapon.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/WeaponLineOfFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Engine/Weapon_helpers.h"


namespace {

// The longest random pause before the first shot after an idle spell: the combat tuning's value,
// 0.6 s without a tuning table.
float MaxWeaponOffsetTime()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->CombatInfo.maxWeaponOffsetTime : 0.6f;
}
// How long a weapon without a target waits before it turns home.
constexpr float kMoveToHomeDelay = 5.0f;
// How idle a weapon must have been (seconds past its reload) to pause before it fires again.
constexpr float kIdleSpell = 0.1f;


// An orientation from a heading (row 2) and a wanted up: right = unit(up x heading), then up made
// square to both. A heading along the wanted up takes world x as its up instead.
matrix3 CoordSysFrom(const vector3& heading, const vector3& wantedUp)
{
    vector3 h = heading;
    const float length = h.length();
    // A heading of zero length cannot be scaled to a unit vector, so it becomes +z instead of
    // dividing by zero.
    h = length > 0.0f ? h * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    vector3 right = cross(wantedUp, h);
    // The cross product shrinks to nothing as the two directions line up, and normalising it would
    // then give garbage. The limit is on the squared length, so it stands for a length of 1e-6.
    if (right.lengthSquared() < 1e-12f)
        right = cross(vector3(1.0f, 0.0f, 0.0f), h);
    right.normalize();
    matrix3 m = matrix3::ident;
    m.PutVector3InRow(0, right);
    // h and right are unit vectors at right angles, so this product needs no normalising. Heading
    // (0, 0, 1) with up (0, 1, 0) gives right (1, 0, 0) and up (0, 1, 0), the identity.
    m.PutVector3InRow(1, cross(h, right));
    m.PutVector3InRow(2, h);
    return m;
}

// The model's own box (the root joint's), none without a model.
Collision::OBB ModelBox(const EntStatic* type)
{
    const HierarchyStatic* tree = type != nullptr ? type->hierarchy : nullptr;
    const HierarchyJoint* root = tree != nullptr ? tree->getRoot() : nullptr;
    return root != nullptr ? root->box : Collision::OBB();
}

int32_t AttackFamilyOf(const Ent* ent) { return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->GetAttackFamilyIndex() : -1; }

}  // namespace

Weapon::Weapon(EntWithMesh* owner, int32_t index) : SaveObject(true), m_owner(owner), m_weaponIndex(index) {}

// This only stores the definition and the mount. Velocity prediction and the slave links are still
// to be set by bindData, to which bindList passes these same two pointers.
Weapon::Weapon(EntWithMesh* owner, WeaponStatic* type, WeaponClassSpecificInfo* mount, int32_t index)
    : SaveObject(true), m_owner(owner), m_weaponIndex(index), m_info(mount), m_static(type)
{
}

// The save data is not read here and no owner or definition is set; the saved fields arrive later
// through restore.
Weapon::Weapon(SaveGameData*) : SaveObject(true) {}

Weapon::~Weapon() = default;

void Weapon::bindData(WeaponStatic* type, WeaponClassSpecificInfo* mount)
{
    // This comes first because the lines below read m_info and m_static, which it sets from the
    // arguments.
    bindStatics(type, mount);
    if (m_info != nullptr)
        m_info->bindStaticCoordSys();
    // Prediction is switched off for a fire speed of 0, which gives no flight time to lead a
    // target by.
    m_useVelocityPred = m_static != nullptr && m_static->useVelocityPred && m_static->weaponFireSpeed != 0.0f;
    // A slave mount's driver and leader among the owner's weapons (mount indexes).
    Weapon* driver =
        m_info != nullptr && m_info->slaveDriverIndex >= 0 ? ownersWeaponWithID(m_info->slaveDriverIndex) : nullptr;
    // A fire offset counts only together with a driver: without one, the mount's fireOffsetIndex
    // is ignored. A non-null driver also implies a non-null m_info, so the mount can be read here.
    Weapon* offsetFrom =
        driver != nullptr && m_info->fireOffsetIndex >= 0 ? ownersWeaponWithID(m_info->fireOffsetIndex) : nullptr;
    linkTo(driver, offsetFrom);
    m_dataBound = true;
}

void Weapon::bindData(WeaponStatic* type, WeaponClassSpecificInfo* mount, Weapon* driver, Weapon* offsetFrom)
{
    bindData(type, mount);
    // The links must be set last, because bindData has just set them from the owner's weapons and
    // the ones passed in are to replace those.
    linkTo(driver, offsetFrom);
}

void Weapon::linkTo(Weapon* driver, Weapon* offsetFrom)
{
    // A weapon never drives itself.
    m_slaveDriver = driver != this ? driver : nullptr;
    // A weapon offset from itself could never fire: ourTurnToFire wants its own reload to have run
    // out and its leader's to be still running. Without a driver there is no leader either.
    m_fireOffsetFrom = m_slaveDriver != nullptr && offsetFrom != this ? offsetFrom : nullptr;
    // The indexes mirror the pointers because the save rows hold indexes, not addresses; -1 means
    // no link. Change the links through linkTo so that both stay in step.
    m_slaveDriverIndex = m_slaveDriver != nullptr ? m_slaveDriver->m_weaponIndex : -1;
    m_fireOffsetFromIndex = m_fireOffsetFrom != nullptr ? m_fireOffsetFrom->m_weaponIndex : -1;
}

void Weapon::bindList(const std::vector<Weapon*>& weapons)
{
    for (Weapon* weapon : weapons) {
        if (weapon == nullptr)
            continue;
        const WeaponClassSpecificInfo* mount = weapon->m_info;
        // Drivers are looked up in the list passed in, not among the owner's weapons, so the list
        // has to contain the drivers as well as their slaves.
        Weapon* driver = mount != nullptr && mount->slaveDriverIndex >= 0 ? withIndex(weapons, mount->slaveDriverIndex) : nullptr;
        Weapon* offsetFrom =
            driver != nullptr && mount->fireOffsetIndex >= 0 ? withIndex(weapons, mount->fireOffsetIndex) : nullptr;
        weapon->bindData(weapon->m_static, weapon->m_info, driver, offsetFrom);
    }
}

void WeaponStaticInfo::mountGunAnimators(EntWithMesh* owner, const std::vector<Weapon*>& live,
                                         std::vector<std::unique_ptr<AnimatorGun>>& animators) const
{
    // Clearing first lets the call be repeated without doubling the animators. The vector then
    // holds one animator for each gun binding, in the bindings' order, and owns them.
    animators.clear();
    HierarchyDynamic* hierarchy = owner != nullptr ? owner->getHierarchy() : nullptr;
    for (const GunBinding& binding : gunBindings)
        animators.emplace_back(new AnimatorGun(binding, Weapon::withIndex(live, binding.weaponIndex), hierarchy));
}

void WeaponAnimatedTurret::bindData(WeaponStatic* type, WeaponClassSpecificInfo* mount)
{
    // The base binding has to run first, since the azimuth limits read below come from the
    // m_static it sets.
    Weapon::bindData(type, mount);
    // A turret whose azimuth limits span a whole turn turns the short way round.
    m_bThreeSixty =
        m_static != nullptr && m_static->m_maxAzimuth - m_static->m_minAzimuth >= 2.0f * weapon_detail::kPi - 0.001f;
}

float Weapon::getAccuracy(int32_t attackFamily) const
{
    float own = 1.0f;
    if (Ship* ship = weapon_detail::AsShip(m_owner))
        own = ship->getWeaponAccuracy();
    else if (SubSystem* sub = weapon_detail::AsSubSystem(m_owner))
        own = sub->getWeaponAccuracy();
    // The mount's own accuracy scales the definition's figure for the target's family: 0.5 on the
    // ship and 0.8 in the definition give 0.4. Without a definition the result is 0, which makes
    // lockOn and the canReachTarget tests refuse the target.
    return own * (m_static != nullptr ? m_static->accuracyFor(attackFamily) : 0.0f);
}

float Weapon::getDamageMultiplier() const
{
    const Ship* ship = getOwningShip();
    // The owning ship supplies the factor; a weapon without one deals plain damage, factor 1.
    return ship != nullptr ? ship->getMultiplier(WEAPONDAMAGE) : 1.0f;
}

// Without a definition no activation bit is set, so the mask tests in shoot and blindFire fail and
// the weapon stays silent.
int32_t Weapon::getActivation() const { return m_static != nullptr ? m_static->activation : 0; }

float Weapon::getMaxRange() const { return m_static != nullptr ? m_static->maxRange : 0.0f; }

float Weapon::getMinRange() const { return m_static != nullptr ? m_static->minRange : 0.0f; }

float Weapon::getPerSecondDamageRating() const { return m_static != nullptr ? m_static->getPerSecondDamageRating() : 0.0f; }

// Says whether the cadence allows a shot now, and is not a pure question: with a burst time set it
// also moves the burst state on. Range tests, aiming and canShoot all call it, so the state can
// advance several times in a step; the timers themselves move only in updateTimers.
bool Weapon::ourTurnToFire()
{
    const float burstFireTime = m_static != nullptr ? m_static->burstFireTime : 0.0f;
    if (burstFireTime != 0.0f) {
        // State 0 has no burst begun, 1 is firing and anything else is waiting. With a burst time
        // of 2 s and a wait of 3 s, shots are allowed until the timer passes 2, then refused until
        // it passes 3, when a new burst starts at 0.
        switch (m_burstState) {
        case 0:
            m_burstTimer = 0.0f;
            m_burstState = 1;
            break;
        case 1:
            if (burstFireTime < m_burstTimer) {
                m_burstTimer = 0.0f;
                m_burstState = 2;
                return false;
            }
            break;
        default:
            // m_static cannot be null here, because burstFireTime is non-zero only when a
            // definition supplied it.
            if (!(m_burstTimer > m_static->burstWaitTime))
                return false;
            m_burstTimer = 0.0f;
            m_burstState = 1;
            break;
        }
        // Inside a burst the reload and the random pause still hold the gun back. The fire offset
        // leader below is not consulted for burst weapons.
        return m_timeTillNextFire <= 0.0f && m_pauseBeforeFiring <= 0.0f;
    }
    if (m_timeTillNextFire > 0.0f || m_pauseBeforeFiring > 0.0f)
        return false;
    if (m_fireOffsetFrom != nullptr && m_fireOffsetFrom->m_isTargeted) {
        const float leader = m_fireOffsetFrom->m_timeTillNextFire;
        const float fireTime = m_static != nullptr ? m_static->fireTime : 0.0f;
        const float offset = m_static != nullptr ? m_static->offsetFireTime : 0.0f;
        // The follower fires once its leader has been reloading for at least the offset, but
        // before that reload ends. With a fire time of 4 s and an offset of 1 s, a leader just
        // fired stands at 4, and this gun may fire while the leader's timer is above 0 and at most
        // 3.
        return leader > 0.0f && leader <= fireTime - offset;
    }
    return true;
}

void Weapon::updateTimers(float dt)
{
    m_moveToHomeTimer = std::max(m_moveToHomeTimer - dt, 0.0f);
    m_pauseBeforeFiring -= dt;
    m_timeTillNextFire -= dt;
    // The timer may run a little below zero, so a gun that fires as soon as it is ready draws no
    // pause. With steps of 0.03 s it passes 0, -0.03, -0.06 and -0.09, and at -0.12 counts as idle
    // and is set back to 0.
    if (m_timeTillNextFire < -kIdleSpell) {
        m_timeTillNextFire = 0.0f;
        // After an idle spell the guns of a fleet would all fire on the same step: each waits a
        // draw of its own. A slave keeps its place behind its driver, and a mine is dropped at once.
        if (m_slaveDriver == nullptr && m_pauseBeforeFiring <= 0.0f && getActivation() != WA_Dropped &&
            randomStreams != nullptr) {
            const float fireTime = m_static != nullptr ? m_static->fireTime : 0.0f;
            const float r = randomUnit(randomStreams->stream(5).hashRandom());
            // The pause is never drawn from more than the gun's own reload time. With a limit of
            // 0.6 s and r = 0.5, a fire time of 0.3 s gives 0.15 s and a fire time of 4 s gives
            // 0.3 s.
            m_pauseBeforeFiring = r * std::min(fireTime, MaxWeaponOffsetTime());
        }
    }
    m_burstTimer += dt;
}

bool WeaponAnimatedTurret::segmentMeetsTargetBox(const Ent* target) const
{
    if (target == nullptr || target->getEntType() != EntType::Ship || m_static == nullptr)
        return false;
    const ShipStatic* type = static_cast<const Ship*>(target)->getShipStatic();
    if (type == nullptr || !type->useTargetRandom)
        return false;
    vector3 muzzle, heading;
    getWorldSpaceMuzzle(muzzle, heading);
    // The segment is given as a start and an offset, so it runs from the muzzle along the heading
    // for the weapon's fire range.
    const Collision::Segment segment(muzzle, heading * m_static->weaponFireRange);
    // The type's box in halves of the model's box: extent (max - min) x half x 0.5 per axis, its
    // centre (max + min) x half x 0.5 off the ship's origin, turned with the ship.
    const vector3 half = ModelBox(type).Extents;
    // The limits are fractions of the half size, so -1 to 1 spans the whole box. With a half size
    // of 10 on x, limits 0 and 1 give an extent of 5 and a centre 5 off the origin.
    const vector3 lo(type->targetRandomPointXMin, type->targetRandomPointYMin, type->targetRandomPointZMin);
    const vector3 hi(type->targetRandomPointXMax, type->targetRandomPointYMax, type->targetRandomPointZMax);
    Collision::OBB box;
    box.Axes = target->getCoordSys();
    box.Extents = vector3((hi.x - lo.x) * half.x, (hi.y - lo.y) * half.y, (hi.z - lo.z) * half.z) * 0.5f;
    const vector3 centre = vector3((hi.x + lo.x) * half.x, (hi.y + lo.y) * half.y, (hi.z + lo.z) * half.z) * 0.5f;
    box.Center = target->getPosition() + centre * box.Axes;
    return Collision::Intersect(box, segment);
}

bool Weapon::target(const WeaponTargetInfo& wanted, const std::vector<Ent*>& enemies)
{
    // Changes to a new target go into this copy first, so m_ActualTarget stays as it was when the
    // wanted target turns out to be beyond reach.
    WeaponTargetInfo scratch = wanted;
    // A slaved weapon does not choose a target: slave() handles it, and the answer false keeps
    // lockOn from setting the lock.
    if (m_slaveDriver != nullptr) {
        slave();
        return false;
    }
    // The same target keeps the aim point already picked on it and takes over just the new range
    // point. A different target gets a fresh aim point. When the reach test fails, both cases fall
    // through to the other choices below.
    if (wanted.m_entID.getID() == m_ActualTarget.m_entID.getID()) {
        m_ActualTarget.m_rangeTarget = wanted.m_rangeTarget;
        if (canReachTarget(m_ActualTarget))
            return true;
    } else {
        findNewPointOnTarget(scratch);
        if (canReachTarget(scratch)) {
            m_ActualTarget = scratch;
            return true;
        }
    }
    const Ent* wantedObject = wanted.getObject();
    if (m_static != nullptr && m_static->shootAtSecondaries) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
        const uint32_t owner = m_owner != nullptr ? m_owner->getEntID().getNumberPartOfID() : 0;
        // The search is limited to certain frames for each owner. On the others the answer is true
        // with m_ActualTarget left as it is, and lockOn then judges that object by itself.
        if (!triesSecondaries(frame, owner))
            return true;
        // A secondary target already held is kept while it is still listed as an enemy and within
        // reach, so the weapon does not hop to an earlier entry of the list.
        Ent* current = m_ActualTarget.getObject();
        if (current != nullptr && current != wantedObject &&
            std::find(enemies.begin(), enemies.end(), current) != enemies.end() && canReachTarget(m_ActualTarget))
            return true;
        // The first enemy within reach wins, so the order of the list decides and not the
        // distance. The candidate is aimed at with a zero local point, and its position serves for
        // the range test.
        for (Ent* enemy : enemies) {
            if (enemy == nullptr || enemy == wantedObject)
                continue;
            WeaponTargetInfo candidate(enemy, vector3::zero, vector3::zero, enemy->getPosition());
            if (canReachTarget(candidate)) {
                m_ActualTarget = candidate;
                return true;
            }
        }
        if (m_static->shootAtSurroundings && universe != nullptr && m_owner != nullptr) {
            // Awake ships and subsystems of other real players the owner's player sees, within
            // the fire range: one list kept from call to call (no allocation per weapon).
            static std::vector<Ent*> around;
            // The list is static and shared by all weapons, so it must be emptied before use, and
            // one search has to finish before another starts.
            around.clear();
            const Player* player = m_owner->getPlayerOwner();
            const int32_t playerIndex = player != nullptr ? player->m_playerIndex : -1;
            const float range = m_static->weaponFireRange;
            for (EntType type : {EntType::Ship, EntType::SubSystem})
                universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(type), around, UFB_Enemy,
                                                 m_owner->getPosition(), range * range, playerIndex, true);
            for (Ent* candidate : around) {
                if (candidate == nullptr || candidate == wantedObject)
                    continue;
                WeaponTargetInfo made(candidate, vector3::zero, vector3::zero, candidate->getPosition());
                if (canReachTarget(made)) {
                    m_ActualTarget = made;
                    return true;
                }
            }
        }
    }
    // A weapon that tracks out of its arc takes the wanted target even though it cannot reach it,
    // so that it can lock and go on turning towards it. Whether it fires is still decided in shoot
    // by m_isTargeted and canShoot.
    if (m_static != nullptr && m_static->trackOutOfArc && wantedObject != nullptr) {
        m_ActualTarget = scratch;
        return true;
    }
    return false;
}

bool Weapon::lockOn(const WeaponTargetInfo& wanted, const std::vector<Ent*>& enemies)
{
    // The enabled flag is tested first, so a disabled weapon leaves its current target untouched.
    if (!m_enabled || !target(wanted, enemies))
        return false;
    const Ent* object = m_ActualTarget.getObject();
    // The target is read back from m_ActualTarget because target() may have settled on another
    // object than the wanted one. An accuracy of 0 against its family refuses the lock.
    if (object == nullptr || !(getAccuracy(AttackFamilyOf(object)) > 0.0f))
        return false;
    // The lock is good for one step: shoot clears it, so lockOn has to succeed again before the
    // next shot.
    m_bLockedOn = true;
    return true;
}

bool Weapon::canShoot(const WeaponTargetInfo& t)
{
    // The cadence comes first: a reloading weapon skips the range and line of fire work and
    // registers neither a blocked nor a clear line with its ship.
    if (!ourTurnToFire())
        return false;
    Ship* ship = getOwningShip();
    if (t.hasTargetObject() && m_static != nullptr) {
        // The target in the owner's frame, from the mount (a weapon without an owner stands at the
        // origin, unturned).
        const vector3 from = m_owner != nullptr ? m_owner->getPosition() : vector3::zero;
        const matrix3 frame = m_owner != nullptr ? m_owner->getCoordSys() : matrix3::ident;
        // The offset is turned into the owner's frame before the mount's position, which is given
        // in that frame, is taken off. For an unturned owner at the origin, a mount at z = 10 and
        // a target at z = 110 give 100, which a range of 100 still accepts.
        const vector3 local = mulTranspose(t.getWSTargetPosition(*this) - from, frame) -
                              (m_info != nullptr ? m_info->position : vector3::zero);
        const float range = m_static->weaponFireRange;
        if (local.lengthSquared() > range * range)
            return false;
        if (m_static->doLineOfFireCheck) {
            vector3 muzzle, heading;
            getWorldSpaceMuzzle(muzzle, heading);
            if (!isLineOfFireClear(muzzle)) {
                if (ship != nullptr)
                    ship->registerBlockedLineOfFire();
                return false;
            }
        }
    }
    // This is reached by shots that had no line of fire to check too, such as those without a
    // target object, and they count as clear.
    if (ship != nullptr)
        ship->registerClearLineOfFire();
    return true;
}

bool Weapon::isLineOfFireClear(const vector3& muzzle) const
{
    // This edition's objects keep no oriented box of their own: their model's box, carried along.
    static const LineOfFireRules rules = {
        [](Ent* object) {
            Collision::OBB box = ModelBox(object->getStatic());
            const matrix3 frame = object->getCoordSys();
            // The centre is still in the model's frame, so it is turned with the object and then
            // moved to its position. The axes are turned by the same frame, which keeps the box
            // aligned with the object.
            box.Center = object->getPosition() + box.Center * frame;
            box.Axes = box.Axes * frame;
            return box;
        },
        [](const EntWithMesh& object, const Player* ours) {
            const Player* owner = object.getPlayerOwner();
            // Two objects count as allied only when both have a player; an object without an owner
            // is not spared.
            return ours != nullptr && owner != nullptr && Alliance::isAllied(ours->m_playerIndex, owner->m_playerIndex);
        },
    };
    // The line is judged against m_ActualTarget, the same target that shoot hands to canShoot.
    return weaponLineOfFireClear(m_owner, getPlayerOwner(), m_ActualTarget, muzzle, rules);
}

Ent* Weapon::fireAt(const WeaponTargetInfo& t, const vector3& launchPoint, bool blind)
{
    // Returning here leaves m_shots and the reload alone, so shoot reports that nothing was fired.
    if (m_static == nullptr) {
        dbWarningfAux(0, "Weapon: the mount %s has no weapon definition; its shot is skipped",
                      m_info != nullptr ? m_info->weaponName.c_str() : "(none)");
        return nullptr;
    }
    const int32_t fireType = m_static->weaponFireType;
    const char* eventName = m_info != nullptr ? m_info->fireEventName.c_str() : "";
    Ent* made = nullptr;
    if (fireType == WFT_Missile || fireType == WFT_Mine) {
        vector3 muzzle, heading, up;
        if (blind)
            getWorldSpaceMuzzle(muzzle, heading);
        else
            getWorldSpaceMuzzle(muzzle, heading, up);
        // A blind shot is oriented with the world's up, an aimed one with the up of its muzzle, so
        // the launch keeps the mount's roll.
        const matrix3 orientation = CoordSysFrom(heading, blind ? vector3(0.0f, 1.0f, 0.0f) : up);
        const vector3 rest = m_info != nullptr ? m_info->position : vector3::zero;
        const vector3 ownerVelocity = m_owner != nullptr ? m_owner->getVelocityOfBSPosition(rest) : vector3::zero;
        made = wfSpawnMissile(m_owner, getPlayerOwner(), eventName, fireType,
                              m_static->weaponFireName.c_str(), muzzle, orientation, ownerVelocity, m_static, t,
                              launchPoint);
    } else {
        // A type that cannot be spawned leaves before the cadence below: no shot is counted and no
        // reload begins.
        if (!wfFireTypeSpawnable(fireType, m_static))
            return nullptr;
        vector3 muzzle, heading;
        getWorldSpaceMuzzle(muzzle, heading);
        made = wfSpawnWeaponFire(m_owner, this, m_info != nullptr ? m_info->muzzleJoint : nullptr, eventName,
                                 fireType, m_static->weaponFireName.c_str(), muzzle,
                                 CoordSysFrom(heading, vector3(0.0f, 1.0f, 0.0f)), m_static, t, 1.0f);
    }
    // The cadence runs whether or not the spawn could make its object (it reports why not).
    ++m_shots;
    // The reload is assigned, not added, so time already below zero is dropped: at -0.05 with a
    // fire time of 2 s the next shot is due in 2 s, not 1.95.
    m_timeTillNextFire = m_static->fireTime;
    return made;
}

bool Weapon::shoot(float dt)
{
    // The timers run first, with or without a lock, so the aim and the turn test below see this
    // step's values.
    updateTimers(dt);
    if (m_bLockedOn) {
        // A step with a lock winds the delay back to 5 s; once the locks stop it counts down, and
        // at 0 the weapon turns home.
        m_moveToHomeTimer = kMoveToHomeDelay;
        m_bLockedOn = false;
        // Aiming must come before the test below, since it is what sets m_isTargeted. canShoot
        // stands last in that test because it moves the burst state and reports to the ship.
        aimAtCurrentTarget();
        if ((getActivation() & getWeaponActivation()) != 0 && m_ActualTarget.hasTargetObject() && m_isTargeted &&
            canShoot(m_ActualTarget)) {
            Ent* object = m_ActualTarget.getObject();
            if (Ship* ship = getOwningShip()) {
                // The target's ship learns who attacks it, the owning ship whose player it attacks.
                if (Ship* targetShip = weapon_detail::WeaponShipOf(object)) {
                    // The attack is registered before the shot is spawned, so it counts even if
                    // the spawn makes no object.
                    targetShip->addAttacker(ship);
                    const EntWithMesh* mesh = object->getEntMeshPtr();
                    if (mesh != nullptr && mesh->getPlayerOwner() != nullptr)
                        ship->attackingPlayer(static_cast<uint32_t>(mesh->getPlayerOwner()->getPlayerIndex()));
                }
            }
            const vector3 from = m_owner != nullptr ? m_owner->getPosition() : vector3::zero;
            const uint32_t shots = m_shots;
            fireAt(m_ActualTarget, from, false);
            // The shot counter is compared instead of the returned object, because a shot whose
            // spawn failed still uses up the reload and counts as fired.
            return m_shots != shots;
        }
        return false;
    }
    if (m_moveToHomeTimer <= 0.0f)
        MoveToHomePosition();
    return false;
}

Ent* Weapon::blindFire(int32_t activation, const vector3& point)
{
    // The activation mask goes first, so a weapon that was not called on does not have its burst
    // state moved by canShoot. The timers do not run here; they depend on shoot being called.
    if ((activation & getActivation()) == 0 || !canShoot(WeaponTargetInfo::zero))
        return nullptr;
    return fireAt(WeaponTargetInfo::zero, point, true);
}

// ---- The kinds' reach and aim ----

bool WeaponFixed::inCone(const WeaponTargetInfo& t, vector3& direction) const
{
    // Both callers have checked m_static before they come here.
    const float range = m_static->weaponFireRange;
    // The comparison is strict and negated, so a target exactly at the range is refused, and so is
    // a distance that is not a number.
    if (!((t.m_rangeTarget - getWSPosition()).lengthSquared() < range * range))
        return false;
    direction = weapon_detail::Unit(getTargetInGunRestCoords(t), vector3(0.0f, 0.0f, 1.0f));
    // For a unit vector, z is the cosine of the angle off the mount's forward axis. A limit of 0.5
    // admits up to 60 degrees, so a z of 0.8, about 37 degrees, passes.
    return direction.z >= m_static->cosMaxAngleFromNorm;
}

bool WeaponFixed::canReachTarget(const WeaponTargetInfo& t)
{
    const Ent* object = t.getObject();
    if (object == nullptr || m_static == nullptr || !(getAccuracy(AttackFamilyOf(object)) > 0.0f))
        return false;
    // A reloading gun keeps its target: it is judged again when it may fire. A beam aims always.
    if (m_static->weaponFireType != WFT_InstantHit && !ourTurnToFire())
        return true;
    vector3 direction;
    return inCone(t, direction);
}

bool WeaponFixed::coneAim(vector3& direction)
{
    // While reloading, m_isTargeted keeps its last value. That lets no shot out, since canShoot
    // asks for the turn again.
    if (m_static != nullptr && m_static->weaponFireType != WFT_InstantHit && !ourTurnToFire())
        return false;
    if (m_slaveDriver != nullptr) {
        slave();
        return false;
    }
    // Cleared before the tests, so that losing the definition or the target cannot leave an old
    // true behind.
    m_isTargeted = false;
    if (m_static == nullptr || !m_ActualTarget.hasTargetObject())
        return false;
    m_isTargeted = inCone(m_ActualTarget, direction);
    return m_isTargeted;
}

void WeaponFixed::aimAtCurrentTarget()
{
    vector3 direction;
    // The direction is thrown away because a fixed gun does not turn; the call is made for
    // m_isTargeted.
    coneAim(direction);
}

void WeaponGimble::aimAtCurrentTarget()
{
    vector3 direction;
    // The aim is stored only for a target inside the cone, so the gun holds its last good
    // direction while it reloads or the target is out of reach.
    if (coneAim(direction))
        m_cachedAim = direction;
}

bool WeaponAnimatedTurret::canReachTarget(const WeaponTargetInfo& t)
{
    const Ent* object = t.getObject();
    if (object == nullptr || m_static == nullptr || !(getAccuracy(AttackFamilyOf(object)) > 0.0f))
        return false;
    const float range = m_static->weaponFireRange;
    // A turret is judged by range and angles whether or not it is reloading, unlike the fixed
    // mounts, so it can turn towards a target between shots.
    if ((t.m_rangeTarget - getWSPosition()).lengthSquared() > range * range)
        return false;
    float azimuth, declination;
    getAnglesToTarget(t, azimuth, declination);
    // Both limits are inclusive, and both angles must lie within theirs. With azimuth limits of -1
    // and 1, an azimuth of 1 passes and 1.01 does not.
    return azimuth >= m_static->m_minAzimuth && azimuth <= m_static->m_maxAzimuth &&
           declination >= m_static->m_minDeclination && declination <= m_static->m_maxDeclination;
}

WeaponAnimatedTurret::~WeaponAnimatedTurret()
{
    // A handle of 0 means no turning sound is held, and then there is nothing to release.
    if (m_turningSound != 0)
        SimHooks::sound().turretSilenced(m_turningSound);
}

void WeaponAnimatedTurret::turningSound(Ent* target, bool onTarget)
{
    if (target == nullptr || target->getEntType() != EntType::Ship)
        return;
    const ShipStatic* type = static_cast<const Ship*>(target)->getShipStatic();
    if (type == nullptr || !type->useTargetRandom)
        return;
    // Without a sound of its own the turret makes no call, unless a handle is still held; then the
    // call goes through so that the sound can be dealt with. m_static was checked by
    // aimAtCurrentTarget.
    if (m_static->m_animTurretSound == PatchID::ID_Invalid && m_turningSound == 0)
        return;
    vector3 muzzle, heading;
    getWorldSpaceMuzzle(muzzle, heading);
    SimHooks::sound().turretTurning(m_turningSound, m_static->m_animTurretSound, muzzle, target, onTarget);
}

void WeaponAnimatedTurret::aimAtCurrentTarget()
{
    if (m_slaveDriver != nullptr) {
        slave();
        return;
    }
    if (m_static == nullptr)
        return;
    // A ship with a random target box is on target as soon as the barrel's line meets the box:
    // the turret then slows to its pointing speed. Any other target is on target only once both
    // turns have arrived.
    const bool onTarget = segmentMeetsTargetBox(m_ActualTarget.getObject());
    turningSound(m_ActualTarget.getObject(), onTarget);
    float azimuth, declination;
    getAnglesToTarget(m_ActualTarget, azimuth, declination);
    // The factor slows both axes alike: 0.1 per step with a multiplier of 0.25 becomes 0.025.
    const float f = onTarget ? m_static->speedMultiplierWhenPointingAtTarget : 1.0f;
    // Both moves are stored before they are combined. Written straight into the && below, the
    // declination would stand still until the azimuth had arrived.
    const bool a = moveAzimuthTo(azimuth, m_static->m_azimuthPerStep * f);
    const bool d = moveDeclinationTo(declination, m_static->m_declinationPerStep * f);
    m_isTargeted = onTarget || (a && d);
}

void WeaponAnimatedTurret::findNewPointOnTarget(WeaponTargetInfo& t)
{
    Ent* object = t.getObject();
    if (object == nullptr)
        return;
    vector3 point, normal;
    object->getTargetOnEnt(getWSPosition(), point, normal, 0.0f);
    // The range point is copied out first, because reset rewrites t and is to be given the value t
    // held before.
    const vector3 rangeTarget = t.m_rangeTarget;
    t.reset(object, point, normal, rangeTarget);
}

// ---- Saving ----

namespace {

// The two links are stored as indexes under their pointers' names. The definition, the mount and
// the link pointers themselves are not in the table, so a restored weapon gets them from binding,
// not from its chunk. A new field that affects firing needs a row here, with a size and count that
// match its type.
constexpr SaveData kWeaponRows[] = {
    SaveRow::Plain("m_weaponIndex", QV_SAVE_OFFSET(Weapon, m_weaponIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_slaveDriver", QV_SAVE_OFFSET(Weapon, m_slaveDriverIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_fireOffsetFrom", QV_SAVE_OFFSET(Weapon, m_fireOffsetFromIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_timeTillNextFire", QV_SAVE_OFFSET(Weapon, m_timeTillNextFire), 4, 1, SDF_Determ),
    SaveRow::Plain("m_burstTimer", QV_SAVE_OFFSET(Weapon, m_burstTimer), 4, 1, SDF_Determ),
    SaveRow::Plain("m_burstState", QV_SAVE_OFFSET(Weapon, m_burstState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_enabled", QV_SAVE_OFFSET(Weapon, m_enabled), 1, 1, SDF_Determ),
    SaveRow::Plain("m_useVelocityPred", QV_SAVE_OFFSET(Weapon, m_useVelocityPred), 1, 1, SDF_Determ),
    SaveRow::Plain("m_dataBound", QV_SAVE_OFFSET(Weapon, m_dataBound), 1, 1, SDF_Determ),
    SaveRow::Plain("m_isTargeted", QV_SAVE_OFFSET(Weapon, m_isTargeted), 1, 1, SDF_Determ),
    EntIDSaveRow::Row("m_ActualTarget.m_entID", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_entID), SDF_Determ),
    SaveRow::Plain("m_ActualTarget.m_localPoint", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_localPoint), 4, 3, SDF_Determ),
    SaveRow::Plain("m_ActualTarget.m_localNormal", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_localNormal), 4, 3,
                   SDF_Determ),
    SaveRow::Plain("m_ActualTarget.m_rangeTarget", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_rangeTarget), 4, 3,
                   SDF_Determ),
    SaveRow::Plain("m_bLockedOn", QV_SAVE_OFFSET(Weapon, m_bLockedOn), 1, 1, SDF_Determ),
    SaveRow::Plain("m_moveToHomeTimer", QV_SAVE_OFFSET(Weapon, m_moveToHomeTimer), 4, 1, SDF_Determ),
    SaveRow::Plain("m_pauseBeforeFiring", QV_SAVE_OFFSET(Weapon, m_pauseBeforeFiring), 4, 1, SDF_Determ),
};

// A fixed gun has nothing of its own: its chunk holds the one key.
constexpr SaveData kFixedRows[] = {
    SaveRow::Kind("Nothing", 0, SDT_Nothing, 0, 0, SDF_Determ),
};

// The cached aim is saved because coneAim does not renew it while the gun reloads.
constexpr SaveData kGimbleRows[] = {
    SaveRow::Plain("m_cachedAim", QV_SAVE_OFFSET(WeaponGimble, m_cachedAim), 4, 3, SDF_Determ),
};

// The angles and the full turn flag are saved; the turning sound's handle is not.
constexpr SaveData kTurretRows[] = {
    SaveRow::Plain("m_azimuthOffset", QV_SAVE_OFFSET(WeaponAnimatedTurret, m_azimuthOffset), 4, 1, SDF_Determ),
    SaveRow::Plain("m_declinationOffset", QV_SAVE_OFFSET(WeaponAnimatedTurret, m_declinationOffset), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bThreeSixty", QV_SAVE_OFFSET(WeaponAnimatedTurret, m_bThreeSixty), 1, 1, SDF_Determ),
};

}  // namespace

bool Weapon::saveWeaponChunk(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kWeaponRows>(data, *this, "Weapon", this, type);
}

bool Weapon::restoreWeaponChunk(SaveGameData* data) { return data->readChunksOf(*this, "Weapon", this, kWeaponRows); }

bool Weapon::save(SaveGameData* data, SaveType type) { return saveWeaponChunk(data, type); }

bool Weapon::restore(SaveGameData* data) { return restoreWeaponChunk(data); }

bool WeaponFixed::save(SaveGameData* data, SaveType type)
{
    // The kind's own chunk is written before the shared weapon chunk, and restore reads them in
    // the same order. The && stops at the first failure, so the weapon chunk is not written after
    // a failed one.
    return SaveTable::saveOf<kFixedRows>(data, *this, "WeaponFixed", this, type) && saveWeaponChunk(data, type);
}

bool WeaponFixed::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "WeaponFixed", this, kFixedRows) && restoreWeaponChunk(data);
}

bool WeaponGimble::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kGimbleRows>(data, *this, "WeaponGimble", this, type) && saveWeaponChunk(data, type);
}

bool WeaponGimble::restore(SaveGameData* data)
{
    // The order must match save: the gimble's chunk, then the weapon's.
    return data->readChunksOf(*this, "WeaponGimble", this, kGimbleRows) && restoreWeaponChunk(data);
}

bool WeaponAnimatedTurret::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kTurretRows>(data, *this, "WeaponAnimatedTurret", this, type) && saveWeaponChunk(data, type);
}

bool WeaponAnimatedTurret::restore(SaveGameData* data)
{
    // If the turret's chunk cannot be read, the weapon chunk is not tried and the fields it would
    // fill stay as they were.
    return data->readChunksOf(*this, "WeaponAnimatedTurret", this, kTurretRows) && restoreWeaponChunk(data);
}

bool wfRollAccurate(float accuracy, bool hasTargetObject, RandomStream& stream)
{
    // A shot without a target object always counts as accurate and takes no number from the
    // stream.
    if (!hasTargetObject)
        return true;
    // An accuracy of 0.7 accepts a draw of 0.65 and refuses one of 0.75.
    return accuracy >= randomUnit(stream.hashRandom());
}

vector3 wfScatterDirection(const vector3& heading, RandomStream& stream)
{
    float d[3] = {heading.x, heading.y, heading.z};
    for (float& component : d) {
        // Each component takes two draws, first the size and then the sign, six in all. Changing
        // their number or order changes what later users of the stream get.
        const float r = randomUnit(stream.hashRandom());
        const float offset = 0.01f + 0.01f * r;
        component += (stream.hashRandom() & 1u) != 0 ? -offset : offset;
    }
    // The result is not normalised: heading (0, 0, 1) with three draws of 0.5 may become (0.015,
    // -0.015, 1.015). A caller that needs a unit vector has to scale it.
    return vector3(d[0], d[1], d[2]);
}

// The extra tenth lets the bullet outlive its nominal range a little: 1000 at a speed of 500 gives
// 2.2 s. A speed of 0 gives 0 instead of a division by zero.
float wfBulletLifetime(float range, float speed) { return speed != 0.0f ? (range / speed) * 1.1f : 0.0f; }

Missile* wfSpawnMissile(Ent* owner, Player* player, const char* fireEventName, int32_t, const char* weaponFireName,
                        const vector3& position, const matrix3& orientation, const vector3& ownerVelocity,
                        const WeaponStatic* type, const WeaponTargetInfo& target, const vector3& launchPoint)
{
    EntFactory* factory = EntFactory::instance();
    if (factory == nullptr || type == nullptr)
        return nullptr;
    Missile* missile = factory->createMissile(weaponFireName, position, orientation, owner, type, target, player);
    // Null goes back to fireAt, which still counts the shot and starts the reload.
    if (missile == nullptr)
        return nullptr;
    // The launch axis is a row of the orientation: 1 picks right, 2 picks up and any other value
    // picks the heading.
    const vector3 axis = type->weaponFireAxis == 1   ? orientation.GetRow(0)
                         : type->weaponFireAxis == 2 ? orientation.GetRow(1)
                                                     : orientation.GetRow(2);
    // The missile inherits four fifths of the launcher's velocity: a speed of 100 from an owner
    // moving at 50 the same way gives 140.
    missile->setVelocity(axis * type->weaponFireSpeed + ownerVelocity * 0.8f);
    missile->setLocalFlag(Ent::LF_NotSelectable, true);
    missile->SetInitialGoal(launchPoint);
    if (owner != nullptr) {
        // A subsystem has its ship's damage multiplier applied, and 1 when it has no ship. Without
        // an owner the missile keeps the multiplier it was created with.
        Ship* ship = owner->getEntType() == EntType::Ship ? static_cast<Ship*>(owner)
                     : owner->getEntType() == EntType::SubSystem ? static_cast<SubSystem*>(owner)->getShip()
                                                                 : nullptr;
        missile->setDamageMultiplier(ship != nullptr ? ship->getMultiplier(WEAPONDAMAGE) : 1.0f);
    }
    // The missile joins the awake objects only after its velocity, goal and damage are set, so it
    // is not listed half set up.
    if (universe != nullptr)
        universe->addAwakeEnt(missile);
    // The gun's fire event on the launcher, for the view (the missile's trail is its own).
    SimHooks::effects().fireEvent(nullptr, 1.0f, owner, fireEventName);
    return missile;
}
