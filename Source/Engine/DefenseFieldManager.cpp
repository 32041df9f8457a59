#include "Source/Engine/DefenseFieldManager.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"

void DefenseFieldShieldStatic::makeEffects()
{
    clear();
    const float radius = m_values[0];
    const float dustCloud = m_values[1];
    const float nebula = m_values[2];
    if (dustCloud != 1.0f)
        addEffect(new ModifierMultiplier(DUSTCLOUDSENSITIVITY, OWNSHIPSWITHINRADIUS, AR_NONE, dustCloud, dustCloud, radius));
    if (nebula != 1.0f)
        addEffect(new ModifierMultiplier(NEBULASENSITIVITY, OWNSHIPSWITHINRADIUS, AR_NONE, nebula, nebula, radius));
}

constexpr SaveData DefenseFieldManager::s_rows[3] = {
    SaveRow::Kind("m_owner", QV_SAVE_OFFSET(DefenseFieldManager, m_owner), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_field", QV_SAVE_OFFSET(DefenseFieldManager, m_field), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_usage", QV_SAVE_OFFSET(DefenseFieldManager, m_usage), 4, 1, SDF_Determ),
};

DefenseFieldManager::DefenseFieldManager(const EntID& ship)
    : SaveObject(ship.getShipPtr() == nullptr || ship.getShipPtr()->isSaveable()), m_owner(ship)
{
    const DefenseFieldManagerStatic* data = getStatic();
    if (data != nullptr && data->m_enabled)
        activateField();
}

DefenseFieldManager::DefenseFieldManager(SaveGameData*) : SaveObject(true) {}

DefenseFieldManager::~DefenseFieldManager() { killFieldObject(); }

Ship* DefenseFieldManager::ship() const { return m_owner.getShipPtr(); }

const DefenseFieldManagerStatic* DefenseFieldManager::getStatic() const
{
    const Ship* owner = ship();
    const ShipStatic* type = owner != nullptr ? owner->getShipStatic() : nullptr;
    return type != nullptr ? type->defenseFieldData.get() : nullptr;
}

DefenseField* DefenseFieldManager::getField() const { return static_cast<DefenseField*>(m_field.getEntPtr()); }

bool DefenseFieldManager::fieldActive() const
{
    const Ship* owner = ship();
    return owner != nullptr && owner->madState(MADSTATE_DefenseFieldActivate);
}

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
        field->makeDead(Ent::RD_None, 0, nullptr);
    m_field = EntID();
}

void DefenseFieldManager::activateField()
{
    Ship* owner = ship();
    if (!canActivate() || owner == nullptr || owner->isDead())
        return;
    killFieldObject();
    DefenseField* field = EntFactory::instance()->createDefenseField(owner->getPosition(), getStatic()->radius(), m_owner);
    if (field != nullptr) {
        if (const Player* player = owner->getPlayerOwner())
            field->m_playerIndex = player->m_playerIndex;
        m_field = field->getEntID();
    }
    owner->setMadStateOn(MADSTATE_DefenseFieldActivate);
    publish(0);
}

void DefenseFieldManager::shutDownField(bool force)
{
    if (!force && !canShutDown())
        return;
    const DefenseFieldManagerStatic* data = getStatic();
    publish(data != nullptr && m_usage >= data->capacity() ? 2 : 1);
    killFieldObject();
    if (Ship* owner = ship())
        owner->setMadStateOn(MADSTATE_DefenseFieldDeActivate);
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
        m_usage = data->capacity();
        shutDownField(false);
    }
}

float DefenseFieldManager::recoveryPerSecond() const
{
    const Ship* owner = ship();
    const DefenseFieldManagerStatic* data = getStatic();
    if (owner == nullptr || data == nullptr)
        return 0.0f;
    return data->recoveryRate() / owner->getMultiplier(DEFENSEFIELDTIME) * UniverseDOTMultiplier * UniverseUpdateRate;
}

float DefenseFieldManager::getTimeToActivate() const
{
    if (fieldActive() || m_usage == 0.0f || getStatic() == nullptr)
        return -1.0f;
    return m_usage / recoveryPerSecond();
}

float DefenseFieldManager::getMaxTimeToActivate() const
{
    const DefenseFieldManagerStatic* data = getStatic();
    if (fieldActive() || data == nullptr)
        return -1.0f;
    return data->capacity() / recoveryPerSecond();
}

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
