#include "Source/Engine/WeaponStatic.h"

#include <set>

#include "Source/Engine/StandIn.h"
#include "Source/Engine/StaticObjLoader.h"
#include "src/Shared/Cross/Debug/Debug.h"

std::map<std::string, WeaponStatic*> WeaponStatic::m_weaponStatics;

namespace {

// The weapons whose loads are under way: a weapon result that names one of them again would load
// it without end.
std::set<std::string>& LoadsUnderWay()
{
    static std::set<std::string> names;
    return names;
}

}  // namespace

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
    if (LoadsUnderWay().count(name) != 0) {
        dbFatalfAux("WeaponStatic '%s': its weapon results lead back to it; the cycle is not loaded", name.c_str());
        return nullptr;
    }
    WeaponStatic* record = reload && existing != nullptr ? existing : new WeaponStatic(name);
    LoadsUnderWay().insert(name);
    const bool loaded = solLoadWeapon(record, name);
    LoadsUnderWay().erase(name);
    if (!loaded) {
        if (record != existing)
            delete record;
        dbFatalfAux("Warning! WeaponStatic file '%s' not loaded!\n", name.c_str());
        return nullptr;
    }
    m_weaponStatics[name] = record;
    return record;
}

void WeaponStatic::staticLoadChangedStatics()
{
    std::vector<WeaponStatic*> changed;
    for (const auto& entry : m_weaponStatics) {
        if (solDefinitionTimeStamp(EntType::Weapon, entry.first) != entry.second->fileTimeStamp)
            changed.push_back(entry.second);
    }
    for (WeaponStatic* record : changed) {
        record->hitResults.clear();
        record->missResults.clear();
        Create(record->name, record, true);
    }
}

void WeaponStatic::Clear()
{
    StandIn::record("WeaponStatic::Clear");
    for (auto& entry : m_weaponStatics)
        delete entry.second;
    m_weaponStatics.clear();
}
