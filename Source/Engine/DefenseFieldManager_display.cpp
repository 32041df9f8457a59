// The defense field's drawn effect: the view's alone, made, moved and ended through the effects'
// hooks; nothing here reaches the simulation.
#include "Source/Engine/DefenseFieldManager.h"

#include "Source/Engine/AbilityManagerAccess.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"

DefenseFieldManager::Data::~Data()
{
    if (m_effect != 0)
        SimHooks::effects().fieldEffectEnd(m_effect);
}

void DefenseFieldManager::displayField()
{
    Ship* owner = ship();
    const DefenseFieldManagerStatic* data = getStatic();
    if (owner == nullptr || data == nullptr || !fieldActive()) {
        if (m_data.m_effect != 0)
            SimHooks::effects().fieldEffectEnd(m_data.m_effect);
        m_data.m_effect = 0;
        return;
    }
    m_data.m_effect = SimHooks::effects().fieldEffect(m_data.m_effect, owner, data->m_effectName.c_str(), data->radius());
}
