/*
 * Keeps the registry of weapon types and answers questions about their values. Create is the way
 * in: it returns a registered record or loads one, guards against weapons whose results name each
 * other, and registers the record only after its load succeeds. Reloading goes through Create as
 * well and refills the same object, so pointers to the record stay good. The shield penetration
 * defaults are a second shared state, read from a script on first need and copied into records by
 * name.
 */
#include "Source/Engine/WeaponStatic.h"

#include <cmath>
#include <cstring>
#include <set>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponCadence.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Holds the records by plain pointer; Clear deletes them, after which a pointer kept elsewhere
// dangles.
std::map<std::string, WeaponStatic*> WeaponStatic::m_weaponStatics;

namespace {

// The weapons whose loads are under way: a weapon result that names one of them again would load
// it without end.
std::set<std::string>& LoadsUnderWay()
{
    static std::set<std::string> names;
    return names;
}

// The shield penetration defaults "None", "Normal", "Enhanced", "Bypass".
struct ShieldPenetrationDefaults {
    bool loaded = false;
    // In the order of kShieldPenetrationNames, which is matched by index. The negative value makes
    // weapon damage skip the shield.
    float values[4] = {0.0f, 1.0f, 2.0f, -1.0f};
};

ShieldPenetrationDefaults& PenetrationDefaults()
{
    static ShieldPenetrationDefaults defaults;
    return defaults;
}

const char* const kShieldPenetrationNames[4] = {"None", "Normal", "Enhanced", "Bypass"};

}  // namespace

WeaponStatic::WeaponStatic(const std::string& name_) : name(name_) {}

// The time stamp is the one value kept besides the name. Starting from defaults means that a key
// taken out of a definition does not leave its old value behind on a reload.
void WeaponStatic::resetDefaults()
{
    const uint32_t keptStamp = fileTimeStamp;
    *this = WeaponStatic(std::string(name));
    fileTimeStamp = keptStamp;
}

WeaponStatic* WeaponStatic::Find(const std::string& name)
{
    const auto it = m_weaponStatics.find(name);
    return it != m_weaponStatics.end() ? it->second : nullptr;
}

WeaponStatic* WeaponStatic::Create(const std::string& name, WeaponStatic* existing, bool reload)
{
    if (!reload) {
        if (WeaponStatic* known = Find(name))
            return known;
    }
    // If A's results name B and B's name A, loading A asks for B, which asks for A again. A is not
    // registered yet, so Find misses it and only this set stops the recursion.
    if (LoadsUnderWay().count(name) != 0) {
        dbFatalfAux("WeaponStatic '%s': its weapon results lead back to it; the cycle is not loaded", name.c_str());
        return nullptr;
    }
    WeaponStatic* record = reload && existing != nullptr ? existing : new WeaponStatic(name);
    if (record == existing)
        record->resetDefaults();
    LoadsUnderWay().insert(name);
    const bool loaded = solLoadWeapon(record, name);
    // Must run whether or not the load worked; a name left in the set could never be loaded again.
    LoadsUnderWay().erase(name);
    if (!loaded) {
        // A new record is known to nobody else and is deleted. A reloaded one may still be in use,
        // so it only leaves the registry.
        if (record != existing)
            delete record;
        else
            m_weaponStatics.erase(name);
        dbFatalfAux("Warning! WeaponStatic file '%s' not loaded!\n", name.c_str());
        // Which file to mend.
        dbTracefAux("Weapon definition %s did not load; the weapon type %s is not made",
                    solDefinitionPath(EntType::Weapon, name).c_str(), name.c_str());
        return nullptr;
    }
    m_weaponStatics[name] = record;
    if (record->m_fireType == Missile || record->m_fireType == Mine) {
        // The munition a missile or mine weapon launches, and what that munition splits into.
        auto* missile = dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, record->m_weaponFireName, false));
        staticGet(EntType::WeaponFire, record->m_weaponFireName, false);
        // Follows one level of splitting: a sub-munition's own sub-munition is not asked for here.
        if (missile != nullptr && !missile->subMunitionName.empty()) {
            staticGet(EntType::Missile, missile->subMunitionName, false);
            staticGet(EntType::WeaponFire, missile->subMunitionName, false);
        }
    }
    return record;
}

Weapon* WeaponStatic::CreateAndBindWeapon(EntWithMesh* owner, int32_t index)
{
    const WeaponStaticInfo* mounts = nullptr;
    if (owner != nullptr && owner->getEntType() == EntType::Ship) {
        if (const auto* type = dynamic_cast<const ShipStatic*>(owner->getStatic()))
            mounts = &type->weaponInfo;
    } else if (owner != nullptr && owner->getEntType() == EntType::SubSystem) {
        if (const auto* type = dynamic_cast<const SubSystemStatic*>(owner->getStatic()))
            mounts = &type->weaponInfo;
    }
    // Stays null for another kind of owner or an index out of range, and is passed on like that.
    // The owner's type keeps ownership of the mount.
    WeaponClassSpecificInfo* mount = nullptr;
    if (mounts != nullptr && index >= 0 && static_cast<size_t>(index) < mounts->weapons.size())
        mount = mounts->weapons[static_cast<size_t>(index)].get();
    return CreateAndBindWeapon(owner, index, mount);
}

float WeaponStatic::getShotsPerSecond() const { return weaponShotsPerSecond(m_fireTime, m_burstFireTime, m_burstWaitTime); }

// Damage of 10 to 20 at 2 shots per second rates 30; a spawned weapon rated 5 adds 10 more.
// Repairs have negative parameters and so lower the rating. The call can load a spawned weapon's
// definition.
float WeaponStatic::getPerSecondDamageRating() const
{
    if (m_activation < 1 || m_activation > 3)
        return 0.0f;
    float rating = 0.0f;
    for (const WeaponResult& result : hitResults) {
        if (result.affectee != Target)
            continue;
        if (result.type == DamageHealth) {
            // A weapon still being loaded is passed over, as Create would report it as a cycle.
            rating += (result.parameter1 + result.parameter2) / 2.0f * getShotsPerSecond();
        } else if (result.type == SpawnWeaponFire && !result.spawnedWeaponName.empty() &&
                   LoadsUnderWay().count(result.spawnedWeaponName) == 0) {
            if (const WeaponStatic* spawned = Create(result.spawnedWeaponName, nullptr, false))
                rating += spawned->getPerSecondDamageRating() * getShotsPerSecond();
        }
    }
    return rating;
}

void WeaponStatic::staticLoadChangedStatics()
{
    // Gathered first because Create can add to or erase from the map, which must not happen while
    // the loop above walks it.
    std::vector<WeaponStatic*> changed;
    for (const auto& entry : m_weaponStatics) {
        if (solDefinitionTimeStamp(EntType::Weapon, entry.first) != entry.second->fileTimeStamp)
            changed.push_back(entry.second);
    }
    for (WeaponStatic* record : changed)
        Create(record->name, record, true);
}

// stand-in: none
void WeaponStatic::Clear()
{
    StandIn::record("WeaponStatic::Clear");
    for (auto& entry : m_weaponStatics)
        delete entry.second;
    m_weaponStatics.clear();
}

void WeaponStatic::loadShieldPenetrationDefaults()
{
    ShieldPenetrationDefaults& defaults = PenetrationDefaults();
    if (defaults.loaded)
        return;
    // Set before reading, so a missing file is not tried again until a reset.
    defaults.loaded = true;
    LuaConfig config("ArmourAndShields");
    // The table name is spelled this way in the script too, so both have to change together.
    if (!config.LoadFile("data:scripts\\ArmourAndShields.lua") || config.GetType("WeoponStatic") != LuaConfig::LT_Table)
        return;
    config.PushTable("WeoponStatic");
    // The present value doubles as the default, so a missing key keeps its built-in number.
    for (int i = 0; i < 4; ++i)
        config.GetFloat(kShieldPenetrationNames[i], defaults.values[i], defaults.values[i]);
    config.PopTable();
}

// Records already filled keep the penetration they were given; only later lookups read the script
// again.
void WeaponStatic::resetShieldPenetrationDefaults() { PenetrationDefaults() = ShieldPenetrationDefaults(); }

void WeaponStatic::initialiseShieldPenetration(const char* penetrationName)
{
    loadShieldPenetrationDefaults();
    // Index 1 is "Normal", kept for a null or unknown name. The comparison is case-sensitive.
    int which = 1;
    for (int i = 0; i < 4; ++i) {
        if (penetrationName != nullptr && std::strcmp(penetrationName, kShieldPenetrationNames[i]) == 0)
            which = i;
    }
    m_shieldPenetration = PenetrationDefaults().values[which];
}

// Expects the speeds in rising order. With pairs (100, 1.0) and (200, 0.5), a speed of 150 gives
// 0.75.
float WeaponStatic::calcSpeedvsAccuracy(float speed) const
{
    const int32_t n = m_speedvsAccuracyCount;
    if (n <= 0)
        return 1.0f;
    if (n == 1 || speed <= m_speedvsAccuracySpeeds[0])
        return m_speedvsAccuracyValues[0];
    if (speed > m_speedvsAccuracySpeeds[n - 1])
        return m_speedvsAccuracyValues[n - 1];
    for (int32_t i = 1; i < n; ++i) {
        if (speed > m_speedvsAccuracySpeeds[i])
            continue;
        const float s0 = m_speedvsAccuracySpeeds[i - 1];
        const float s1 = m_speedvsAccuracySpeeds[i];
        const float a0 = m_speedvsAccuracyValues[i - 1];
        const float a1 = m_speedvsAccuracyValues[i];
        if (s1 - s0 == 0.0f)
            return a0;
        return a0 + (a1 - a0) * ((speed - s0) / (s1 - s0));
    }
    return m_speedvsAccuracyValues[n - 1];
}

float WeaponStatic::getMagneticFieldPenetration(const std::string& field) const
{
    const auto it = m_magneticFieldPenetration.find(field);
    return it != m_magneticFieldPenetration.end() ? it->second : m_defaultMagneticFieldPenetration;
}

int32_t convertStrintIntoWeaponFireType(const char* text)
{
    // The index is the returned value, so the order must match FireType.
    static const char* const kNames[] = {"Bullet", "InstantHit", "Missile", "SphereBurst", "Mine"};
    for (int32_t i = 0; i < 5; ++i) {
        if (text != nullptr && std::strcmp(text, kNames[i]) == 0)
            return i;
    }
    return WeaponStatic::Bullet;
}

int32_t convertStringIntoWeaponResultType(const char* text)
{
    // The ResultType values have gaps, so each name carries its number instead of relying on its
    // position.
    static const struct {
        const char* name;
        int32_t type;
    } kNames[] = {{"DamageHealth", WeaponStatic::DamageHealth},
                  {"Push", WeaponStatic::Push},
                  {"SpawnWeaponFire", WeaponStatic::SpawnWeaponFire},
                  {"Disable", WeaponStatic::Disable},
                  {"LatchWithTarget", WeaponStatic::LatchWithTarget}};
    for (const auto& entry : kNames) {
        if (text != nullptr && std::strcmp(text, entry.name) == 0)
            return entry.type;
    }
    return WeaponStatic::DamageHealth;
}
