#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Mathlib/matrix3.h"

const WeaponTargetInfo WeaponTargetInfo::zero{};

struct WeaponTargetInfoSaveAccess {
    static const SaveData rows[4];
};

constexpr SaveData WeaponTargetInfoSaveAccess::rows[4] = {
    SaveRow::Kind("m_entID", QV_SAVE_OFFSET(WeaponTargetInfo, m_entID), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_localPoint", QV_SAVE_OFFSET(WeaponTargetInfo, m_localPoint), 4, 3, SDF_Determ),
    SaveRow::Plain("m_localNormal", QV_SAVE_OFFSET(WeaponTargetInfo, m_localNormal), 4, 3, SDF_Determ),
    SaveRow::Plain("m_rangeTarget", QV_SAVE_OFFSET(WeaponTargetInfo, m_rangeTarget), 4, 3, SDF_Determ),
};

WeaponTargetInfo::WeaponTargetInfo(Ent* object, const vector3& localPoint, const vector3& localNormal,
                                   const vector3& rangeTarget)
{
    if (object != nullptr) {
        m_entID = object->getEntID();
        m_localPoint = localPoint;
        m_localNormal = localNormal;
        m_rangeTarget = rangeTarget;
    }
}

void WeaponTargetInfo::reset(Ent* object, const vector3& localPoint, const vector3& localNormal,
                             const vector3& rangeTarget)
{
    m_entID = object != nullptr ? object->getEntID() : EntID();
    m_localPoint = localPoint;
    m_localNormal = localNormal;
    m_rangeTarget = rangeTarget;
}

vector3 WeaponTargetInfo::getWSTargetPosition() const
{
    const Ent* object = getObject();
    if (object == nullptr)
        return vector3::zero;
    return object->getPosition() + m_localPoint * object->getCoordSys();
}

vector3 WeaponTargetInfo::getWSTargetNormal() const
{
    const Ent* object = getObject();
    return object != nullptr ? m_localNormal * object->getCoordSys() : vector3::zero;
}

vector3 WeaponTargetInfo::getWSTargetPositionPredicted(const vector3& from, float speed) const
{
    const Ent* object = getObject();
    if (object == nullptr)
        return vector3::zero;
    const vector3 point = object->getPosition() + m_localPoint * object->getCoordSys();
    const vector3 velocity = object->getVelocityOfBSPosition(m_localPoint);
    const float t1 = (point - from).length() / speed;
    const float t2 = (point + velocity * t1 - from).length() / speed;
    return point + velocity * t2;
}

vector3 WeaponTargetInfo::getWSTargetPosition(const Weapon& weapon) const
{
    if (weapon.leadsTarget() && weapon.getStatic() != nullptr)
        return getWSTargetPositionPredicted(weapon.getWSPosition(),
                                            weapon.getStatic()->m_fireSpeed * weapon.getBulletSpeedMultiplier());
    return getWSTargetPosition();
}

bool WeaponTargetInfo::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<WeaponTargetInfoSaveAccess::rows>(data, "WeaponTargetInfo", this, type);
}

bool WeaponTargetInfo::restore(SaveGameData* data)
{
    return data->readChunks("WeaponTargetInfo", this, WeaponTargetInfoSaveAccess::rows);
}
