/*
 * Raises, drains, lowers and recovers a ship's defense field, with update doing the work of each
 * tick. Whether the field is up is read from the ship's state through fieldActive, while m_usage
 * carries the drain and m_field names the sphere object. Orders go through activateField and
 * shutDownField, which test the usage limits, change the object and the ship's state together and
 * publish the change. The ship and the field are held as ids and looked up on each use, so either
 * may turn out to be gone.
 */
#include "Source/Engine/DefenseFieldManager.h"

#include "Source/Engine/AbilityManagerAccess.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"

// save and restore both use this table, so a member added here is covered by both.
constexpr SaveData DefenseFieldManager::s_rows[3] = {
    AbilityManagerAccess::EntIDRow("m_owner", QV_SAVE_OFFSET(DefenseFieldManager, m_owner)),
    AbilityManagerAccess::EntIDRow("m_field", QV_SAVE_OFFSET(DefenseFieldManager, m_field)),
    SaveRow::Plain("m_usage", QV_SAVE_OFFSET(DefenseFieldManager, m_usage), 4, 1, SDF_Determ),
};

DefenseFieldManager::DefenseFieldManager(const EntID& ship)
    : SaveObject(AbilityManagerAccess::SavedWith(ship)), m_owner(ship)
{
    // m_owner is already set at this point, which getStatic and activateField need to find the
    // ship.
    const DefenseFieldManagerStatic* data = getStatic();
    if (data != nullptr && data->m_enabled)
        activateField();
}

DefenseFieldManager::DefenseFieldManager(SaveGameData*) : SaveObject(true) {}

// Ends only the field object; the ship's state is left alone and nothing is published.
DefenseFieldManager::~DefenseFieldManager() { killFieldObject(); }

Ship* DefenseFieldManager::ship() const { return m_owner.getShipPtr(); }

// Null when the ship is gone, has no type or its type has no defense-field record.
const DefenseFieldManagerStatic* DefenseFieldManager::getStatic() const
{
    const Ship* owner = ship();
    const ShipStatic* type = owner != nullptr ? owner->getShipStatic() : nullptr;
    return type != nullptr ? type->defenseFieldData.get() : nullptr;
}

DefenseField* DefenseFieldManager::getField() const { return static_cast<DefenseField*>(m_field.getEntPtr()); }

bool DefenseFieldManager::fieldActive() const
{
    return AbilityManagerAccess::FieldStateOn(ship());
}

// The limit is inclusive: with a maximum of 30, a usage of 30 may still raise the field and 31 may
// not.
bool DefenseFieldManager::canActivate() const
{
    const DefenseFieldManagerStatic* data = getStatic();
    return !fieldActive() && data != nullptr && m_usage <= data->activationMaximum();
}

bool DefenseFieldManager::canShutDown() const
{
    const DefenseFieldManagerStatic* data = getStatic();
    return fieldActive() && data != nullptr && m_usage >= data->shutDownMinimum();
}

// Status 0 is raised, 1 lowered, 2 collapsed at capacity, and 3 a warning from update while the
// field is still up.
void DefenseFieldManager::publish(int32_t status) const
{
    Ship* owner = ship();
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(
            GameEvent_DefenseFieldStatusChange(owner != nullptr ? owner->getPlayerOwner() : nullptr, status, owner));
}

void DefenseFieldManager::killFieldObject()
{
    DefenseField* field = getField();
    if (field != nullptr && !field->isDead())
        AbilityManagerAccess::EndField(field);
    // The id is cleared even when the object is already dead or gone, so no stale id is kept.
    m_field = EntID();
}

void DefenseFieldManager::activateField()
{
    Ship* owner = ship();
    // canActivate also proves that the type record exists, which the radius call below depends on.
    if (!canActivate() || owner == nullptr || owner->isDead())
        return;
    // Ends any object left from before, so the manager never loses track of one by overwriting its
    // id.
    killFieldObject();
    DefenseField* field = AbilityManagerAccess::MakeField(owner, getStatic()->radius(), m_owner);
    if (field != nullptr) {
        if (const Player* player = owner->getPlayerOwner())
            field->m_playerIndex = player->m_playerIndex;
        m_field = field->getEntID();
    }
    AbilityManagerAccess::EnterFieldState(owner, true);
    publish(0);
}

void DefenseFieldManager::shutDownField(bool force)
{
    if (!force && !canShutDown())
        return;
    const DefenseFieldManagerStatic* data = getStatic();
    // The status comes from the usage alone, so a forced shutdown below capacity reports 1.
    publish(data != nullptr && m_usage >= data->capacity() ? 2 : 1);
    killFieldObject();
    if (Ship* owner = ship())
        AbilityManagerAccess::EnterFieldState(owner, false);
}

void DefenseFieldManager::update(float)
{
    Ship* owner = ship();
    const DefenseFieldManagerStatic* data = getStatic();
    if (owner == nullptr || owner->isDead() || data == nullptr)
        return;
    if (DefenseField* field = getField())
        field->Set(owner->getPosition(), data->radius());
    if (!fieldActive()) {
        // The multiplier works against the ship both ways: at 2, a usage rate of 4 becomes 8,
        // while a recovery rate of 4 becomes 2.
        m_usage -= data->recoveryRate() / owner->getMultiplier(DEFENSEFIELDTIME) * UniverseDOTMultiplier;
        if (m_usage < 0.0f)
            m_usage = 0.0f;
        return;
    }
    // A ship that may not use its field now lowers it as soon as the shut-down minimum allows.
    if (!owner->isCurrentlyAble(AB_DefenseField))
        shutDownField(false);
    const float gain = data->usageRate() * owner->getMultiplier(DEFENSEFIELDTIME);
    const float warning = 0.8f * data->capacity();
    if (m_usage < warning && m_usage + gain > warning)
        publish(3);
    m_usage += gain * UniverseDOTMultiplier;
    if (m_usage > data->capacity()) {
        // Clamped before the shutdown, so that the usage equals the capacity there and status 2 is
        // published.
        m_usage = data->capacity();
        shutDownField(false);
    }
}

// The loss per tick, as update applies it, times the ticks per second.
float DefenseFieldManager::recoveryPerSecond() const
{
    const Ship* owner = ship();
    const DefenseFieldManagerStatic* data = getStatic();
    if (owner == nullptr || data == nullptr)
        return 0.0f;
    return data->recoveryRate() / owner->getMultiplier(DEFENSEFIELDTIME) * UniverseDOTMultiplier * UniverseUpdateRate;
}

// A usage of 60 recovering at 20 per second gives 3 seconds. A type record implies a ship, so the
// divisor is not the 0 that recoveryPerSecond returns without one.
float DefenseFieldManager::getTimeToActivate() const
{
    if (fieldActive() || m_usage == 0.0f || getStatic() == nullptr)
        return -1.0f;
    return m_usage / recoveryPerSecond();
}

// Counts from full capacity whatever the current usage, so an interface can set the remaining time
// against it.
float DefenseFieldManager::getMaxTimeToActivate() const
{
    const DefenseFieldManagerStatic* data = getStatic();
    if (fieldActive() || data == nullptr)
        return -1.0f;
    return data->capacity() / recoveryPerSecond();
}

// A usage of 25 out of 100 gives 0.75. Without a record or with zero capacity it gives 1, which
// also avoids the division.
float DefenseFieldManager::getCurrentUsage() const
{
    const DefenseFieldManagerStatic* data = getStatic();
    return data != nullptr && data->capacity() != 0.0f ? 1.0f - m_usage / data->capacity() : 1.0f;
}

bool DefenseFieldManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<DefenseFieldManager::s_rows>(data, *this, "DefenseFieldManager", this, type);
}

bool DefenseFieldManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "DefenseFieldManager", this, s_rows);
}
