// A subsystem's states, which both editions' subsystems go through alike: made on its type,
// deploying and recycling through their animations, active, inactive after damage and back, dead;
// the owner told when it starts and stops working. How a recycle without its animation ends and how an animation is
// started are each edition's own (SubSystem.cpp).
#include <strings.h>

#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

void SubSystem::startOnType(const char* name)
{
    m_staticInfoId = Qv2Identify::GetEntStaticId(name != nullptr ? name : "");
    setupWeapons();
    tellOwner(true);
    // Nothing hurts it before it sits on a hardpoint.
    setInvincible(true);
}

void SubSystem::RemoveFromSimulation()
{
    cleanUpWeapons();
    EntWithMesh::RemoveFromSimulation();
}

void SubSystem::tellOwner(bool active)
{
    if (m_playerOwner == nullptr)
        return;
    if (active)
        m_playerOwner->SubSystemActivated(this);
    else
        m_playerOwner->SubSystemDeactivated(this);
}

void SubSystem::SetState(SubSystemState state)
{
    if (state == m_state || state < SS_Deploying || state > SS_Dead)
        return;
    switch (state) {
    case SS_Deploying:
        if (startAnimation("Deploy")) {
            m_state = SS_Deploying;
        } else {
            tellOwner(true);
            m_state = SS_Active;
        }
        break;
    case SS_Recycling:
        if (startAnimation("Recycle"))
            m_state = SS_Recycling;
        else
            endWithoutRecycleAnimation();
        break;
    case SS_Active:
        tellOwner(true);
        m_state = SS_Active;
        break;
    case SS_Inactive:
    case SS_Dead:
        if (m_state == SS_Recycling || m_state == SS_Active)
            tellOwner(false);
        m_state = state;
        break;
    default:
        break;
    }
}

void SubSystem::animationNamedFinished(const char* name)
{
    if (name == nullptr)
        return;
    if (strcasecmp(name, "Deploy") == 0)
        SetState(SS_Active);
    else if (strcasecmp(name, "Recycle") == 0)
        SetState(SS_Dead);
}

bool SubSystem::returnFromInactivity(float dt)
{
    if (m_state != SS_Inactive)
        return false;
    m_currentInactiveTime += dt;
    const SubSystemStatic* type = getSubSystemStatic();
    if (type == nullptr || !(m_currentInactiveTime > type->inactiveTimeAfterDamage))
        return false;
    SetState(SS_Active);
    forceCurrentHealthTo(type->activateHealthPercentage * getMaxHealth());
    publishEvent(3);
    return true;
}

bool SubSystem::endActiveAtNoHealth(int32_t healthType)
{
    if (m_state != SS_Active || !(getCurrentHealth() <= 0.0f))
        return false;
    if (healthType == HP_DESTROYABLE) {
        BlowUp();
        return true;
    }
    if (healthType == HP_DAMAGEABLE) {
        SetState(SS_Inactive);
        m_currentInactiveTime = 0.0f;
    }
    return false;
}
