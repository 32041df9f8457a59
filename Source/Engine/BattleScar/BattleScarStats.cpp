/*
 * Keeps running totals of scar count, damage and triangles as scars come, go and grow, so that
 * budgets can be checked without walking the scars. Adding and removing read the amounts from the
 * scar object itself, so the handle must still resolve at that moment; a dead handle changes
 * nothing.
 */
#include "Source/Engine/BattleScar/BattleScarStats.h"

void BattleScarStats::setup(float maxHealth, int triangleBudget)
{
    // With 1000 health and a budget of 500, each triangle stands for 2 damage, so 100 triangles
    // equal 200.
    m_damagePerTriangle = triangleBudget != 0 ? maxHealth / static_cast<float>(triangleBudget) : 0.0f;
}

void BattleScarStats::addScar(const BattleScarManager::Handle& handle)
{
    const BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
    if (scar == nullptr)
        return;
    ++m_count;
    m_damage += scar->damage;
    m_triangles += scar->triangles;
    sampleMin(scar->damage);
}

void BattleScarStats::rmvScar(const BattleScarManager::Handle& handle)
{
    const BattleScarManager::Object* scar = BattleScarManager::objectGet(handle);
    if (scar == nullptr)
        return;
    m_count = m_count > 0 ? m_count - 1 : 0;
    m_damage -= scar->damage;
    if (m_damage < 0.0f)
        m_damage = 0.0f;
    m_triangles -= scar->triangles;
    if (m_triangles < 0)
        m_triangles = 0;
    // The smallest value may have left with this scar, so it is marked unknown until new samples
    // arrive.
    if (m_minSet && !(scar->damage > m_minDamage))
        m_minSet = false;
}

void BattleScarStats::modifyScar(float damageChange, int triangleChange, float newDamage, int)
{
    m_damage += damageChange;
    if (m_damage < 0.0f)
        m_damage = 0.0f;
    m_triangles += triangleChange;
    if (m_triangles < 0)
        m_triangles = 0;
    sampleMin(newDamage);
}

float BattleScarStats::getLastScarTime(const BattleScarManager::Type* type) const
{
    // Uses find because operator[] would insert an entry and is not allowed on a const map. A type
    // without a record reads as time 0.
    const auto found = m_lastScarTime.find(type);
    return found != m_lastScarTime.end() ? found->second : 0.0f;
}
