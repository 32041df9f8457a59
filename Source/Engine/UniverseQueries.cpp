// The universe's spatial questions (objects within a radius of a point, objects overlapping a
// sphere, empty space for a sphere) and its world bounds.
#include <cmath>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The lists of a radius request, in the order they are filtered.
struct RequestList {
    // The bit of the caller's `lists` mask that asks for this list.
    uint32_t bit;
    EntType type;
    bool sleeping;
};

// The mask's bits combine freely: `lists` 0x5 gives awake ships first and awake subsystems after
// them, and leaves sleeping ships out.
const RequestList kRequestLists[] = {
    {0x1, EntType::Ship, false},      {0x2, EntType::Ship, true},       {0x4, EntType::SubSystem, false},
    {0x8, EntType::Asteroid, false},  {0x10, EntType::Salvage, false},  {0x20, EntType::DustCloud, false},
    {0x40, EntType::Missile, false},
};

// An object neither own nor allied is an enemy, unless it is a ship being salvaged or captured by
// a ship of the player or of an ally.
bool IsEnemy(Ent* ent, int32_t playerIndex)
{
    // The caller has already ruled out own and allied, so this looks only for the exception. An
    // object with no mesh, or one not marked as being taken, is an enemy at once.
    EntWithMesh* mesh = ent->getEntMeshPtr();
    if (mesh == nullptr || !mesh->m_beingSalCap)
        return true;
    // A marked object that is no ship, or a ship without a latch manager, remains an enemy.
    Ship* ship = ent->getShipPtr();
    LatchPointManager* latches = ship != nullptr ? ship->getLatchPointManager() : nullptr;
    // A ship being taken by this player or an ally is already as good as theirs.
    return latches == nullptr || !latches->isLatchedToPlayerOrAllyShip(playerIndex);
}

}  // namespace

bool Universe::requestEntsWithinRadius(Selection& out, uint32_t filter, uint32_t lists, const vector3& centre,
                                       float radius, int32_t playerIndex, bool visibleOnly)
{
    out.clear();
    const float radiusSquared = radius * radius;
    for (const RequestList& list : kRequestLists) {
        if ((lists & list.bit) == 0)
            continue;
        const Selection& in = list.sleeping ? getSleepingEntsOfType(list.type) : getAwakeEntsOfType(list.type);
        filterEntsWithinRadius(in, out, filter, centre, radiusSquared, playerIndex, visibleOnly);
    }
    return !out.empty();
}

void Universe::filterEntsWithinRadius(const Selection& in, Selection& out, uint32_t filter, const vector3& centre,
                                      float radiusSquared, int32_t playerIndex, bool visibleOnly)
{
    for (uint32_t i = 0; i < in.count(); ++i) {
        Ent* ent = in[i];
        const vector3 d = ent->getBoundingSphere().Center - centre;
        // Only the centre of the bounding sphere counts, not its size, and the border itself is
        // outside: with radius 100, a centre at offset (60, 80, 0) gives 10000 < 10000 and is
        // skipped. The negated form also skips a distance that is not a number.
        if (!(d.lengthSquared() < radiusSquared))
            continue;
        const EntWithMesh* mesh = ent->getEntMeshPtr();
        // An object with no mesh or no owner is neither own nor allied, so it falls through to the
        // enemy test.
        const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
        const bool own = owner != nullptr && owner->m_playerIndex == playerIndex;
        const bool allied = owner != nullptr && Alliance::isAllied(owner->m_playerIndex, playerIndex);
        bool enemy = !allied && !own;
        if (enemy)
            enemy = IsEnemy(ent, playerIndex);
        bool take = ((filter & QF_Own) != 0 && own) || ((filter & QF_Allied) != 0 && allied);
        if (!take && (filter & QF_Enemy) != 0 && enemy) {
            // The visibility condition applies to enemies alone; own and allied objects were taken
            // above without it. With `visibleOnly`, an unowned object or one whose owner has index
            // -1 is never taken as an enemy. The check on `playerIndex` must come before the cast,
            // which would turn a negative index into a huge one.
            take = !visibleOnly || (owner != nullptr && owner->m_playerIndex != -1 && playerIndex >= 0 &&
                                    ent->getVisibility().getVisibility(static_cast<uint32_t>(playerIndex)) == 2);
        }
        if (take)
            out.push_back_no_find(ent);
    }
}

// The span gives rough candidates for the mask, and the oriented box test then decides. Hits are
// appended to `out`, which is not cleared, and the result tells only whether this call added any:
// a list that came with three entries and gains none gives false.
bool Universe::Query(const Collision::Sphere& sphere, uint32_t mask, std::vector<Ent*>& out) const
{
    std::vector<void*> candidates;
    m_collisionSpan->Query(sphere, mask, candidates);
    const size_t before = out.size();
    for (void* user : candidates) {
        Ent* ent = static_cast<Ent*>(user);
        if (ent != nullptr && Collision::Intersect(ent->getOrientedBox(), sphere))
            out.push_back(ent);
    }
    return out.size() > before;
}

// Tries the wanted centre first, then places just outside the box around everything found so far.
// With radius 10 at the origin and a blocker spanning -5 to 20 in x and -30 to 30 in y and z, the
// clearance is 11.01, the smallest gap is 5, and the next try is x = -16.01.
bool Universe::FindEmptySpace(const Collision::Sphere& sphere, vector3& out) const
{
    const vector3 c = sphere.Center;
    const float clearance = sphere.Radius * 1.001f + 1.0f;
    vector3 candidate = c;
    Collision::AABB box = Collision::AABB::EMPTY;
    std::vector<Ent*> found;
    // Each step only grows the box of what is in the way, so crowded space could keep the search
    // going for a long time: it gives up after a bounded number of steps.
    for (int32_t step = 0; step < kFindEmptySpaceTries; ++step) {
        found.clear();
        if (!Query(Collision::Sphere(candidate, sphere.Radius), 15, found)) {
            out = candidate;
            return true;
        }
        // The box is kept from step to step, so a later candidate also stays clear of the blockers
        // met earlier.
        for (Ent* ent : found)
            box.Add(ent->getBox());
        const float gaps[6] = {c.x - box.Min.x, box.Max.x - c.x, c.y - box.Min.y,
                               box.Max.y - c.y, c.z - box.Min.z, box.Max.z - c.z};
        int nearest = 0;
        for (int i = 1; i < 6; ++i) {
            if (gaps[i] < gaps[nearest])
                nearest = i;
        }
        // Each candidate starts again from the wanted centre and leaves it along one axis only, so
        // moves do not pile up.
        candidate = c;
        switch (nearest) {
        case 0: candidate.x = box.Min.x - clearance; break;
        case 1: candidate.x = box.Max.x + clearance; break;
        case 2: candidate.y = box.Min.y - clearance; break;
        case 3: candidate.y = box.Max.y + clearance; break;
        case 4: candidate.z = box.Min.z - clearance; break;
        default: candidate.z = box.Max.z + clearance; break;
        }
    }
    dbTracefAux("FindEmptySpace: no free place for radius %f near (%f, %f, %f) after %d tries", sphere.Radius, c.x, c.y,
                c.z, kFindEmptySpaceTries);
    // On failure `out` still receives the last candidate, which was not queried, so the result
    // must be checked before using it.
    out = candidate;
    return false;
}

void Universe::hideByFilter(bool (*predicate)(Ent*, bool), bool hide)
{
    // Sleeping objects are not visited. The ghost flag goes with the hidden one because the
    // collision and avoidance passes skip pairs with a ghost in them.
    for (uint32_t i = 0; i < m_awakeEntList.count(); ++i) {
        Ent* ent = m_awakeEntList[i];
        if (predicate(ent, hide)) {
            ent->setHidden(hide);
            ent->setGhost(hide);
        }
    }
}

// World bounds ----------------------------------------------------------------------------------

namespace {

// The outer half extents a universe starts with: the default inner ones × 1.2 in single precision.
const vector3 kDefaultOuterBounds(240000.015625f, 120000.0078125f, 240000.015625f);

}  // namespace

void Universe::setWorldBoundsInner(const vector3& origin, const vector3& inner)
{
    m_worldBoundsOrigin = origin;
    m_worldBoundsInner = inner;
    // The outer bounds follow the inner ones only while they still hold the exact default. Inner
    // half extents of (100000, 50000, 100000) then give about (120000, 60000, 120000); once the
    // outer ones differ from the default, later calls leave them alone.
    if (m_worldBoundsOuter.x == kDefaultOuterBounds.x && m_worldBoundsOuter.y == kDefaultOuterBounds.y &&
        m_worldBoundsOuter.z == kDefaultOuterBounds.z)
        m_worldBoundsOuter = vector3(inner.x * 1.2f, inner.y * 1.2f, inner.z * 1.2f);
}

void Universe::setWorldBoundsOuter(const vector3&, const vector3& outer) { m_worldBoundsOuter = outer; }

// Clips a point, relative to the centre, to an upright elliptical cylinder. Height is clamped by
// itself, and x and z are drawn straight towards the axis. With half extents (100, 50, 200), the
// point (100, 60, 200) has e = 2 and becomes about (70.7, 50, 141.4). The half extents must not be
// zero, as they are divisors.
bool Universe::clipToCylindricalVolume(const vector3& half, vector3& p)
{
    bool moved = false;
    if (p.y / half.y > 1.0f) {
        p.y = half.y;
        moved = true;
    } else if (p.y / half.y < -1.0f) {
        p.y = -half.y;
        moved = true;
    }
    const float ex = p.x / half.x;
    const float ez = p.z / half.z;
    const float e = ex * ex + ez * ez;
    if (e > 1.0f) {
        const float root = std::sqrt(e);
        p.x = p.x / root;
        p.z = p.z / root;
        moved = true;
    }
    return moved;
}

bool Universe::clipToWorldBoundsInner(vector3& p) const
{
    vector3 local = p - m_worldBoundsOrigin;
    const bool moved = clipToCylindricalVolume(m_worldBoundsInner, local);
    p = local + m_worldBoundsOrigin;
    return moved;
}

bool Universe::clipToWorldBoundsOuter(vector3& p) const
{
    vector3 local = p - m_worldBoundsOrigin;
    const bool moved = clipToCylindricalVolume(m_worldBoundsOuter, local);
    p = local + m_worldBoundsOrigin;
    return moved;
}

// Points exactly on the border count as inside, in agreement with clipToCylindricalVolume, which
// does not move them.
bool Universe::isOutsideWorldBoundsOuter(const vector3& p) const
{
    const vector3 d = p - m_worldBoundsOrigin;
    if (std::fabs(d.y) > m_worldBoundsOuter.y)
        return true;
    const float ex = d.x / m_worldBoundsOuter.x;
    const float ez = d.z / m_worldBoundsOuter.z;
    return ex * ex + ez * ez > 1.0f;
}

// Clips the end of a movement along its own line instead of towards the axis. With a = c = 100,
// going from the centre to x = 200 gives crossings at 100 and -100, and the end becomes x = 100.
bool Universe::clipToWorldBounds(const vector3& from, vector3& to) const
{
    const float a = m_worldBoundsInner.x;
    const float b = m_worldBoundsInner.y;
    const float c = m_worldBoundsInner.z;
    const vector3 f = from - m_worldBoundsOrigin;
    vector3 t = to - m_worldBoundsOrigin;
    // Scaling z by a / c turns the ellipse into a circle of radius a, where the line's crossings
    // have a closed form; `fromCircle` scales their z back.
    const float toCircle = a / c;
    const float x1 = f.x, z1 = f.z * toCircle;
    const float x2 = t.x, z2 = t.z * toCircle;
    const float dx = x2 - x1;
    const float dz = z2 - z1;
    const float r2 = dx * dx + dz * dz;
    if (r2 == 0.0f) {
        // A purely vertical movement has no line across the ellipse to clip along.
        const bool moved = clipToCylindricalVolume(m_worldBoundsInner, t);
        to = t + m_worldBoundsOrigin;
        return moved;
    }
    const float D = x1 * z2 - x2 * z1;
    const float disc = a * a * r2 - D * D;
    if (disc < 0.0f) {
        to = vector3(from.x, to.y, from.z);
        return false;
    }
    const float root = std::sqrt(disc);
    // Zero must count as positive here: with a sign of 0, a movement along x would get the same x
    // for both crossings.
    const float s = dz < 0.0f ? -1.0f : 1.0f;
    const float fromCircle = c / a;
    const float xa = (D * dz + s * dx * root) / r2;
    const float xb = (D * dz - s * dx * root) / r2;
    const float za = (-D * dx + std::fabs(dz) * root) / r2 * fromCircle;
    const float zb = (-D * dx - std::fabs(dz) * root) / r2 * fromCircle;
    bool moved = false;
    // The crossings come in either order, depending on the direction of the movement, so both
    // orders are tested.
    const bool xInside = (t.x >= xa && t.x <= xb) || (t.x >= xb && t.x <= xa);
    const bool zInside = (t.z >= za && t.z <= zb) || (t.z >= zb && t.z <= za);
    if (!xInside || !zInside) {
        // The line has no ends in this calculation, so of its two crossings the one nearer to the
        // wanted end is taken.
        const float da = (xa - t.x) * (xa - t.x) + (za - t.z) * (za - t.z);
        const float db = (xb - t.x) * (xb - t.x) + (zb - t.z) * (zb - t.z);
        if (db < da) {
            t.x = xb;
            t.z = zb;
        } else {
            t.x = xa;
            t.z = za;
        }
        moved = true;
    }
    if (t.y > b) {
        t.y = b;
        moved = true;
    } else if (t.y < -b) {
        t.y = -b;
        moved = true;
    }
    to = t + m_worldBoundsOrigin;
    return moved;
}
