/*
 * Flies bullets, beams and sphere bursts and decides what they meet. Each step a shot's update
 * ages, steers or re-aims it, or deletes it; its collision pass then asks the universe's collision
 * span for candidates, tests their shapes and passes the hits to hitsEnt, which applies the
 * weapon's results. Candidates are taken in the order of their ids and random draws come from the
 * weapon stream, so a step's outcome does not hang on the order in which proxies were made. Each
 * kind saves its own record before the shared one, and loading must read them in the same order.
 */
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseRate.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds_geometry.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"

// The rows are side, up and heading, so GetRow(2) of the result gives back the unit heading. A
// heading of (0, 0, 1) gives side (1, 0, 0) and up (0, 1, 0), the identity.
matrix3 wfFrameFromHeading(const vector3& heading)
{
    vector3 h = heading;
    // A zero heading cannot be normalized, so it falls back to the third axis.
    if (h.lengthSquared() == 0.0f)
        h = vector3(0.0f, 0.0f, 1.0f);
    else
        h.normalize();
    // The reference must not lie along the heading, or the cross product below shrinks to nothing
    // and has no direction. Within about 8 degrees of straight up or down the third axis takes
    // over from the second.
    const vector3 reference = std::fabs(h.y) > 0.99f ? vector3(0.0f, 0.0f, 1.0f) : vector3(0.0f, 1.0f, 0.0f);
    vector3 side = cross(reference, h);
    side.normalize();
    // Both factors are unit length and at right angles, so this one needs no normalizing.
    const vector3 up = cross(h, side);
    return matrix3(side.x, side.y, side.z, up.x, up.y, up.z, h.x, h.y, h.z);
}

// The index comes from the mesh entity's player, and is -1 without an owner, a mesh entity or a
// player. The constructors pass it to the base, which saves it.
int32_t weaponFireOwnerPlayerIndex(Ent* owner)
{
    EntWithMesh* withMesh = owner != nullptr ? owner->getEntMeshPtr() : nullptr;
    if (withMesh == nullptr && owner != nullptr) {
        // A shooting subsystem fires for its ship's player.
        if (SubSystem* sub = owner->getSubSystemPtr())
            withMesh = sub->getShip();
    }
    const Player* player = withMesh != nullptr ? withMesh->getPlayerOwner() : nullptr;
    return player != nullptr ? player->getPlayerIndex() : -1;
}

namespace {

// Broad-phase categories of the collision span, and what each kind asks of it.
constexpr unsigned kShips = 0x1, kMissiles = 0x2, kResources = 0x4, kSubSystems = 0x8, kDustClouds = 0x10,
                   kDefenseFields = 0x40;
// Ships 1, resources 4, subsystems 8 and defense fields 64 make 77; dust clouds add 16 for the
// beam's 93. Missiles are left out of both, which is why Bullet::update has its own missile test.
// A burst takes missiles, but neither clouds nor fields.
constexpr unsigned kBulletMask = kShips | kResources | kSubSystems | kDefenseFields;                   // 77
constexpr unsigned kBeamMask = kShips | kResources | kSubSystems | kDustClouds | kDefenseFields;       // 93
constexpr unsigned kSphereBurstMask = kShips | kMissiles | kResources | kSubSystems;                   // 15
static_assert(kBulletMask == 77 && kBeamMask == 93 && kSphereBurstMask == 15);

// The legacy weapon definitions give no blow-through health: a beam stops at the first hit on
// anything that has health left.
constexpr float kBlowThroughHealth = 0.0f;
// The fade of a stopped beam.
constexpr float kStoppedBeamFade = 1.0f;

vector3 UnitOrForward(const vector3& v)
{
    if (v.lengthSquared() == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    vector3 u = v;
    u.normalize();
    return u;
}

// The world point of the target on its object.
vector3 TargetPoint(const WeaponTargetInfo& target, const Ent& object)
{
    // The local point is a row vector, so it stands left of the matrix; swapping the factors would
    // turn it the opposite way.
    return object.getPosition() + target.m_localPoint * object.getCoordSys();
}

// The broad phase's objects of the mask meeting the shape, each once, in the order of their ids:
// the span lists them in the order their proxies were made, which a loaded game does not repeat.
template <class Shape>
std::vector<Ent*> QueryById(const Shape& shape, unsigned mask)
{
    std::vector<void*> found;
    universe->getCollisionSpan()->Query(shape, mask, found);
    std::vector<Ent*> objects;
    objects.reserve(found.size());
    for (void* user : found) {
        if (user != nullptr)
            objects.push_back(static_cast<Ent*>(user));
    }
    // Sorting by id also brings repeated entries for one object together, which the unique call
    // below needs, as it drops only neighbours.
    std::sort(objects.begin(), objects.end(),
              [](const Ent* l, const Ent* r) { return l->getEntID().getID() < r->getEntID().getID(); });
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    return objects;
}

// An object's oriented box in the world: its model's root joint box where the model gives one
// (false otherwise: the legacy models carry no finer collision shape, the bounding sphere serves).
bool WorldBoxOf(Ent& object, Collision::OBB& box)
{
    const EntStatic* type = object.getStatic();
    if (type == nullptr || type->model == nullptr)
        return false;
    box = type->model->GetLocalOBB();
    // Written as a negated comparison so that a NaN extent is refused along with an empty box. The
    // box has been overwritten by now, so callers may use it only when the result is true.
    if (!(box.Extents.lengthSquared() > 0.0f))
        return false;
    const matrix3 frame = object.getCoordSys();
    // The centre is turned into the world before the object's position is added; the axes are only
    // turned, as directions have no place.
    box.Center = object.getPosition() + box.Center * frame;
    box.Axes = box.Axes * frame;
    return true;
}

// Where a segment meets an object's shape, the normal pointing out of the object: its joint
// hierarchy's meshes and boxes where it has them; else its model's box, else its bounding sphere.
bool SegmentMeetsObject(Ent* object, const Collision::Segment& segment, Collision::PointPair& pair)
{
    const EntWithMesh* mesh = object->getEntMeshPtr();
    const HierarchyDynamic* hierarchy = mesh != nullptr ? mesh->getHierarchy() : nullptr;
    // Once an object has collision shapes their answer is final: a segment that slips between the
    // meshes is a miss, and the coarser box or sphere is not tried.
    if (hierarchy != nullptr && hierarchy->hasCollisionShapes())
        return hierarchy->DetectCollisions(object->getCoordSys(), object->getPosition(), segment, pair);
    Collision::OBB box;
    if (WorldBoxOf(*object, box))
        return SegmentMeetsBox(box, object->getPosition(), segment, pair);
    const Collision::Sphere& sphere = object->getBoundingSphere();
    if (!SegmentMeetsSphere(sphere, segment, false, pair))
        return false;
    // The sphere's normals are set here from the centre outwards. A point exactly at the centre
    // gets the third axis instead of a division by zero.
    pair.Entry.Normal = UnitOrForward(pair.Entry.Position - sphere.Center);
    pair.Exit.Normal = UnitOrForward(pair.Exit.Position - sphere.Center);
    return true;
}

// A weapon without miss rows lets its bullet fly on past the target until its life runs out.
bool HasMissResults(const WeaponStatic* type) { return type != nullptr && !type->missResults.empty(); }

// The weapon's miss rows at the point where the bullet passed its target, hitting nothing there; a
// beam's pushes scale by its share of the damage, as its hits do.
void ApplyMissResults(WeaponFire& fire, const vector3& point, const vector3& direction)
{
    const WeaponStatic* type = fire.getWeaponStatic();
    if (type == nullptr)
        return;
    for (const WeaponStatic::WeaponResult& result : type->missResults)
        ApplyWeaponResult(fire, nullptr, point, direction, result, type->weaponFireSpeed == 0.0f);
}

// Writes the count and then the ids, 32 bits each; LoadHitIds reads the same layout, so the two
// must change together.
bool SaveHitIds(void* member, SaveGameData* data, SaveType)
{
    const auto& hits = *static_cast<const std::vector<uint32_t>*>(member);
    data->getStream()->Write(static_cast<uint32_t>(hits.size()));
    for (uint32_t id : hits)
        data->getStream()->Write(id);
    return true;
}

bool LoadHitIds(void* member, SaveGameData* data)
{
    auto& hits = *static_cast<std::vector<uint32_t>*>(member);
    hits.clear();
    uint32_t count = 0;
    data->getStream()->Read(count);
    // The count is checked before the resize, so a damaged record fails the load instead of asking
    // for a huge list.
    if (data->getStream()->overran() || !data->countFits("SphereBurst hit objects", count, 4))
        return false;
    hits.resize(count);
    for (uint32_t& id : hits)
        data->getStream()->Read(id);
    return !data->getStream()->overran();
}

}  // namespace

// ---- Bullet ----

namespace {

// Only the target and speed are the bullet's own; its life, accuracy and owner travel in the
// base's record.
constexpr SaveData kBulletRows[] = {
    SaveRow::Embedded<WeaponTargetInfo>("m_target", QV_SAVE_OFFSET(Bullet, m_target), 1, SDF_Determ),
    SaveRow::Plain("m_speed", QV_SAVE_OFFSET(Bullet, m_speed), 4, 1, SDF_Determ),
};

}  // namespace

Bullet::Bullet(const char* typeName, Ent* owner, const WeaponTargetInfo& target)
    : WeaponFire(typeName, WFT_Bullet, weaponFireOwnerPlayerIndex(owner)), m_target(target)
{
    // The weapon index is unknown here; wfSpawnWeaponFire calls setOwner again with the gun's
    // index after construction.
    setOwner(owner, -1);
}

Bullet::Bullet(SaveGameData* data) : WeaponFire(data) {}

bool Bullet::save(SaveGameData* data, SaveType type)
{
    // The bullet's record goes first and the base's second, and a failure in the first skips the
    // second. restore keeps the same order.
    return SaveTable::saveOf<kBulletRows>(data, *this, "Bullet", this, type) && WeaponFire::save(data, type);
}

bool Bullet::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Bullet", this, kBulletRows) && WeaponFire::restore(data);
}

void Bullet::initialize(const WeaponStatic* type)
{
    WeaponFire::initialize(type);
    m_speed = type != nullptr ? type->weaponFireSpeed : 0.0f;
}

// Returns true once the bullet has deleted itself, so neither the caller nor the code after a
// delete may touch it again. With miss rows the bullet ends when its target is gone or passed;
// without them it flies straight on when the target is gone.
bool Bullet::update(float dt)
{
    Ent* target = m_target.getObject();
    if (m_expireTime <= 0.0f) {
        delete this;
        return true;
    }
    const bool hasMissResults = HasMissResults(m_weaponStatic);
    if (!hasMissResults) {
        if (target == nullptr)
            return WeaponFire::update(dt);
    } else {
        const vector3 position = getPosition();
        if (target == nullptr) {
            spawnMissResults(position, getCoordSys().GetRow(2));
            delete this;
            return true;
        }
        const vector3 toTarget = target->getPosition() - position;
        // A negative dot product means the target lies behind the direction of flight.
        if (dot(toTarget, getVelocity()) < 0.0f) {
            // Past the target: the miss lands at the point of the line nearest to it.
            const vector3 d = UnitOrForward(getVelocity());
            // The dot product is negative here, so this steps back along the line: a target 3
            // units behind puts the miss at the position minus 3 d.
            spawnMissResults(position + d * dot(toTarget, d), getCoordSys().GetRow(2));
            delete this;
            return true;
        }
    }
    // The target is not null from here on, since both branches above return without one. Shots
    // that rolled a miss are not steered.
    if (m_accurate && m_speed > 0.0f) {
        const vector3 position = getPosition();
        const vector3 p = TargetPoint(m_target, *target);
        const vector3 targetVelocity = target->getVelocity();
        const float closing = (getVelocity() - targetVelocity).length();
        // The first guess of the flight time uses the closing speed, the second the bullet's own
        // speed to the guessed point. A bullet at speed 100 with its point 200 ahead, receding at
        // 20, closes at 80: t is 2.5, the lead 250 away, t2 again 2.5, and the aim is 250 ahead.
        // Equal velocities would divide by zero, so t is then 0.
        const float t = closing > 0.0f ? (p - position).length() / closing : 0.0f;
        const vector3 lead = p + targetVelocity * t;
        const float t2 = (lead - position).length() / m_speed;
        const vector3 q = p + targetVelocity * t2;
        const vector3 steered = UnitOrForward(q - position) * m_speed;
        // Steering is taken only while it keeps to the forward side of the present flight; a
        // bullet whose aim point has fallen behind it does not turn round.
        if (dot(steered, getVelocity()) > 0.5f)
            setVelocity(steered);
        // A missile is too small and quick to be met by the sweep: a bullet that closes on it
        // within a second of flight hits it now.
        if (target->getEntType() == EntType::Missile && m_speed > (lead - position).length()) {
            // The bullet ends here whatever hitsEnt answers. The normal faces back along the
            // flight and is not of unit length.
            hitsEnt(target, target->getPosition(), -getVelocity());
            delete this;
            return true;
        }
    }
    return WeaponFire::update(dt);
}

void Bullet::spawnMissResults(const vector3& position, const vector3& direction)
{
    if (m_weaponStatic != nullptr)
        ApplyMissResults(*this, position, direction);
}

// Sweeps the whole path of the last step, not just its end, so a fast bullet cannot jump over a
// thin object between two positions. Only the nearest object is answered.
void Bullet::PerformCollisionDetection()
{
    if (universe == nullptr || isDead())
        return;
    const vector3 from = getOldPosition();
    const vector3 to = getPosition();
    // This is a squared length: a step shorter than about 0.003 units has no usable direction and
    // is not swept.
    if ((to - from).lengthSquared() <= 0.00001f)
        return;
    Ent* best = nullptr;
    Collision::QV2_Point bestPoint{};
    float bestFraction = 0.0f;
    for (Ent* object : QueryById(Collision::Segment(from, to - from), kBulletMask)) {
        if (object == this || ShouldIgnore(object))
            continue;
        Collision::PointPair pair{};
        float fraction = 0.0f;
        if (!SweepMeetsObject(object, from, to, &SegmentMeetsObject, pair, fraction))
            continue;
        // Ids ascend: the first of equally near objects stays.
        if (best == nullptr || fraction < bestFraction) {
            best = object;
            bestPoint = pair.Entry;
            bestFraction = fraction;
        }
    }
    if (best == nullptr)
        return;
    // T becomes the fraction of the step at which the hit came, which CollisionResponse passes on
    // to the view.
    bestPoint.T = bestFraction;
    // A defense field decides for itself what becomes of the bullet, so the weapon's hit results
    // are not applied to it here.
    if (best->getEntType() == EntType::DefenseField)
        static_cast<DefenseField*>(best)->doCollision(this, bestPoint.Position);
    else
        CollisionResponse(best, bestPoint);
}

void Bullet::CollisionResponse(Ent* object, const Collision::QV2_Point& point)
{
    vector3 normal;
    calculateVisualHitNormal(point.Normal, -getCoordSys().GetRow(2), normal);
    // A refused hit, such as a shot that rolled a miss, leaves the bullet alive to fly on through
    // the object.
    if (!hitsEnt(object, point.Position, normal))
        return;
    SimHooks::effects().bulletEnded(this, point.T);
    kill();
}

// ---- InstantHit ----

namespace {

// The offset is saved because it was drawn at random; a loaded beam must keep its slant. Beam
// length and fade are left out, as each collision pass sets them anew.
constexpr SaveData kInstantHitRows[] = {
    SaveRow::Embedded<WeaponTargetInfo>("m_target", QV_SAVE_OFFSET(InstantHit, m_target), 1, SDF_Determ),
    EntIDSaveRow::Row("m_owner", QV_SAVE_OFFSET(InstantHit, m_owner), SDF_Determ),
    SaveRow::Plain("m_inaccurateOffset", QV_SAVE_OFFSET(InstantHit, m_inaccurateOffset), 12, 1, SDF_Determ),
};

// Without streams both helpers give 0, which makes each offset component in setAccurate exactly
// 0.01.
float WeaponDraw() { return randomStreams != nullptr ? randomUnit(randomStreams->stream(kWeaponResultStream).hashRandom()) : 0.0f; }
uint32_t WeaponValue() { return randomStreams != nullptr ? randomStreams->stream(kWeaponResultStream).hashRandom() : 0u; }

}  // namespace

InstantHit::InstantHit(const char* typeName, Ent* owner, const WeaponTargetInfo& target)
    : WeaponFire(typeName, WFT_InstantHit, weaponFireOwnerPlayerIndex(owner)), m_target(target)
{
    setOwner(owner, -1);
    if (owner != nullptr)
        m_owner = owner->getEntID();
}

InstantHit::InstantHit(SaveGameData* data) : WeaponFire(data) {}

bool InstantHit::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kInstantHitRows>(data, *this, "InstantHit", this, type) && WeaponFire::save(data, type);
}

bool InstantHit::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "InstantHit", this, kInstantHitRows) && WeaponFire::restore(data);
}

void InstantHit::initialize(const WeaponStatic* type)
{
    WeaponFire::initialize(type);
    m_beamLength = type != nullptr ? type->weaponFireRange : 0.0f;
}

// Called once at spawn, after the accuracy roll. A miss draws twice for each axis, magnitude and
// then sign, so six values leave the weapon stream; changing their number or order shifts every
// later draw from it.
void InstantHit::setAccurate(bool accurate)
{
    WeaponFire::setAccurate(accurate);
    if (accurate) {
        m_inaccurateOffset = vector3::zero;
        return;
    }
    float component[3];
    for (float& c : component) {
        // With a draw from 0 to 1 each component is 0.01 to 0.02 in size, added to a unit heading:
        // a slant of roughly one to two degrees.
        const float magnitude = 0.01f + 0.01f * WeaponDraw();
        c = (WeaponValue() & 1u) != 0 ? -magnitude : magnitude;
    }
    m_inaccurateOffset = vector3(component[0], component[1], component[2]);
}

// Spreads the weapon's damage over the beam's steps. With a lifetime of 2 and a warm-up of 0.5 the
// period is 1.5: nothing is dealt until the life left falls to 1.5, then a step of 0.1 deals a
// fifteenth, adding up to about one full multiplier.
float InstantHit::getDamageMultiplier() const
{
    if (m_weaponStatic == nullptr)
        return 0.0f;
    const float period = m_weaponStatic->weaponFireLifetime - m_weaponStatic->weaponFireMisc1;
    // A beam whose warm-up takes its whole life has no time left to deal damage in.
    if (!(period > 0.0f) || m_expireTime > period)
        return 0.0f;
    const float tick = universe != nullptr ? universe->getTimeDelta() : UniverseRate::kStepSeconds;
    return tick / period * m_globalDamageMultiplier;
}

// The beam lives only while it has life left, a living owner and a target; failing one of these it
// falls through to the delete at the end and returns true. The exception is a lost gun: the beam
// then ages where it stands, without being aimed again.
bool InstantHit::update(float dt)
{
    // The drawn beam is made once the beam deals damage; the view keeps it from then on.
    if (getDamageMultiplier() > 0.0f && getEffect() == 0)
        setEffect(SimHooks::effects().beam(this, getOwnerShip()));
    Ent* owner = m_owner.getEntPtr();
    if (m_expireTime > 0.0f && owner != nullptr && !owner->isDead()) {
        Weapon* gun = nullptr;
        Ent* carrier = owner;
        if (Ship* ship = owner->getShipPtr()) {
            gun = ship->getWeaponWithID(m_weaponOwnerID);
        } else if (SubSystem* sub = owner->getSubSystemPtr()) {
            gun = sub->getWeaponWithID(m_weaponOwnerID);
            if (sub->getShip() != nullptr)
                carrier = sub->getShip();
        }
        if (gun == nullptr)
            return WeaponFire::update(dt);
        Ent* target = m_target.getObject();
        if (target != nullptr) {
            // The beam leaves the gun along its carrier's heading, as it was fired.
            const vector3 direction = UnitOrForward(carrier->getCoordSys().GetRow(2) + m_inaccurateOffset);
            setTransform(gun->getWSPosition(), wfFrameFromHeading(direction));
            return WeaponFire::update(dt);
        }
    }
    delete this;
    return true;
}

void InstantHit::PerformCollisionDetection()
{
    if (universe == nullptr || m_weaponStatic == nullptr || isDead())
        return;
    // The full range is restored on each pass, because stopAt may have shortened the beam in the
    // last one; otherwise it would stay short after the obstacle had gone.
    m_beamLength = m_weaponStatic->weaponFireRange;
    const ITweak* tweaks = ITweak::i();
    m_beamFade = tweaks != nullptr ? tweaks->FXInfo.beamFadePercentage : 0.75f;
    SimHooks::effects().fireLength(this, m_beamLength);
    SimHooks::effects().fireFadeT(this, m_beamFade);
    const vector3 start = getPosition();
    const Collision::Segment beam(start, getCoordSys().GetRow(2) * m_beamLength);
    if (beam.Direction.lengthSquared() <= 0.00001f)
        return;
    // Nearest first; of equally near objects the lower id (the query's order).
    std::vector<std::pair<float, Entry>> ordered;
    for (Ent* object : QueryById(beam, kBeamMask)) {
        if (object == this || ShouldIgnore(object))
            continue;
        Collision::PointPair pair{};
        bool met = false;
        if (object->getEntType() == EntType::DefenseField)
            met = SegmentMeetsSphere(object->getBoundingSphere(), beam, false, pair);
        else if (object->getEntType() == EntType::DustCloud)
            met = SegmentMeetsSphere(object->getBoundingSphere(), beam, true, pair);
        else
            met = SegmentMeetsObject(object, beam, pair);
        // Squared distance gives the same order as distance and saves the root.
        if (met)
            ordered.emplace_back((pair.Entry.Position - start).lengthSquared(), Entry{object, pair.Entry, pair.Exit});
    }
    if (ordered.empty())
        return;
    // The sort must be stable and compare the distance alone, so that objects equally far away
    // keep the id order of the query.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Entry> entries;
    entries.reserve(ordered.size());
    for (const auto& item : ordered)
        entries.push_back(item.second);
    CollisionResponse(entries);
}

// Walks the hits outwards from the gun. False from hitsEnt means the beam was stopped there and
// nothing farther is touched; true lets it go on, also past an object the shot missed.
void InstantHit::CollisionResponse(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        Ent* object = entry.object;
        if (object->getEntType() == EntType::DefenseField) {
            if (static_cast<DefenseField*>(object)->doCollision(this, entry.entry.Position)) {
                stopAt(entry.entry.Position);
                return;
            }
            continue;
        }
        vector3 normal;
        calculateVisualHitNormal(entry.entry.Normal, -getCoordSys().GetRow(2), normal);
        if (!hitsEnt(object, entry.entry.Position, normal))
            return;
        if (object->getEntType() != EntType::DustCloud)
            SimHooks::effects().blowthrough(this, object, 0.0f, entry.exit.Position, entry.exit.Normal);
    }
}

void InstantHit::stopAt(const vector3& position)
{
    // The beam is drawn 10 units into what stopped it: a hit 300 away gives a length of 310.
    m_beamLength = (getPosition() - position).length() + 10.0f;
    m_beamFade = kStoppedBeamFade;
    SimHooks::effects().fireLength(this, m_beamLength);
    SimHooks::effects().fireFadeT(this, m_beamFade);
}

bool InstantHit::hitsEnt(Ent* object, const vector3& position, const vector3& normal)
{
    const bool counted = WeaponFire::hitsEnt(object, position, normal);
    // Health is read after the hit results were applied, so a beam that takes the last of it goes
    // on to the next object in the same step. Dust clouds take the hit but do not stop the beam.
    if (counted && object->getEntType() != EntType::DustCloud && object->getCurrentHealth() > kBlowThroughHealth) {
        // Too healthy to pass through: the beam ends a little beyond the hit.
        stopAt(position);
        return false;
    }
    return true;
}

// ---- SphereBurst ----

namespace {

// The ids already hit are saved with the burst, or a loaded game would let it strike the same
// objects a second time.
constexpr SaveData kSphereBurstRows[] = {
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(SphereBurst, m_radius), 4, 1, SDF_Determ),
    SaveRow::Custom("m_hitEnts", QV_SAVE_OFFSET(SphereBurst, m_hitEnts), &SaveHitIds, &LoadHitIds, SDF_Determ),
};

}  // namespace

SphereBurst::SphereBurst(const char* typeName, Ent* owner)
    : WeaponFire(typeName, WFT_SphereBurst, weaponFireOwnerPlayerIndex(owner))
{
    setOwner(owner, -1);
}

SphereBurst::SphereBurst(SaveGameData* data) : WeaponFire(data) {}

bool SphereBurst::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kSphereBurstRows>(data, *this, "SphereBurst", this, type) && WeaponFire::save(data, type);
}

bool SphereBurst::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SphereBurst", this, kSphereBurstRows) && WeaponFire::restore(data);
}

void SphereBurst::initialize(const WeaponStatic* type)
{
    WeaponFire::initialize(type);
    if (type != nullptr)
        m_radius = type->weaponFireRadius;
}

bool SphereBurst::update(float dt)
{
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

// Adds the objects already hit to the base's rule. The burst stays for several steps and tests its
// whole sphere on each, so without this one object would be hurt every step.
bool SphereBurst::ShouldIgnore(Ent* object)
{
    if (WeaponFire::ShouldIgnore(object))
        return true;
    return std::find(m_hitEnts.begin(), m_hitEnts.end(), object->getEntID().getID()) != m_hitEnts.end();
}

void SphereBurst::PerformCollisionDetection()
{
    if (universe == nullptr || isDead())
        return;
    vector3 centre;
    float radius = 0.0f;
    getCollisionSphere(&centre, &radius);
    const Collision::Sphere sphere(centre, radius);
    std::vector<Ent*> kept;
    for (Ent* object : QueryById(sphere, kSphereBurstMask)) {
        if (object == this || ShouldIgnore(object))
            continue;
        Collision::OBB box;
        const Collision::Sphere& bounds = object->getBoundingSphere();
        const float reach = bounds.Radius + radius;
        // The model's box is used where there is one; else two spheres meet when their centres are
        // no farther apart than the sum of the radii. Radii of 30 and 100 at a distance of 120
        // meet, as 14400 is below 16900.
        const bool meets = WorldBoxOf(*object, box) ? Collision::Intersect(box, sphere)
                                                    : (bounds.Center - centre).lengthSquared() <= reach * reach;
        if (meets)
            kept.push_back(object);
    }
    // Hits are applied only after all the tests are done, so what one hit does cannot change which
    // objects this pass found. Each hit is placed at the burst's centre with a zero normal, as a
    // burst has no point of contact.
    for (Ent* object : kept)
        hitsEnt(object, centre, vector3::zero);
}

// The result is false even for a counted hit; what matters is the id kept in m_hitEnts. An object
// the shot missed is not recorded, so the next step may try it again.
bool SphereBurst::hitsEnt(Ent* object, const vector3& position, const vector3& normal)
{
    if (object == nullptr || ShouldIgnore(object))
        return false;
    if (WeaponFire::hitsEnt(object, position, normal))
        m_hitEnts.push_back(object->getEntID().getID());
    return false;
}
