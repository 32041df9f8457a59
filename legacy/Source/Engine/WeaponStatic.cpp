#include "Source/Engine/WeaponStatic.h"

#include <algorithm>
#include <map>
#include <memory>

#include "Source/Engine/EntType.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/WeaponCadence.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// By name, ordered, so that a walk over the records never depends on hashing.
std::map<std::string, std::unique_ptr<WeaponStatic>>& Records()
{
    static std::map<std::string, std::unique_ptr<WeaponStatic>> records;
    return records;
}

}  // namespace

WeaponStatic* WeaponStatic::Register(const std::string& name)
{
    std::unique_ptr<WeaponStatic>& slot = Records()[name];
    if (slot == nullptr)
        slot.reset(new WeaponStatic(name));
    return slot.get();
}

WeaponStatic* WeaponStatic::Create(const std::string& name, WeaponStatic* existing, bool reload)
{
    WeaponStatic* record = reload ? existing : Find(name);
    if (record != nullptr && !reload)
        return record;
    // Registered before its definition runs: a definition whose results name the weapon again
    // finds it instead of loading it without end.
    const bool made = record == nullptr;
    if (made)
        record = Register(name);
    else
        record->clearDefinedLists();
    if (solLoadWeapon(record, name))
        return record;
    // A definition that ran into an error has been reported once, naming its file and line; a
    // missing one is told here. Either way the type is left out.
    dbWarningfAux(0, "%s: the weapon type %s is not made (its definition is missing or did not run)",
                  solDefinitionPath(EntType::Weapon, name).c_str(), name.c_str());
    if (made)
        Records().erase(name);
    return nullptr;
}

float WeaponStatic::getShotsPerSecond() const { return weaponShotsPerSecond(fireTime, burstFireTime, burstWaitTime); }

float WeaponStatic::getPerSecondDamageRating() const
{
    if (activation < WA_Normal || activation > WA_Both)
        return 0.0f;
    // The weapons being rated up the chain: a definition whose fire spawns itself (or a weapon
    // that spawns it) would otherwise be rated without end.
    static std::vector<const WeaponStatic*> chain;
    if (std::find(chain.begin(), chain.end(), this) != chain.end())
        return 0.0f;
    chain.push_back(this);
    float rating = 0.0f;
    for (const WeaponResult& result : hitResults) {
        if (result.affectee != Target)
            continue;
        if (result.type == DamageHealth) {
            rating += (result.parameter1 + result.parameter2) / 2.0f * getShotsPerSecond();
        } else if (result.type == SpawnWeaponFire && !result.spawnedWeaponName.empty()) {
            if (const WeaponStatic* spawned = Create(result.spawnedWeaponName))
                rating += spawned->getPerSecondDamageRating() * getShotsPerSecond();
        }
    }
    chain.pop_back();
    return rating;
}

void WeaponStatic::clearDefinedLists()
{
    accuracy.clear();
    accuracyIsDamage.clear();
    armourPenetration.clear();
    hitResults.clear();
    missResults.clear();
    heals = false;
}

WeaponStatic* WeaponStatic::Find(const std::string& name)
{
    const auto it = Records().find(name);
    return it != Records().end() ? it->second.get() : nullptr;
}

void WeaponStatic::Clear() { Records().clear(); }

int32_t WeaponStatic::TypeFromName(const std::string& word)
{
    if (word == "Gimble")
        return kGimble;
    if (word == "AnimatedTurret")
        return kAnimatedTurret;
    return kFixed;
}

int32_t WeaponStatic::FireTypeFromName(const std::string& word)
{
    if (word == "InstantHit")
        return WFT_InstantHit;
    if (word == "Missile")
        return WFT_Missile;
    if (word == "SphereBurst")
        return WFT_SphereBurst;
    if (word == "Mine")
        return WFT_Mine;
    return WFT_Bullet;
}

int32_t WeaponStatic::ResultTypeFromName(const std::string& word)
{
    if (word == "Push")
        return Push;
    if (word == "Disable")
        return Disable;
    if (word == "SpawnWeaponFire")
        return SpawnWeaponFire;
    if (word == "LatchWithTarget")
        return LatchWithTarget;
    return DamageHealth;
}

float WeaponStatic::calculatePentrationVs(int32_t armourFamily) const
{
    if (armourFamily >= 0 && static_cast<size_t>(armourFamily) < armourPenetration.size())
        return armourPenetration[static_cast<size_t>(armourFamily)];
    return 1.0f;
}

float WeaponStatic::accuracyFor(int32_t family) const
{
    if (family >= 0 && static_cast<size_t>(family) < accuracy.size())
        return accuracy[static_cast<size_t>(family)];
    return defaultAccuracy;
}

bool WeaponStatic::missDoesDamage(int32_t family) const
{
    return family >= 0 && static_cast<size_t>(family) < accuracyIsDamage.size() &&
           accuracyIsDamage[static_cast<size_t>(family)];
}
