#include "Source/Engine/Ent/DefenseField/DefenseField.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponResult.h"

// The saved members: the fates so far, the owner, and the sphere the collisions of the steps
// before the manager moves it again meet.
struct DefenseFieldSaveAccess {
    static constexpr SaveData rows[] = {
        SaveRow::Embedded<Selection>("m_ignoredEnts", QV_SAVE_OFFSET(DefenseField, m_ignoredEnts), 1, SDF_Determ),
        SaveRow::Embedded<Selection>("m_blockedEnts", QV_SAVE_OFFSET(DefenseField, m_blockedEnts), 1, SDF_Determ),
        SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(DefenseField, m_playerIndex), 4, 1, SDF_Determ),
        EntIDSaveRow::Row("m_ownerID", QV_SAVE_OFFSET(DefenseField, m_ownerID), SDF_Determ),
        SaveRow::Plain("m_centre", QV_SAVE_OFFSET(DefenseField, boundingSphere.Center), 4, 3, SDF_Determ),
        SaveRow::Plain("m_radius", QV_SAVE_OFFSET(DefenseField, boundingSphere.Radius), 4, 1, SDF_Determ),
    };
};

namespace {

// The weapon's field penetration chance (the first number of its penetration settings); fire or a
// missile of no known weapon gets through nothing.
float FieldPenetrationChance(const WeaponStatic* type) { return type != nullptr ? type->penetration : 0.0f; }

}  // namespace

DefenseField::DefenseField(const EntID& owner)
    : EntOwnTransform<Ent>(EntType::DefenseField, "DefenseField", true), m_ownerID(owner)
{
    setLocalFlag(LF_NotSelectable, true);
}

DefenseField::DefenseField(SaveGameData* data) : EntOwnTransform<Ent>(EntType::DefenseField, data) {}

void DefenseField::Set(const vector3& centre, float radius)
{
    m_position = centre;
    boundingSphere = Collision::Sphere(centre, radius);
    // The broad phase finds the field by the cube round its sphere.
    box = Collision::AABB(centre - vector3(radius, radius, radius), centre + vector3(radius, radius, radius));
    UpdateCollisionProxies();
}

namespace {

// The ids of a list's members.
std::vector<uint32_t> IdsOf(const Selection& list)
{
    std::vector<uint32_t> ids;
    for (const Ent* member : list)
        ids.push_back(member != nullptr ? member->getID() : 0u);
    return ids;
}

// Drops the members whose id no longer names them (their objects were deleted). Lists read from a
// save come without ids: their members are the live objects the save named.
void DropGone(Selection& list, std::vector<uint32_t>& ids)
{
    if (ids.size() != list.count())
        ids = IdsOf(list);
    for (size_t i = ids.size(); i-- > 0;) {
        Ent* member = list[static_cast<uint32_t>(i)];
        if (EntID(ids[i]).getEntPtr() != member) {
            list.remove(member);
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace

void DefenseField::forgetGoneFire()
{
    DropGone(m_ignoredEnts, m_ignoredIds);
    DropGone(m_blockedEnts, m_blockedIds);
}

void DefenseField::remember(Selection& list, std::vector<uint32_t>& ids, Ent* fire)
{
    list.push_back(fire);
    ids.push_back(fire->getID());
}

bool DefenseField::judge(const Fire& fire, const vector3& point)
{
    if (fire.ent == nullptr)
        return false;
    forgetGoneFire();
    if (m_ignoredEnts.has(fire.ent))
        return false;
    if (m_blockedEnts.has(fire.ent))
        return true;
    if (!Alliance::isAllied(fire.playerIndex, m_playerIndex) && defenseFieldStops(fire.penetrationChance)) {
        remember(m_blockedEnts, m_blockedIds, fire.ent);
        if (fire.killable)
            fire.ent->kill();
        const vector3 out = point - getPosition();
        const float length = out.length();
        SimHooks::effects().defenseFieldHit(kHitEffect, point, length > 0.0f ? out / length : vector3(0.0f, 0.0f, 1.0f));
        callDefenseSpeech(fire.shooter);
        return true;
    }
    remember(m_ignoredEnts, m_ignoredIds, fire.ent);
    return false;
}

bool DefenseField::doCollision(WeaponFire* fire, const vector3& point)
{
    if (fire == nullptr)
        return false;
    return judge({fire, fire->m_playerIndex, FieldPenetrationChance(fire->getWeaponStatic()),
                  fire->m_type != WFT_InstantHit, fire->getOwnerShip()},
                 point);
}

bool DefenseField::doCollision(Missile* missile, const vector3& point)
{
    if (missile == nullptr)
        return false;
    return judge({missile, missile->getPlayerIndex(), FieldPenetrationChance(missile->getWeaponStatic()), true,
                  missile->getOwnerShip()},
                 point);
}

void DefenseField::callDefenseSpeech(Ship* shooter) const { speak(shooter, kSpeechDefenseField); }

bool DefenseField::save(SaveGameData* data, SaveType type)
{
    forgetGoneFire();
    return SaveTable::saveOf<DefenseFieldSaveAccess::rows>(data, *this, "DefenseField", this, type) &&
           Ent::save(data, type);
}

bool DefenseField::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "DefenseField", this, DefenseFieldSaveAccess::rows) && Ent::restore(data);
}

void DefenseField::postRestore()
{
    // The base may rebuild the sphere from a type: the saved one stands.
    const Collision::Sphere sphere = boundingSphere;
    Ent::postRestore();
    Set(sphere.Center, sphere.Radius);
}
