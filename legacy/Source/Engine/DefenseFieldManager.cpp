/*
 * Raises, runs and lowers a ship's defense field, with the ship's animation state as the only
 * record of whether it is up. The ship and the field object are held as EntIDs and looked up anew
 * on each use, so either may have gone in the meantime. activateField creates the object and sets
 * the state, update moves it and counts the usage, and shutDownField undoes both. Listeners are
 * told through publish: 0 raised, 1 lowered, 2 collapsed, 3 close to collapse. displayField only
 * reads this state and keeps its effect handle apart.
 */
#include "Source/Engine/DefenseFieldManager.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Universe.h"

namespace {

// Both save and restore go through this table, so a new simulation member needs a row here. The
// effect handle has none, as it belongs to the view.
constexpr SaveData kDefenseFieldManagerRows[3] = {
    EntIDSaveRow::Row("m_owner", QV_SAVE_OFFSET(DefenseFieldManager, m_owner), SDF_Determ),
    EntIDSaveRow::Row("m_field", QV_SAVE_OFFSET(DefenseFieldManager, m_field), SDF_Determ),
    SaveRow::Plain("m_usage", QV_SAVE_OFFSET(DefenseFieldManager, m_usage), 4, 1, SDF_Determ),
};

// The share of the capacity at which the owner hears that the field is about to collapse.
constexpr float kFieldLowWarning = 0.8f;

}  // namespace

DefenseFieldManager::Data::~Data()
{
    if (m_effect != 0)
        SimHooks::effects().fieldEffectEnd(m_effect);
}

// m_owner has to be set first, since getStatic finds the type through the ship.
DefenseFieldManager::DefenseFieldManager(const EntID& ship) : SaveObject(true), m_owner(ship)
{
    const DefenseFieldManagerStatic* data = getStatic();
    if (data != nullptr && data->m_enabled)
        activateField();
}

DefenseFieldManager::DefenseFieldManager(SaveGameData*) : SaveObject(true) {}

// The field object goes first; m_data's destructor then ends the drawn effect.
DefenseFieldManager::~DefenseFieldManager() { killFieldObject(); }

Ship* DefenseFieldManager::ship() const { return m_owner.getShipPtr(); }

const DefenseFieldManagerStatic* DefenseFieldManager::getStatic() const
{
    const Ship* owner = ship();
    const ShipStatic* type = owner != nullptr ? owner->getShipStatic() : nullptr;
    return type != nullptr ? type->defenseFieldData.get() : nullptr;
}

// An id that leads to some other kind of entity gives null, which makes the cast valid.
DefenseField* DefenseFieldManager::getField() const
{
    Ent* ent = m_field.getEntPtr();
    return ent != nullptr && ent->getEntType() == EntType::DefenseField ? static_cast<DefenseField*>(ent) : nullptr;
}

bool DefenseFieldManager::fieldActive() const
{
    const Ship* owner = ship();
    const MadState* mad = owner != nullptr ? owner->getMadState() : nullptr;
    return mad != nullptr && mad->getState() == MADSTATE_DefenseFieldActivate;
}

bool DefenseFieldManager::canActivate() const
{
    const DefenseFieldManagerStatic* data = getStatic();
    // True implies that the ship exists, because the type's data is reached through it;
    // activateField relies on this when it uses owner unchecked. The same holds for canShutDown
    // and shutDownField.
    return data != nullptr && !fieldActive() && m_usage <= data->activationMaximum();
}

bool DefenseFieldManager::canShutDown() const
{
    const DefenseFieldManagerStatic* data = getStatic();
    return data != nullptr && fieldActive() && m_usage >= data->shutDownMinimum();
}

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
        field->makeDead(Ent::RD_None, 0);
    m_field = EntID();
}

void DefenseFieldManager::activateField()
{
    Ship* owner = ship();
    if (!canActivate() || owner->isDead())
        return;
    // An old object can still be here if the animation state was changed by something other than
    // shutDownField.
    killFieldObject();
    // The field is a newborn of this tick, filed awake as the factory's objects are.
    auto* field = new DefenseField(m_owner);
    field->Set(owner->getPosition(), getStatic()->radius());
    if (const Player* player = owner->getPlayerOwner())
        field->m_playerIndex = player->m_playerIndex;
    if (universe != nullptr) {
        universe->addAwakeEnt(field);
        universe->addToNewbornList(field);
    }
    m_field = field->getEntID();
    if (MadState* mad = owner->getMadState())
        mad->setState(MADSTATE_DefenseFieldActivate);
    publish(0);
}

void DefenseFieldManager::shutDownField()
{
    // Below the minimum usage the field stays up; for a ship still unable to use it, update tries
    // again on the next tick.
    if (!canShutDown())
        return;
    const DefenseFieldManagerStatic* data = getStatic();
    publish(m_usage >= data->capacity() ? 2 : 1);
    killFieldObject();
    if (MadState* mad = ship()->getMadState())
        mad->setState(MADSTATE_DefenseFieldDeActivate);
}

void DefenseFieldManager::update(float)
{
    Ship* owner = ship();
    const DefenseFieldManagerStatic* data = getStatic();
    if (owner == nullptr || data == nullptr)
        return;
    if (DefenseField* field = getField())
        field->Set(owner->getPosition(), data->radius());
    if (!fieldActive()) {
        // The multiplier works in opposite directions: at 2, a use of 3 per step adds 6 while a
        // recovery of 3 per step takes off 1.5.
        m_usage -= data->recoveryPerStep() / owner->getMultiplier(DEFENSEFIELDTIME);
        if (m_usage < 0.0f)
            m_usage = 0.0f;
        return;
    }
    // A ship that may not use its field lowers it, and the tick still counts against it.
    if (!owner->isCurrentlyAble(AB_DefenseField))
        shutDownField();
    const float inc = owner->getMultiplier(DEFENSEFIELDTIME) * data->usePerStep();
    const float warning = kFieldLowWarning * data->capacity();
    // Fires only on the tick that crosses the mark. With a capacity of 100 the mark is 80: going
    // from 79 to 81 warns, and at 81 the first test fails from then on.
    if (m_usage < warning && m_usage + inc > warning)
        publish(3);
    m_usage += inc;
    if (m_usage > data->capacity()) {
        // Capped so that recovery starts from the capacity and not from the overshoot.
        m_usage = data->capacity();
        shutDownField();
    }
}

void DefenseFieldManager::displayField()
{
    Ship* owner = ship();
    const DefenseFieldManagerStatic* data = getStatic();
    if (owner == nullptr || data == nullptr || !fieldActive()) {
        if (m_data.m_effect != 0)
            SimHooks::effects().fieldEffectEnd(m_data.m_effect);
        // Zeroed so that neither the next call nor the destructor ends the same effect twice.
        m_data.m_effect = 0;
        return;
    }
    m_data.m_effect = SimHooks::effects().fieldEffect(m_data.m_effect, owner, data->m_effectName.c_str(), data->radius());
}

bool DefenseFieldManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kDefenseFieldManagerRows>(data, *this, "DefenseFieldManager", this, type);
}

bool DefenseFieldManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "DefenseFieldManager", this, kDefenseFieldManagerRows);
}
