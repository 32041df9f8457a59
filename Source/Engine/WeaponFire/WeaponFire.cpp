#include "Source/Engine/WeaponFire/WeaponFire.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"

namespace {

struct DamageLogEntry {
    Ent* ent;
    float amount;
};

constexpr int32_t kDamageLogSize = 32;
DamageLogEntry gDamageLog[kDamageLogSize];
// -1: the log is off.
int32_t gDamageLogCount = -1;

const SaveData kEventSaveData[] = {
    SaveRow::Kind("m_entFiring", QV_SAVE_OFFSET(WeaponFireEvent, m_entFiring), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_entBeingShot", QV_SAVE_OFFSET(WeaponFireEvent, m_entBeingShot), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_weaponName", QV_SAVE_OFFSET(WeaponFireEvent, m_weaponName), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_eventTriggered", QV_SAVE_OFFSET(WeaponFireEvent, m_eventTriggered), 1, 1, SDF_Determ),
};

}  // namespace

WeaponFire::WeaponFire(const char* typeName, int32_t type, int32_t playerIndex)
    : EntZeroMassBody(EntType::WeaponFire, typeName, true), m_type(type), m_playerIndex(playerIndex)
{
}

WeaponFire::WeaponFire(SaveGameData* data) : EntZeroMassBody(EntType::WeaponFire, data), m_type(0), m_playerIndex(-1) {}

// stand-in: qv_weapons
bool WeaponFire::update(float dt)
{
    StandIn::record("WeaponFire::update", getID());
    EntZeroMassBody::update(dt);
    return false;
}

// stand-in: qv_weapons
void WeaponFire::PerformCollisionDetection() { StandIn::record("WeaponFire::PerformCollisionDetection", getID()); }

// stand-in: qv_weapons
void WeaponFire::computeDscl() { StandIn::record("WeaponFire::computeDscl", getID()); }

void WeaponFire::configDamageLog(bool on) { gDamageLogCount = on ? 0 : -1; }

bool WeaponFire::damageLogOn() { return gDamageLogCount >= 0; }

void WeaponFire::addDamageLog(Ent* ent, float amount)
{
    if (gDamageLogCount < 0)
        return;
    for (int32_t i = 0; i < gDamageLogCount; ++i) {
        if (gDamageLog[i].ent == ent) {
            gDamageLog[i].amount += amount;
            return;
        }
    }
    if (gDamageLogCount < kDamageLogSize)
        gDamageLog[gDamageLogCount++] = DamageLogEntry{ent, amount};
}

float WeaponFire::findDamageLog(Ent* ent)
{
    for (int32_t i = 0; i < gDamageLogCount; ++i) {
        if (gDamageLog[i].ent == ent)
            return gDamageLog[i].amount;
    }
    return 0.0f;
}

WeaponFireEvent::WeaponFireEvent(const EntID& firing, const EntID& beingShot, const char* weaponName)
    : SaveObject(true), m_entFiring(firing), m_entBeingShot(beingShot), m_weaponName(weaponName)
{
}

WeaponFireEvent::WeaponFireEvent(SaveGameData*) : SaveObject(true) {}

bool WeaponFireEvent::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("WeaponFireEvent", this, kEventSaveData, type);
}

bool WeaponFireEvent::restore(SaveGameData* data)
{
    return data->readChunks("WeaponFireEvent", this, kEventSaveData);
}
