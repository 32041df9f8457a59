// A ship's two shields: hits, the bounds and regeneration, the timer that says a shield was hit.
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipStatic.h"

void Ship::enforceShieldBounds(ShieldType type)
{
    const float maximum = getMaxShield(type);
    if (m_shields[type] >= maximum)
        m_shields[type] = maximum;
    else if (m_shields[type] < 0.0f)
        m_shields[type] = 0.0f;
}

void Ship::takeDamageToShield(ShieldType type, float amount)
{
    m_shields[type] -= amount;
    m_shieldDamageTimers[type] = ControllerTuning::shieldDamageTimeout();
    enforceShieldBounds(type);
}

void Ship::regenerateShields(float dt)
{
    const ShipStatic* type = getShipStatic();
    if (type == nullptr)
        return;
    // The two factors are pure reads of the ship's state, nothing below changes them: read once,
    // they answer for every kind as getMaxShield and getMultiplier would.
    const float maxFactor = getMultiplier(MAXSHIELD);
    float regenFactor = 0.0f;
    bool regenRead = false;
    for (int32_t kind = Bullet; kind <= EMP; ++kind) {
        const float recharge = type->shieldRechargeTime[kind];
        const float maximum = type->shieldMax[kind];
        const float top = maximum * maxFactor;
        if (recharge > 0.0f && maximum > 0.0f) {
            if (!regenRead) {
                regenFactor = getMultiplier(SHIELDREGENERATIONRATE);
                regenRead = true;
            }
            float& shield = m_shields[kind];
            shield += top * dt / recharge * regenFactor;
            if (shield >= top)
                shield = top;
            else if (shield < 0.0f)
                shield = 0.0f;
        }
        // Regeneration does not wait for the timer: it only tells others the shield was hit.
        if (m_shields[kind] >= top) {
            const float left = m_shieldDamageTimers[kind] - dt;
            m_shieldDamageTimers[kind] = left > 0.0f ? left : 0.0f;
        }
    }
}
