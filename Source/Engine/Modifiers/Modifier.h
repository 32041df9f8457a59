// Modifiers: what ship, subsystem and nebula types (and defense fields) do to the ships around them
// for one tick: stat multipliers and granted or denied abilities, and the name tables their
// definitions use.
//
// Every tick the universe resets every ship's temporary multipliers and abilities and then lets
// each carrier apply its type's effects again, so the effects of a tick are rebuilt from nothing.
// An effect reaches the ships its influence names: the carrier alone, or the ships of some
// relation to the carrier's owner within a sphere round a centre. A carrier that keeps a target
// cache (ModifierTargetCache) searches its sphere only on the ticks where its ship's object number
// (the number part of its id) plus the frame count is a multiple of the tuning value
// "modifierTiming"; in between the cached ships are reached (a ship that came into the sphere is
// reached, and one that left is let go, up to that many ticks late), and carriers spread their
// searches over different ticks. Every peer reaches the same ships on the same tick. Game thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class ModifierTargetCache;
class Selection;
class Ship;

enum InfluenceType : int32_t {
    IT_None = 0,
    THISSHIPONLY = 1,
    ALLSHIPSWITHINRADIUS = 2,
    OWNSHIPSWITHINRADIUS = 3,
    ENEMYSHIPSWITHINRADIUS = 4,
    ALLSHIPSWITHINRADIUSEXCLUDINGTHISSHIP = 5,
    OWNSHIPSWITHINRADIUSEXCLUDINGTHISSHIP = 6,
    ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING = 7,
};

enum ActivityRelation : int32_t { AR_Invalid = 0, AR_NONE = 1, AR_LINEAR = 2 };

// Upper-cased comparison with the names above; 0 when none matches.
int32_t getInfluenceTypeFromString(const std::string& name);
int32_t getActivityRelationFromString(const std::string& name);
// "Move" 1 ... "Kamikaze" 32 without regard to case; 0 when none matches.
int32_t getAbilityTypeFromString(const std::string& name);
// The script name of an ability ("" for 0 and out-of-range values).
const char* getAbilityTypeName(int32_t ability);
// "Bullet" 0, "EMP" 1 without regard to case; any other name 2 (a type no record has).
int32_t getShieldTypeFromString(const char* name);

// The period, in ticks, of a cached carrier's sphere search ("modifierTiming", 10 without the
// tuning); never 0.
uint32_t modifierRefreshPeriod();
// Whether a carrier whose ship has this object number searches its spheres again on this frame.
bool modifierRefreshesOn(uint32_t objectNumber, uint32_t frameCount);

class ModifierEffect {
public:
    ModifierEffect(int32_t influence, float radius) : m_influence(influence), m_radius(radius) {}
    virtual ~ModifierEffect() = default;
    ModifierEffect(const ModifierEffect&) = delete;
    ModifierEffect& operator=(const ModifierEffect&) = delete;

    // Acts on one ship at the carrier's activity (0 to 1).
    virtual void applyEffectTo(Ship* ship, float activity) const = 0;

    // Acts on every ship the influence reaches from `centre` on behalf of the carrier (whose
    // owner decides who is own, allied or enemy). With a cache the cached ships are reached and
    // the cache is refilled only on the carrier's refresh ticks; without one the sphere is
    // searched every call. A null carrier reaches nothing.
    void apply(Ship* carrier, const vector3& centre, float activity, Selection* cachedTargets) const;

    // Fills `out` (emptied first) with the ships the influence reaches now.
    void findTargets(Ship* carrier, const vector3& centre, Selection& out) const;

    int32_t m_influence;
    float m_radius;
};

class ModifierMultiplier : public ModifierEffect {
public:
    ModifierMultiplier(int32_t type, int32_t influence, int32_t relation, float multHigh, float multLow, float radius)
        : ModifierEffect(influence, radius), m_type(type), m_relation(relation), m_multHigh(multHigh), m_multLow(multLow)
    {
    }
    // The factor is multHigh with the relation NONE; with LINEAR it runs from multLow at activity
    // 0 to multHigh at activity 1. The ship's temporary multiplier of the type is multiplied by
    // it, capped.
    void applyEffectTo(Ship* ship, float activity) const override;
    // The factor at that activity (1 for an unknown relation, which is reported).
    float factorAt(float activity) const;

    int32_t m_type;
    int32_t m_relation;
    float m_multHigh;
    float m_multLow;
};

class ModifierAbility : public ModifierEffect {
public:
    ModifierAbility(int32_t ability, int32_t influence, float radius, bool enable)
        : ModifierEffect(influence, radius), m_ability(ability), m_enable(enable)
    {
    }
    // Grants the ability for this tick when the effect enables, else denies it.
    void applyEffectTo(Ship* ship, float activity) const override;

    int32_t m_ability;
    bool m_enable;
};

// A type's modifier effects, owned, in the order they were added.
class ModifierApplier {
public:
    // Takes ownership; null is ignored.
    void addEffect(ModifierEffect* effect);
    bool empty() const { return m_effects.empty(); }
    size_t size() const { return m_effects.size(); }
    const ModifierEffect* effect(size_t i) const { return m_effects[i].get(); }
    void clear() { m_effects.clear(); }

    // Applies each effect in order for the carrier from `centre` at `activity`, the i-th effect
    // with the cache's i-th list (the cache grows to one list per effect), or with no cache at all.
    void applyModifierEffects(Ship* carrier, const vector3& centre, float activity, ModifierTargetCache* targets) const;

private:
    std::vector<std::unique_ptr<ModifierEffect>> m_effects;
};
