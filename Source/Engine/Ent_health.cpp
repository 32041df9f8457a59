// An object's health against its type's maximum, kept alike by both editions' objects.
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"

// An object without static data has a maximum of 0, so clamping leaves it at 0 health.
float Ent::getMaxHealth() const { return m_static != nullptr ? m_static->maxhealth : 0.0f; }

void Ent::enforceHealthBounds()
{
    const float maxHealth = getMaxHealth();
    if (m_currentHealth >= maxHealth)
        m_currentHealth = maxHealth;
    else if (m_currentHealth < 0.0f)
        m_currentHealth = 0.0f;
}

void Ent::setCurrentHealth(float health)
{
    const float old = m_currentHealth;
    m_currentHealth = health;
    enforceHealthBounds();
    // The callback gets the change asked for, before clamping: 90 set to 150 reports 60.
    onHealthChange(health - old);
}

// Clamps like setCurrentHealth but does not call onHealthChange.
void Ent::forceCurrentHealthTo(float health)
{
    m_currentHealth = health;
    enforceHealthBounds();
}
