// What a legacy gun, shot or missile aims at, as far as the missiles reach it: an object (held by
// id, so a dead target simply yields no object), a point and a surface normal in that object's
// frame, and a world position for range. A small value type, copied freely. Its world-space
// questions and the weapons' uses come with the legacy weapon fire. Game thread only.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"

class Ent;

// stand-in: qv_weapons_prevel
struct WeaponTargetInfo : public Saveable {
    WeaponTargetInfo() = default;
    WeaponTargetInfo(Ent* object, const vector3& localPoint, const vector3& localNormal, const vector3& rangeTarget)
    {
        reset(object, localPoint, localNormal, rangeTarget);
    }
    WeaponTargetInfo(const WeaponTargetInfo& other) = default;
    WeaponTargetInfo& operator=(const WeaponTargetInfo& other) = default;

    void reset(Ent* object, const vector3& localPoint, const vector3& localNormal, const vector3& rangeTarget);
    // The target's object when it is alive, else null.
    Ent* getObject() const { return m_entID.getAliveEntPtr(); }
    bool hasTargetObject() const { return getObject() != nullptr; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "WeaponTargetInfo"; }
    bool isDeterministic() const override { return true; }

    EntID m_entID;
    vector3 m_localPoint;
    vector3 m_localNormal;
    vector3 m_rangeTarget;
};

struct WeaponTargetInfoRows {
    static constexpr SaveData rows[4] = {
        EntIDSaveRow::Row("m_entID", QV_SAVE_OFFSET(WeaponTargetInfo, m_entID), SDF_Determ),
        SaveRow::Plain("m_localPoint", QV_SAVE_OFFSET(WeaponTargetInfo, m_localPoint), 12, 1, SDF_Determ),
        SaveRow::Plain("m_localNormal", QV_SAVE_OFFSET(WeaponTargetInfo, m_localNormal), 12, 1, SDF_Determ),
        SaveRow::Plain("m_rangeTarget", QV_SAVE_OFFSET(WeaponTargetInfo, m_rangeTarget), 12, 1, SDF_Determ),
    };
};

inline void WeaponTargetInfo::reset(Ent* object, const vector3& localPoint, const vector3& localNormal,
                                    const vector3& rangeTarget)
{
    m_entID = object != nullptr ? object->getEntID() : EntID();
    m_localPoint = localPoint;
    m_localNormal = localNormal;
    m_rangeTarget = rangeTarget;
}

inline bool WeaponTargetInfo::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<WeaponTargetInfoRows::rows>(data, "WeaponTargetInfo", this, type);
}

inline bool WeaponTargetInfo::restore(SaveGameData* data)
{
    return data->readChunks("WeaponTargetInfo", this, WeaponTargetInfoRows::rows);
}
