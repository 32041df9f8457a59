/*
 * Decides which projectiles a ship's defense field stops, and keeps and saves the field's sphere.
 * Each doCollision overload packs its projectile into one common form for collide, which asks
 * decided for a remembered or allied answer and only then lets decide roll against the weapon's
 * penetration. The outcome goes into one of two selections, so a later contact with the same
 * projectile draws no new random number. The rolls use the deterministic stream, so an added or
 * skipped draw shifts the results that follow it.
 */
#include "Source/Engine/Ent/DefenseField/DefenseField.h"

#include <cstring>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponTargetAccess.h"
#include "Source/Engine/WeaponStatic.h"

namespace {

// The objects' deterministic stream: lightning intervals and field rolls.
constexpr int32_t kObjectRandomStream = 7;

}  // namespace

uint32_t DefenseField::s_living = 0;

// The size is repeated in the header's declaration, so a new row changes both. The sphere's row
// has offset 0 because its two functions take the whole field, not one member.
constexpr SaveData DefenseField::s_rows[5] = {
    SaveRow::Embedded<Selection>("m_ignoredEnts", QV_SAVE_OFFSET(DefenseField, m_ignoredEnts), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_blockedEnts", QV_SAVE_OFFSET(DefenseField, m_blockedEnts), 1, SDF_Determ),
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(DefenseField, m_playerIndex), 4, 1, SDF_Determ),
    SaveRow::Kind("m_ownerID", QV_SAVE_OFFSET(DefenseField, m_ownerID), SDT_EntID, 1, 4, SDF_Determ),
    // Where the sphere is and how big: the collisions of the ticks before the manager moves it
    // again meet the sphere the field had.
    SaveRow::Custom("m_sphere", 0, &DefenseField::SaveSphere, &DefenseField::LoadSphere, SDF_Determ),
};

DefenseField::DefenseField(const EntID& owner)
    : EntOwnTransform<Ent>(EntType::DefenseField, "DefenseField", true), m_ownerID(owner)
{
    setLocalFlag(LF_NotSelectable, true);
    // The count is compared before it goes up, so the effect is precached only by a field made
    // while no other is living, and again after the count has fallen back to 0.
    if (s_living++ == 0)
        SimHooks::effects().precache(kHitEffect);
}

DefenseField::DefenseField(SaveGameData* data) : EntOwnTransform<Ent>(EntType::DefenseField, data)
{
    setLocalFlag(LF_NotSelectable, true);
    // The restore constructor has to count too, since the destructor lowers the count for every
    // field.
    if (s_living++ == 0)
        SimHooks::effects().precache(kHitEffect);
}

DefenseField::~DefenseField() { --s_living; }

void DefenseField::Set(const vector3& centre, float radius)
{
    m_position = centre;
    boundingSphere = Collision::Sphere(centre, radius);
    // Both boxes derive from the sphere, so it is set first, and the proxies are updated last,
    // once the new bounds are in place.
    boundingSphere.ComputeAABB(box);
    orientedBox.Set(box.Min, box.Max);
    UpdateCollisionProxies();
}

bool DefenseField::update(float dt)
{
    if (!isDead()) {
        Ship* owner = m_ownerID.getShipPtr();
        const DefenseFieldManager* manager = owner != nullptr ? owner->getDefenseFieldManager() : nullptr;
        // A missing owner leaves the manager null, so one test covers a lost ship, a ship without
        // a manager and a field that its manager has replaced.
        if (manager == nullptr || manager->getField() != this)
            makeDead(RD_None, 0, nullptr);
    }
    return Ent::update(dt);
}

// ---- Projectiles ----

float DefenseField::roll() { return randomUnit(randomStreams->stream(kObjectRandomStream).hashRandom()) * 100.0f; }

bool DefenseField::decided(const Projectile& p, bool& stopped)
{
    // Remembered fates come before the alliance test, so a projectile already stopped stays
    // stopped even if its player becomes allied later.
    if (m_ignoredEnts.has(p.ent)) {
        stopped = false;
        return true;
    }
    if (m_blockedEnts.has(p.ent)) {
        stopped = true;
        return true;
    }
    if (Alliance::isAllied(p.playerIndex, m_playerIndex)) {
        pass(p);
        stopped = false;
        return true;
    }
    return false;
}

void DefenseField::hitEffect(const char* name, const vector3& point) const
{
    // The effect faces away from the centre, along (point - centre), +z where they coincide.
    if (name == nullptr || name[0] == '\0')
        return;
    // With the centre at the origin and the point at (0, 3, 4), the length is 5 and the direction
    // (0, 0.6, 0.8). The zero test avoids a division by zero.
    const vector3 out = point - getPosition();
    const float length = out.length();
    SimHooks::effects().defenseFieldHit(name, point, length > 0.0f ? out / length : vector3(0.0f, 0.0f, 1.0f));
}

void DefenseField::block(const Projectile& p)
{
    m_blockedEnts.push_back(p.ent);
    // An instant hit (kind 2) is not killed here, so its entry in m_blockedEnts is what gives the
    // same answer if it meets the field again.
    if (p.kind != 2)
        p.ent->kill();
}

bool DefenseField::decide(const Projectile& p, const Collision::QV2_Point& contact)
{
    const float penetration = p.weapon != nullptr ? p.weapon->m_penetration : 0.0f;
    // A penetration of 30 passes on a roll of 30 or less, and 100 always passes because rolls stay
    // below 100. A projectile without a weapon record counts as 0.
    if (penetration >= roll()) {
        pass(p);
        return false;
    }
    block(p);
    hitEffect(kHitEffect, contact.Position);
    callDefenseSpeech(p.shooter);
    return true;
}

bool DefenseField::collide(const Projectile& p, const Collision::QV2_Point& contact)
{
    if (p.ent == nullptr)
        return false;
    bool stopped = false;
    // The result says only that a fate is known; which one is in stopped. Calling decide
    // regardless would roll a second time for the same projectile.
    if (decided(p, stopped))
        return stopped;
    return decide(p, contact);
}

bool DefenseField::doCollision(Missile* missile, const Collision::QV2_Point& contact)
{
    if (missile == nullptr)
        return false;
    return collide({missile, missile->getPlayerIndex(), missile->getWeaponStatic(), missile->getFireStatic(),
                    missile->getOwnerShip(), 0},
                   contact);
}

bool DefenseField::doCollision(Bullet* bullet, const Collision::QV2_Point& contact)
{
    if (bullet == nullptr)
        return false;
    return collide({bullet, bullet->m_playerIndex, bullet->getWeaponStatic(), bullet->getFireStatic(),
                    bullet->getOwnerShip(), 1},
                   contact);
}

bool DefenseField::doCollision(InstantHit* beam, const Collision::QV2_Point& contact)
{
    if (beam == nullptr)
        return false;
    return collide(
        {beam, beam->m_playerIndex, beam->getWeaponStatic(), beam->getFireStatic(), beam->getOwnerShip(), 2}, contact);
}

void DefenseField::callDefenseSpeech(Ship* shooter) const { speak(shooter, kSpeechDefenseField); }

// ---- Saving ----

bool DefenseField::SaveSphere(void* member, SaveGameData* data, SaveType)
{
    const auto* field = static_cast<const DefenseField*>(member);
    const Collision::Sphere& sphere = field->boundingSphere;
    // Four floats, x, y, z and radius, make the 16 bytes that LoadSphere reads back in the same
    // order.
    const float values[4] = {sphere.Center.x, sphere.Center.y, sphere.Center.z, sphere.Radius};
    uint8_t bytes[sizeof values];
    std::memcpy(bytes, values, sizeof bytes);
    return data->getStream()->writeEntry(bytes, sizeof bytes);
}

bool DefenseField::LoadSphere(void* member, SaveGameData* data)
{
    auto* field = static_cast<DefenseField*>(member);
    uint8_t bytes[16] = {};
    data->getStream()->readEntry(bytes, sizeof bytes);
    float values[4];
    std::memcpy(values, bytes, sizeof values);
    field->m_position = vector3(values[0], values[1], values[2]);
    field->boundingSphere = Collision::Sphere(field->m_position, values[3]);
    return true;
}

bool DefenseField::save(SaveGameData* data, SaveType type)
{
    // The field's own rows are written before the base's data, and restore reads them in that same
    // order. A failure in the first part skips the second.
    return SaveTable::saveOf<DefenseField::s_rows>(data, *this, "DefenseField", this, type) && Ent::save(data, type);
}

bool DefenseField::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "DefenseField", this, s_rows) && Ent::restore(data);
}

void DefenseField::postRestore(SaveGameData* data)
{
    // The base's rebuild takes the type's radius where there is a type: the saved sphere stands.
    const Collision::Sphere sphere = boundingSphere;
    Ent::postRestore(data);
    // The oriented box is worked out again from the sphere put back here, so that the two agree.
    boundingSphere = sphere;
    Collision::AABB extent;
    sphere.ComputeAABB(extent);
    orientedBox.Set(extent.Min, extent.Max);
}
