/*
 * Runs the flight, hit tests, damage scaling and save data of three kinds of shot. A bullet moves
 * under its velocity and sweeps the path of its last step for the nearest object; an instant hit
 * re-aims from its gun at each update and works through objects in order of distance; a sphere
 * burst tests a volume and remembers whom it has hit. In all three, update handles the lifetime
 * and may delete the object, while PerformCollisionDetection finds candidates and passes them
 * through ShouldIgnore to hitsEnt, whose return value means something different in each kind.
 * Random draws come from a shared stream, so their number and order must stay fixed.
 */
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"

#include <map>
#include <new>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds_geometry.h"
#include "Source/Engine/WeaponFire/WeaponTargetAccess.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/savestream.h"


// Usable inside the constructors' base initialisers, where the owner may be null. An owner without
// a mesh, or one whose mesh has no player, gives -1 as well.
int32_t weaponFireOwnerPlayerIndex(const Ent* owner)
{
    const auto* withMesh = owner != nullptr ? owner->getEntMeshPtr() : nullptr;
    const Player* player = withMesh != nullptr ? withMesh->getPlayerOwner() : nullptr;
    return player != nullptr ? player->m_playerIndex : -1;
}

namespace {

// Broad-phase categories of the collision span.
constexpr unsigned kShips = 0x1, kMissiles = 0x2, kResources = 0x4, kSubSystems = 0x8, kDustClouds = 0x10,
                   kDefenseFields = 0x40;

FixedSizeObjAllocator<Bullet, 1000>& BulletPool() { return ClassPool<Bullet, 1000>("Bullet"); }
FixedSizeObjAllocator<InstantHit, 500>& InstantHitPool() { return ClassPool<InstantHit, 500>("InstantHit"); }
FixedSizeObjAllocator<SphereBurst, 500>& SphereBurstPool() { return ClassPool<SphereBurst, 500>("SphereBurst"); }

// The reused broad-phase buffer of the fire's queries (not re-entrant).
std::vector<void*>& QueryBuffer()
{
    // One static vector serves every caller, and each call empties it. A second call while a loop
    // still walks the first result would clear the list under that loop, so the hit responses
    // below run only after their loop has ended.
    static std::vector<void*> buffer;
    buffer.clear();
    return buffer;
}

// Where a segment first meets an object's shape: its mesh hierarchy when it has one, else its
// oriented box. Entry and exit (the exit equals the entry for a single crossing).
bool SegmentMeetsObject(Ent* object, const Collision::Segment& segment, Collision::PointPair& pair)
{
    EntWithMesh* mesh = object->getEntMeshPtr();
    if (mesh != nullptr && mesh->getHierarchy() != nullptr) {
        // A miss of the mesh hierarchy is final: the box is not tried afterwards, so a shot
        // through a gap in the model passes even though it crosses the box.
        if (!mesh->getHierarchy()->DetectCollisions(object->getCoordSys(), object->getPosition(), segment, pair))
            return false;
        return true;
    }
    return SegmentMeetsBox(object->getOrientedBox(), object->getPosition(), segment, pair);
}

}  // namespace

// Writes four fields without names or sizes, so weaponTargetLoad must read them in exactly this
// order and with the same types.
bool weaponTargetSave(const WeaponTargetInfo& target, SaveGameData* data)
{
    SaveStream* s = data->getStream();
    s->Write(target.m_entID.getID());
    s->Write(target.m_localPoint);
    s->Write(target.m_localNormal);
    s->Write(target.m_rangeTarget);
    return true;
}

bool weaponTargetLoad(WeaponTargetInfo& target, SaveGameData* data)
{
    SaveStream* s = data->getStream();
    uint32_t id = 0;
    s->Read(id);
    s->Read(target.m_localPoint);
    s->Read(target.m_localNormal);
    s->Read(target.m_rangeTarget);
    // The number read is the id from the time of saving, so it is stored as a load id and not used
    // as a live id here.
    target.m_entID.SetLoadID(id);
    // The reads are checked once, at the end. On false the target may already hold partly read
    // values and must not be used.
    return !s->overran();
}

// ---- Bullet ----

struct BulletSaveAccess {
    // The save table stores plain function pointers that receive the member's address as void*, so
    // the cast here must match the type of the member named in the row. The instant hit's table
    // uses these two functions too.
    static bool saveTarget(void* member, SaveGameData* data, SaveType)
    {
        return weaponTargetSave(*static_cast<WeaponTargetInfo*>(member), data);
    }
    static bool loadTarget(void* member, SaveGameData* data)
    {
        return weaponTargetLoad(*static_cast<WeaponTargetInfo*>(member), data);
    }
    static const SaveData rows[3];
};

// Sizes are in bytes: 4 for the float speed and 12 for the three floats of the start position. A
// change of a member's type must be matched here.
constexpr SaveData BulletSaveAccess::rows[3] = {
    SaveRow::Custom("m_target", QV_SAVE_OFFSET(Bullet, m_target), &BulletSaveAccess::saveTarget,
                    &BulletSaveAccess::loadTarget, SDF_Determ),
    SaveRow::Plain("m_speed", QV_SAVE_OFFSET(Bullet, m_speed), 4, 1, SDF_Determ),
    SaveRow::Plain("m_initPos", QV_SAVE_OFFSET(Bullet, m_initPos), 12, 1, SDF_Determ),
};

Bullet::Bullet(const char* typeName, Ent* owner, const WeaponTargetInfo& target)
    : WeaponFire(typeName, WFT_Bullet, weaponFireOwnerPlayerIndex(owner)), m_target(target)
{
    takeOwner(owner);
}

Bullet::Bullet(SaveGameData* data) : WeaponFire(data) {}

void* Bullet::operator new(size_t size) { return TakeSlot<Bullet>(BulletPool(), size); }

// Because the class has its own delete, the `delete this` in end() gives the slot back to the
// bullet pool and not to the general heap.
void Bullet::operator delete(void* slot, size_t size) { GiveSlot<Bullet>(BulletPool(), slot, size); }

const FixedSizeObjAllocatorBase& Bullet::allocator() { return BulletPool(); }

bool Bullet::save(SaveGameData* data, SaveType type)
{
    // The bullet's own rows go first and the base's after them; restore follows the same order. A
    // failure in the first part skips the second.
    return SaveTable::saveOf<BulletSaveAccess::rows>(data, *this, "Bullet", this, type) && WeaponFire::save(data, type);
}

bool Bullet::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Bullet", this, BulletSaveAccess::rows) && WeaponFire::restore(data);
}

// Must run after the shot has been placed, since the position at this moment becomes the origin
// from which damage falloff is measured. Without a type the speed is 0, which also turns the
// steering in update off.
void Bullet::initialize(const WeaponStatic* type)
{
    WeaponFire::initialize(type);
    m_speed = type != nullptr ? type->m_fireSpeed : 0.0f;
    m_initPos = getPosition();
}

// Records the shot as not having hit, then deletes it. Callers must return its true at once,
// because no member may be touched afterwards.
bool Bullet::end()
{
    doLogBallistics(false);
    delete this;
    return true;
}

bool Bullet::update(float dt)
{
    Ent* target = weaponTargetObject(m_target);
    // A dead target counts as no target from here on, so the bullet neither steers towards it nor
    // waits to pass it.
    if (target != nullptr && target->isDead())
        target = nullptr;
    if (m_expireTime <= 0.0f)
        return end();
    // Only a type with miss results needs to know when the target is passed, so as to set them off
    // there. Without such results a bullet that has lost its target simply flies on until its
    // lifetime ends.
    const bool hasMissResults = m_weaponStatic != nullptr && !m_weaponStatic->missResults.empty();
    if (!hasMissResults) {
        if (target == nullptr)
            return WeaponFire::update(dt);
    } else {
        const vector3 position = getPosition();
        if (target == nullptr) {
            spawnMissResults(position, getCoordSys().GetRow(2));
            return end();
        }
        const vector3 velocity = getVelocity();
        const vector3 toTarget = target->getPosition() - position;
        // A negative product means the target now lies behind the direction of flight.
        if (dot(toTarget, velocity) < 0.0f) {
            // Past the target: the miss lands at the point of the line nearest to it.
            const vector3 d = weaponUnitOrForward(velocity);
            // The product is negative here, so this steps back along the path. A bullet flying
            // along +z at z = 105 with its target at z = 100 gets -5, and the results appear at z
            // = 100.
            spawnMissResults(position + d * dot(toTarget, d), getCoordSys().GetRow(2));
            return end();
        }
    }
    // A ballistic hit keeps steering towards where the target will be.
    if (m_accurate == WFB_BallisticHit && m_speed > 0.0f) {
        // The target cannot be null here: both branches above have returned in that case. Steering
        // is thus reached only with a living target.
        const vector3 position = getPosition();
        const vector3 p = weaponTargetAimPoint(m_target);
        const vector3 targetVelocity = target->getVelocity();
        const float closing = (getVelocity() - targetVelocity).length();
        // First estimate of the flight time, from the closing speed. With the bullet at 0 flying
        // at 100, the aim point 200 ahead and the target receding at 20, closing is 80 and t is
        // 2.5. Equal velocities would divide by zero, so t is then 0.
        const float t = closing > 0.0f ? (p - position).length() / closing : 0.0f;
        // Second estimate, from the bullet's own speed to the place predicted by the first. In the
        // same example the target will be at 200 + 20 * 2.5 = 250, so t2 is 250 / 100 = 2.5 and
        // the bullet aims at 250.
        const float t2 = (p + targetVelocity * t - position).length() / m_speed;
        const vector3 q = p + targetVelocity * t2;
        const vector3 steered = weaponUnitOrForward(q - position) * m_speed;
        // The new velocity is taken only if it still points forward relative to the current one,
        // so a bullet that would have to turn by a right angle or more keeps its course.
        if (dot(steered, getVelocity()) > 0.5f)
            setVelocity(steered);
    }
    return WeaponFire::update(dt);
}

void Bullet::spawnMissResults(const vector3& position, const vector3& direction)
{
    if (m_weaponStatic == nullptr)
        return;
    // A type without flight speed asks for a push from its results. No object is passed on below,
    // because a miss has struck nothing in particular.
    const bool push = m_weaponStatic->m_fireSpeed == 0.0f;
    for (const WeaponStatic::WeaponResult& result : m_weaponStatic->missResults)
        ApplyWeaponResult(this, nullptr, position, direction, result, push);
}

// Full damage up to the falloff start, then a linear loss down to 0. With a start of 100 and a
// rate of 0.01, a hit 150 from the spawn point loses 50 * 0.01 = 0.5 and keeps half. A shot
// decided to miss is scaled down further by a random factor.
float Bullet::calcDistanceMult(const vector3& position)
{
    float f = 0.0f;
    if (m_weaponStatic != nullptr) {
        const float d = (position - m_initPos).length() - weaponDamageFalloffStart(*m_weaponStatic);
        if (d > 0.0f)
            f = std::min(1.0f, std::max(0.0f, d * weaponDamageFalloffRate(*m_weaponStatic)));
    }
    if (m_accurate >= 0)
        return 1.0f - f;
    // Drawn only for shots decided to miss, so calling this function an extra time for such a shot
    // shifts all later draws of the stream. With the fallback bounds 0.25 and 0.75, a draw of 0.5
    // gives the factor 0.5.
    const float r = weaponRandomUnit();
    const float m3 = m_weaponStatic != nullptr ? m_weaponStatic->m_missProperties[2] : 0.25f;
    const float m4 = m_weaponStatic != nullptr ? m_weaponStatic->m_missProperties[3] : 0.75f;
    return (1.0f - f) * (m3 + (m4 - m3) * r);
}

void Bullet::PerformCollisionDetection()
{
    if (universe == nullptr || isDead())
        return;
    // Testing the whole path since the last position, and not just the end point, keeps a fast
    // bullet from jumping over a thin object between two updates.
    const vector3 from = getOldPosition();
    const vector3 to = getPosition();
    const vector3 path = to - from;
    const float pathLengthSq = path.lengthSquared();
    // A bullet that has hardly moved has no usable direction to sweep along. The limit is a
    // squared length, so it stands for about 0.003 units.
    if (pathLengthSq <= 0.00001f)
        return;
    const float pathLength = std::sqrt(pathLengthSq);
    // Missiles are left out unless the weapon type is meant to kill them, and dust clouds are
    // never asked for.
    unsigned mask = kShips | kResources | kSubSystems | kDefenseFields;
    if (m_weaponStatic != nullptr && m_weaponStatic->m_missileKiller)
        mask |= kMissiles;
    std::vector<void*>& found = QueryBuffer();
    universe->getCollisionSpan()->Query(Collision::Segment(from, path), mask, found);

    Ent* best = nullptr;
    Collision::QV2_Point bestPoint{};
    float bestFraction = 0.0f;
    for (void* user : found) {
        Ent* object = static_cast<Ent*>(user);
        if (object == nullptr || object == this || ShouldIgnore(object))
            continue;
        Collision::PointPair pair{};
        float fraction = 0.0f;
        if (!SweepMeetsObject(object, from, to, &SegmentMeetsObject, pair, fraction))
            continue;
        // Keeps the object met earliest along the path; on equal fractions the one found first
        // stays. Only this object gets a response, so nothing behind it is hit in the same pass.
        if (best == nullptr || fraction < bestFraction) {
            best = object;
            bestPoint = pair.Entry;
            bestFraction = fraction;
        }
    }
    (void)pathLength;
    if (best == nullptr)
        return;
    // The fraction along the whole step replaces the T of the shape test, since the effect that
    // ends the bullet is given this value.
    bestPoint.T = bestFraction;
    // A defense field decides for itself what becomes of the bullet, so the normal response, with
    // its damage and kill, is bypassed.
    if (best->getEntType() == EntType::DefenseField)
        static_cast<DefenseField*>(best)->doCollision(this, bestPoint);
    else
        CollisionResponse(best, bestPoint);
}

void Bullet::CollisionResponse(Ent* object, const Collision::QV2_Point& point)
{
    vector3 normal;
    calculateVisualHitNormal(point.Normal, -getCoordSys().GetRow(2), normal);
    // False means the hit did not count: the bullet is not killed and keeps flying.
    if (!hitsEnt(object, point.Position, normal))
        return;
    SimHooks::effects().bulletEnded(this, point.T);
    // A shot decided to miss can still touch something on its way; it then applies its miss
    // results at that point in addition to the hit. This must come before kill, as the results are
    // applied in the name of this bullet.
    if (m_accurate < 0)
        spawnMissResults(point.Position, normal);
    kill();
}

// ---- InstantHit ----

struct InstantHitSaveAccess {
    static const SaveData rows[3];
};

constexpr SaveData InstantHitSaveAccess::rows[3] = {
    SaveRow::Custom("m_target", QV_SAVE_OFFSET(InstantHit, m_target), &BulletSaveAccess::saveTarget,
                    &BulletSaveAccess::loadTarget, SDF_Determ),
    SaveRow::Kind("m_owner", QV_SAVE_OFFSET(InstantHit, m_owner), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_inaccurateOffset", QV_SAVE_OFFSET(InstantHit, m_inaccurateOffset), 12, 1, SDF_Determ),
};

InstantHit::InstantHit(const char* typeName, Ent* owner, const WeaponTargetInfo& target)
    : WeaponFire(typeName, WFT_InstantHit, weaponFireOwnerPlayerIndex(owner)), m_target(target)
{
    // The owner's id is also kept in m_owner, the copy that update reads to find the gun and that
    // this class saves in its own row.
    takeOwner(owner);
    if (owner != nullptr)
        m_owner = owner->getEntID();
}

InstantHit::InstantHit(SaveGameData* data) : WeaponFire(data) {}

void* InstantHit::operator new(size_t size) { return TakeSlot<InstantHit>(InstantHitPool(), size); }

void InstantHit::operator delete(void* slot, size_t size) { GiveSlot<InstantHit>(InstantHitPool(), slot, size); }

const FixedSizeObjAllocatorBase& InstantHit::allocator() { return InstantHitPool(); }

bool InstantHit::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<InstantHitSaveAccess::rows>(data, *this, "InstantHit", this, type) &&
           WeaponFire::save(data, type);
}

bool InstantHit::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "InstantHit", this, InstantHitSaveAccess::rows) && WeaponFire::restore(data);
}

// Fixes the aiming error once for the whole beam, so a missing beam stays off by the same amount
// and does not jitter. A shot decided to hit clears the offset and draws nothing from the stream.
void InstantHit::setAccurate(int32_t accurate)
{
    WeaponFire::setAccurate(accurate);
    if (accurate >= 0) {
        m_inaccurateOffset = vector3::zero;
        return;
    }
    float component[3];
    for (float& c : component) {
        // Each axis takes two draws, first the size and then the sign, six in all. A unit draw of
        // 0.5 gives 0.015, negated when the second value is odd. The size never starts from 0, so
        // the beam is off on all three axes.
        const float magnitude = 0.01f + 0.01f * weaponRandomUnit();
        const uint32_t sign = weaponRandomValue();
        c = (sign & 1u) != 0 ? -magnitude : magnitude;
    }
    m_inaccurateOffset = vector3(component[0], component[1], component[2]);
}

float InstantHit::getDamageMultiplier()
{
    if (m_weaponStatic == nullptr)
        return 0.0f;
    const float period = m_weaponStatic->m_lifetime - m_weaponStatic->m_misc1;
    // A beam whose warm-up takes its whole lifetime has no time left to deal damage in.
    if (!(period > 0.0f))
        return 0.0f;
    if (m_expireTime > period)
        return 0.0f;
    const float tick = universe != nullptr ? universe->getTimeDelta() : UniverseUpdatePeriod;
    return tick / period * m_globalDamageMultiplier;
}

bool InstantHit::update(float dt)
{
    // The multiplier is 0 during the warm-up, so the drawn beam begins together with the damage.
    // The check for effect 0 keeps it from being started again at later updates.
    if (getDamageMultiplier() > 0.0f && getEffect() == 0)
        setEffect(SimHooks::effects().beam(this, getOwnerShip()));
    Ent* owner = m_owner.getEntPtr();
    if (m_expireTime > 0.0f && owner != nullptr && !owner->isDead()) {
        Weapon* gun = nullptr;
        if (Ship* ship = owner->getShipPtr())
            gun = ship->getWeaponWithID(m_weaponOwnerID);
        else if (SubSystem* sub = owner->getSubSystemPtr())
            gun = sub->getWeaponWithID(m_weaponOwnerID);
        // The owner lives but no longer has this gun: the beam stays where it last was and runs
        // out its lifetime.
        if (gun == nullptr)
            return WeaponFire::update(dt);
        Ent* target = weaponTargetObject(m_target);
        if (target != nullptr && !target->isDead()) {
            vector3 position;
            vector3 direction;
            gun->getWorldSpaceMuzzle(position, direction);
            // The offset is added to the gun's direction and the sum brought back to unit length,
            // because the collision pass multiplies this direction by the range.
            direction = weaponUnitOrForward(direction + m_inaccurateOffset);
            matrix3 orientation;
            physCreateCoordSysFromHeading(orientation, direction);
            setTransform(position, orientation);
            return WeaponFire::update(dt);
        }
    }
    // Reached when the time is up, or when the owner or the target is dead or gone. The beam ends
    // at once, without using the rest of its lifetime.
    delete this;
    return true;
}

// Distance is measured from the beam's present position, which follows the muzzle, and not from a
// stored spawn point. Shots decided to miss get no random reduction here, unlike bullets.
float InstantHit::calcDistanceMult(const vector3& position)
{
    if (m_weaponStatic == nullptr)
        return 1.0f;
    const float d = (position - getPosition()).length() - weaponDamageFalloffStart(*m_weaponStatic);
    const float scaled = d * weaponDamageFalloffRate(*m_weaponStatic);
    if (d <= 0.0f || scaled <= 0.0f)
        return 1.0f;
    return 1.0f - std::min(1.0f, scaled);
}

void InstantHit::PerformCollisionDetection()
{
    if (universe == nullptr || m_weaponStatic == nullptr || isDead())
        return;
    // Every pass starts again from the full range, so a beam shortened by an obstacle reaches out
    // again once the obstacle is gone.
    m_beamLength = m_weaponStatic->m_range;
    const ITweak* tweaks = ITweak::i();
    SimHooks::effects().fireLength(this, m_beamLength);
    SimHooks::effects().fireFadeT(this, tweaks != nullptr ? tweaks->FXInfo.beamFadePercentage : 0.75f);
    const vector3 start = getPosition();
    const Collision::Segment beam(start, getCoordSys().GetRow(2) * m_beamLength);
    if (beam.Direction.lengthSquared() <= 0.00001f)
        return;
    std::vector<void*>& found = QueryBuffer();
    universe->getCollisionSpan()->Query(beam, kShips | kMissiles | kResources | kSubSystems | kDustClouds | kDefenseFields,
                                        found);
    // Ordered by the squared distance to the entry; an equal key replaces the earlier entry.
    std::map<float, Entry> ordered;
    for (void* user : found) {
        Ent* object = static_cast<Ent*>(user);
        if (object == nullptr || object == this || ShouldIgnore(object))
            continue;
        Collision::PointPair pair{};
        bool met = false;
        if (object->getEntType() == EntType::DefenseField)
            met = SegmentMeetsSphere(object->getBoundingSphere(), beam, false, pair);
        else if (object->getEntType() == EntType::DustCloud)
            met = SegmentMeetsSphere(object->getBoundingSphere(), beam, true, pair);
        else
            met = SegmentMeetsObject(object, beam, pair);
        if (!met)
            continue;
        // Squared distances sort like the distances themselves, without a root: entries 3 and 4
        // units away get the keys 9 and 16.
        ordered[(pair.Entry.Position - start).lengthSquared()] = Entry{object, pair.Entry, pair.Exit};
    }
    if (ordered.empty())
        return;
    std::vector<Entry> entries;
    entries.reserve(ordered.size());
    for (const auto& item : ordered)
        entries.push_back(item.second);
    // The log is on only while this one beam's hits are handled, so damage to an object is
    // remembered across the entries of this pass and not carried into the next shot's.
    WeaponFire::configDamageLog(true);
    CollisionResponse(entries);
    WeaponFire::configDamageLog(false);
}

// Walks the entries from nearest to farthest and returns at the first one that stops the beam.
// Objects behind it take no damage.
void InstantHit::CollisionResponse(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        Ent* object = entry.object;
        if (object->getEntType() == EntType::DefenseField) {
            if (static_cast<DefenseField*>(object)->doCollision(this, entry.entry)) {
                // The beam is cut 10 units past the point where it met the field: an entry 120
                // away gives a length of 130. When the field does not stop it, the loop goes on to
                // the next object.
                m_beamLength = (getPosition() - entry.entry.Position).length() + 10.0f;
                return;
            }
            continue;
        }
        vector3 normal;
        calculateVisualHitNormal(entry.entry.Normal, -getCoordSys().GetRow(2), normal);
        if (!hitsEnt(object, entry.entry.Position, normal))
            return;
        // Marks the far side, where the beam leaves an object it has passed through. Dust clouds
        // get no such mark.
        if (object->getEntType() != EntType::DustCloud)
            SimHooks::effects().blowthrough(this, object, 0.0f, entry.exit.Position, entry.exit.Normal);
    }
}

// The result says whether the beam goes on, not whether the hit counted: a hit that did not count
// returns true as well. Health is read after the base has applied the damage, so with a limit of
// 200 an object left with 500 stops the beam and one left with 150 lets it through.
bool InstantHit::hitsEnt(Ent* object, const vector3& position, const vector3& normal)
{
    const bool counted = WeaponFire::hitsEnt(object, position, normal);
    if (counted && object->getEntType() != EntType::DustCloud && m_weaponStatic != nullptr &&
        object->getCurrentHealth() > m_weaponStatic->m_blowThroughHealth) {
        // Too healthy to pass through: the beam ends a little beyond the hit.
        m_beamLength = (getPosition() - position).length() + UniverseDOTMultiplier * 10.0f;
        return false;
    }
    return true;
}

// ---- SphereBurst ----

struct SphereBurstSaveAccess {
    // The number of ids comes first, so that loadHits knows how many to read. An empty list is
    // stored as a single 0.
    static bool saveHits(void* member, SaveGameData* data, SaveType)
    {
        const auto& hits = *static_cast<const std::vector<uint32_t>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(hits.size()));
        for (uint32_t id : hits)
            s->Write(id);
        return true;
    }
    static bool loadHits(void* member, SaveGameData* data)
    {
        auto& hits = *static_cast<std::vector<uint32_t>*>(member);
        // Old contents are dropped before reading. If the stream ends early the function returns
        // false with the ids read so far still in the list.
        hits.clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        if (!s->Read(count))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            if (!s->Read(id))
                return false;
            hits.push_back(id);
        }
        return true;
    }
    static const SaveData rows[2];
};

constexpr SaveData SphereBurstSaveAccess::rows[2] = {
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(SphereBurst, m_radius), 4, 1, SDF_Determ),
    SaveRow::Custom("m_hitEnts", QV_SAVE_OFFSET(SphereBurst, m_hitEnts), &SphereBurstSaveAccess::saveHits,
                    &SphereBurstSaveAccess::loadHits, SDF_Determ),
};

SphereBurst::SphereBurst(const char* typeName, Ent* owner)
    : WeaponFire(typeName, WFT_SphereBurst, weaponFireOwnerPlayerIndex(owner))
{
    takeOwner(owner);
}

SphereBurst::SphereBurst(SaveGameData* data) : WeaponFire(data) {}

void* SphereBurst::operator new(size_t size) { return TakeSlot<SphereBurst>(SphereBurstPool(), size); }

void SphereBurst::operator delete(void* slot, size_t size) { GiveSlot<SphereBurst>(SphereBurstPool(), slot, size); }

const FixedSizeObjAllocatorBase& SphereBurst::allocator() { return SphereBurstPool(); }

bool SphereBurst::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<SphereBurstSaveAccess::rows>(data, *this, "SphereBurst", this, type) &&
           WeaponFire::save(data, type);
}

bool SphereBurst::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SphereBurst", this, SphereBurstSaveAccess::rows) && WeaponFire::restore(data);
}

bool SphereBurst::update(float dt)
{
    // The lifetime is tested before the base counts it down, so a burst still gets its collision
    // pass after the update in which its time reaches 0.
    if (m_expireTime <= 0.0f) {
        delete this;
        return true;
    }
    SimHooks::effects().fireScale(this, m_radius);
    return WeaponFire::update(dt);
}

void SphereBurst::getCollisionSphere(vector3* centre, float* radius) const
{
    if (centre != nullptr)
        *centre = getPosition();
    if (radius != nullptr)
        *radius = m_radius;
}

// Judges an object by its damage alias, the one that stands in for it when damage is dealt, or by
// itself if it has none. Several parts with one alias thus count as one victim, and each victim is
// hit at most once in the burst's life.
bool SphereBurst::ShouldIgnore(Ent* object)
{
    if (object == nullptr)
        return true;
    Ent* alias = object->getDamageAlias();
    if (alias == nullptr)
        alias = object;
    if (WeaponFire::ShouldIgnore(alias))
        return true;
    for (uint32_t id : m_hitEnts) {
        if (id == alias->getID())
            return true;
    }
    return false;
}

void SphereBurst::PerformCollisionDetection()
{
    if (universe == nullptr || isDead())
        return;
    const vector3 centre = getPosition();
    std::vector<Ent*> found;
    universe->Query(Collision::Sphere(centre, m_radius), kShips | kMissiles | kResources | kSubSystems, found);
    // Candidates are gathered first and hit afterwards, so the list is complete before any damage
    // changes the world.
    std::vector<Ent*> records;
    for (Ent* object : found) {
        if (object != this && !ShouldIgnore(object))
            records.push_back(object);
    }
    for (Ent* object : records) {
        // Asked again because an earlier hit in this loop may have added the alias. If two parts
        // share one, both pass the first loop, but after the first is hit the second is skipped.
        if (!ShouldIgnore(object))
            hitsEnt(object, centre, vector3::zero);
    }
}

// Records the victim under its alias, the same id ShouldIgnore looks for, and only when the hit
// counted; otherwise the object is tried again at the next pass. The result is always false, and
// the collision pass does not read it.
bool SphereBurst::hitsEnt(Ent* object, const vector3& position, const vector3& normal)
{
    if (WeaponFire::hitsEnt(object, position, normal)) {
        Ent* alias = object->getDamageAlias();
        if (alias == nullptr)
            alias = object;
        m_hitEnts.insert(m_hitEnts.begin(), alias->getID());
    }
    return false;
}
