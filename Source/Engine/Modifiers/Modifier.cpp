#include "Source/Engine/Modifiers/Modifier.h"

#include <strings.h>

#include <cctype>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

const char* const kAbilityNames[] = {
    "Move",       "Attack",          "Guard",           "Repair",     "Cloak",
    "Harvest",    "Mine",            "Capture",         "Dock",       "AcceptDocking",
    "Builder",    "Stop",            "Hyperspace",      "Parade",     "FormHyperspaceGate",
    "HyperspaceViaGate", "SensorPing", "SpecialAttack", "Retire",     "DefenseField",
    "DefenseFieldShield", "HyperspaceInhibitor", "Salvage", "Scuttle", "UseSpecialWeaponsInNormalAttack",
    "Steering",   "Targeting",       "Sensors",         "Lights",     "SalCap",
    "Custom",     "Kamikaze"};
constexpr int32_t kAbilityNameCount = sizeof(kAbilityNames) / sizeof(kAbilityNames[0]);

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int32_t Find(const std::string& name, const char* const* names, int32_t count, bool upperCase)
{
    const std::string key = upperCase ? Upper(name) : name;
    for (int32_t i = 0; i < count; ++i) {
        if (upperCase ? key == names[i] : strcasecmp(key.c_str(), names[i]) == 0)
            return i + 1;
    }
    return 0;
}

// Whom each sphere influence reaches: the owner relations (own 1, allied 2, enemy 4, as the
// universe's radius request takes them), the lists searched (awake ships 1, sleeping ships 2) and
// whether the carrier itself is left out.
struct Reach {
    uint32_t relations;
    uint32_t lists;
    bool withoutCarrier;
};

const Reach* ReachOf(int32_t influence)
{
    static const Reach kReach[] = {
        {Universe::QF_Own | Universe::QF_Allied | Universe::QF_Enemy, 0x1, false},  // all within radius
        {Universe::QF_Own | Universe::QF_Allied, 0x1, false},                       // own (and allied)
        {Universe::QF_Enemy, 0x1, false},                                           // enemies
        {Universe::QF_Own | Universe::QF_Allied | Universe::QF_Enemy, 0x1, true},   // all but the carrier
        // Every player is allied with itself, so the allied relation alone takes the own ships.
        {Universe::QF_Allied, 0x1, true},
        {Universe::QF_Enemy, 0x1 | 0x2, true},  // enemies, sleeping ones as well
    };
    if (influence < ALLSHIPSWITHINRADIUS || influence > ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING)
        return nullptr;
    return &kReach[influence - ALLSHIPSWITHINRADIUS];
}

void ApplyToShips(const ModifierEffect& effect, const Selection& targets, float activity)
{
    for (uint32_t i = 0; i < targets.count(); ++i) {
        if (Ship* ship = targets[i]->getShipPtr())
            effect.applyEffectTo(ship, activity);
    }
}

}  // namespace

int32_t getInfluenceTypeFromString(const std::string& name)
{
    static const char* const kNames[] = {"THISSHIPONLY",
                                         "ALLSHIPSWITHINRADIUS",
                                         "OWNSHIPSWITHINRADIUS",
                                         "ENEMYSHIPSWITHINRADIUS",
                                         "ALLSHIPSWITHINRADIUSEXCLUDINGTHISSHIP",
                                         "OWNSHIPSWITHINRADIUSEXCLUDINGTHISSHIP",
                                         "ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING"};
    return Find(name, kNames, 7, true);
}

int32_t getActivityRelationFromString(const std::string& name)
{
    static const char* const kNames[] = {"NONE", "LINEAR"};
    return Find(name, kNames, 2, true);
}

int32_t getAbilityTypeFromString(const std::string& name) { return Find(name, kAbilityNames, kAbilityNameCount, false); }

const char* getAbilityTypeName(int32_t ability)
{
    return ability > 0 && ability <= kAbilityNameCount ? kAbilityNames[ability - 1] : "";
}

uint32_t modifierRefreshPeriod()
{
    const ITweak* tweaks = ITweak::i();
    const uint32_t period = tweaks != nullptr ? tweaks->TimingInfo.modifierTiming : 10u;
    // A tuning of 0 would divide by zero: search every tick instead.
    return period != 0 ? period : 1u;
}

bool modifierRefreshesOn(uint32_t objectNumber, uint32_t frameCount)
{
    return (objectNumber + frameCount) % modifierRefreshPeriod() == 0;
}

// ---- Effects ----

void ModifierEffect::findTargets(Ship* carrier, const vector3& centre, Selection& out) const
{
    out.clear();
    if (carrier == nullptr)
        return;
    if (m_influence == THISSHIPONLY) {
        out.push_back(carrier);
        return;
    }
    const Reach* reach = ReachOf(m_influence);
    if (reach == nullptr) {
        dbFatalfAux("Unknown Influence type in Modifier Multipliers");
        return;
    }
    if (universe == nullptr)
        return;
    const Player* owner = carrier->getPlayerOwner();
    const int32_t player = owner != nullptr ? owner->m_playerIndex : -1;
    universe->requestEntsWithinRadius(out, reach->relations, reach->lists, centre, m_radius, player, true);
    if (reach->withoutCarrier)
        out.remove(carrier);
}

void ModifierEffect::apply(Ship* carrier, const vector3& centre, float activity, Selection* cachedTargets) const
{
    if (carrier == nullptr)
        return;
    if (cachedTargets != nullptr) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        if (!modifierRefreshesOn(carrier->getEntID().getNumberPartOfID(), frame)) {
            ApplyToShips(*this, *cachedTargets, activity);
            return;
        }
        findTargets(carrier, centre, *cachedTargets);
        ApplyToShips(*this, *cachedTargets, activity);
        return;
    }
    // Working set only: it is dropped before anything can die.
    Selection targets(1u << SF_Unwatched);
    findTargets(carrier, centre, targets);
    ApplyToShips(*this, targets, activity);
}

float ModifierMultiplier::factorAt(float activity) const
{
    if (m_relation == AR_NONE)
        return m_multHigh;
    if (m_relation == AR_LINEAR)
        return (m_multHigh - m_multLow) * activity + m_multLow;
    dbFatalfAux("Unknown activity relation in Modifier Multipliers");
    return 1.0f;
}

void ModifierMultiplier::applyEffectTo(Ship* ship, float activity) const
{
    if (ship == nullptr)
        return;
    ship->getMultiplierContainer().addTemporaryMultiplier(static_cast<MultiplierType>(m_type), factorAt(activity));
}

void ModifierAbility::applyEffectTo(Ship* ship, float) const
{
    if (ship != nullptr)
        ship->modifierAbility(m_ability, m_enable);
}

// ---- Applier ----

void ModifierApplier::addEffect(ModifierEffect* effect)
{
    if (effect != nullptr)
        m_effects.emplace_back(effect);
}

void ModifierApplier::applyModifierEffects(Ship* carrier, const vector3& centre, float activity,
                                           ModifierTargetCache* targets) const
{
    if (targets != nullptr)
        targets->ensureSlots(static_cast<uint32_t>(m_effects.size()));
    for (size_t i = 0; i < m_effects.size(); ++i)
        m_effects[i]->apply(carrier, centre, activity, targets != nullptr ? targets->list(static_cast<uint32_t>(i)) : nullptr);
}
