// The scar bookkeeping of one model: how much damage and how many triangles its scars stand for,
// the smallest scar damage, and when each scar type last scarred it. It enforces the budgets of
// the acceptance rules and of repairs. Game thread only; the current edition never saves it.
#pragma once

#include <cstdint>
#include <map>

#include "Source/Engine/BattleScar/BattleScarManager.h"

class SaveGameData;

class BattleScarStats {
public:
    // Damage per triangle = maximum health / budget (0 for a budget of 0).
    void setup(float maxHealth, int triangleBudget);
    void addScar(const BattleScarManager::Handle& handle);
    void rmvScar(const BattleScarManager::Handle& handle);
    void modifyScar(float damageChange, int triangleChange, float newDamage, int newTriangles);

    float getDamage() const { return m_damage; }
    int getTriCount() const { return m_triangles; }
    int getScarCount() const { return m_count; }
    float getDamagePerTriangle() const { return m_damagePerTriangle; }
    float getTriEquivDamage() const { return static_cast<float>(m_triangles) * m_damagePerTriangle; }
    float getTriEquivDamage(int triangles) const { return static_cast<float>(triangles) * m_damagePerTriangle; }
    bool getMinDamage(float& out) const
    {
        out = m_minDamage;
        return m_minSet;
    }

    void findMinDamageBegin()
    {
        m_minSet = false;
        m_minDamage = 0.0f;
    }
    void findMinDamageSample(float damage) { sampleMin(damage); }
    void findMinDamageEnd() {}

    void recordScarTime(const BattleScarManager::Type* type, float time) { m_lastScarTime[type] = time; }
    float getLastScarTime(const BattleScarManager::Type* type) const;

    // The record a full save keeps of the model (the legacy edition's saves; the times are not kept).
    bool save(SaveGameData* data) const;
    bool restore(SaveGameData* data);

private:
    void sampleMin(float damage)
    {
        if (!m_minSet || m_minDamage > damage) {
            m_minSet = true;
            m_minDamage = damage;
        }
    }

    float m_damagePerTriangle = 0.0f;
    int32_t m_count = 0;
    float m_damage = 0.0f;
    int32_t m_triangles = 0;
    bool m_minSet = false;
    float m_minDamage = 0.0f;
    // Keyed by the type's address, but only looked up, never walked: no order reaches anything.
    std::map<const BattleScarManager::Type*, float> m_lastScarTime;
};
