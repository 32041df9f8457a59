// Modifiers: what ship, subsystem and nebula types do to the ships around them (stat multipliers
// and granted or disabled abilities), and the name tables their definitions use.
//
// The applier applies each effect to its targets: the effects of influence THISSHIPONLY to the
// receiver it is given; the radius influences (which look the ships up around the position) come
// with the players and environment issue and apply to nothing until then. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class MultiplierContainer;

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
// "Bullet" 0, "EMP" 1 without regard to case; any other name 2 (a type no record has).
int32_t getShieldTypeFromString(const char* name);

// What modifiers act on: its temporary multipliers and its abilities of this tick.
class ModifierReceiver {
public:
    virtual ~ModifierReceiver() = default;
    virtual MultiplierContainer* modifierMultipliers() = 0;
    // Grants (enable) or disables the ability for this tick.
    virtual void modifierAbility(int32_t ability, bool enable) = 0;
};

class ModifierEffect {
public:
    ModifierEffect(int32_t influence, float radius) : m_influence(influence), m_radius(radius) {}
    virtual ~ModifierEffect() = default;
    // Acts on one target at `strength` (the source's activity, 0 to 1).
    virtual void apply(ModifierReceiver& target, float strength) const = 0;
    int32_t m_influence;
    float m_radius;
};

class ModifierMultiplier : public ModifierEffect {
public:
    ModifierMultiplier(int32_t type, int32_t influence, int32_t relation, float multHigh, float multLow, float radius)
        : ModifierEffect(influence, radius), m_type(type), m_relation(relation), m_multHigh(multHigh), m_multLow(multLow)
    {
    }
    // The factor at full strength is multHigh; with a linear relation it falls towards multLow as
    // the strength falls.
    void apply(ModifierReceiver& target, float strength) const override;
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
    void apply(ModifierReceiver& target, float strength) const override;
    int32_t m_ability;
    bool m_enable;
};

// A record's modifier effects, owned, in the order they were added.
class ModifierApplier {
public:
    void addEffect(ModifierEffect* effect) { m_effects.emplace_back(effect); }
    bool empty() const { return m_effects.empty(); }
    size_t size() const { return m_effects.size(); }
    const ModifierEffect* effect(size_t i) const { return m_effects[i].get(); }
    void clear() { m_effects.clear(); }
    // Applies every effect at `strength` from `position`; `self` receives the THISSHIPONLY effects.
    void applyModifierEffects(ModifierReceiver& self, const vector3& position, float strength) const;

private:
    std::vector<std::unique_ptr<ModifierEffect>> m_effects;
};

// What the interface lists of a record's modifiers (not owned: the applier owns them).
struct ModifierUIInfo {
    std::vector<const ModifierEffect*> effects;
};
