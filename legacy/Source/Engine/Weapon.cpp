// The least live weapon of a legacy ship (Weapon.h).
#include "Source/Engine/Weapon.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/WeaponStatic.h"

namespace {
// The switch and the mount's index.
constexpr SaveData kWeaponRows[2] = {
    SaveRow::Plain("m_enabled", QV_SAVE_OFFSET(Weapon, m_enabled), 1, 1, SDF_Determ),
    SaveRow::Plain("m_index", QV_SAVE_OFFSET(Weapon, m_index), 4, 1, SDF_Determ),
};
}  // namespace

Weapon::Weapon(Ship*, WeaponStatic* type, const WeaponClassSpecificInfo* mount, int32_t index)
    : SaveObject(true), m_index(index), m_static(type), m_mount(mount)
{
}

Weapon::Weapon(SaveGameData*) : SaveObject(true) {}

void Weapon::bindStatics(WeaponStatic* type, const WeaponClassSpecificInfo* mount)
{
    m_static = type;
    m_mount = mount;
}

int32_t Weapon::getActivation() const { return m_static != nullptr ? m_static->activation : 0; }

float Weapon::getMaxRange() const { return m_static != nullptr ? m_static->maxRange : 0.0f; }

float Weapon::getMinRange() const { return m_static != nullptr ? m_static->minRange : 0.0f; }

// stand-in: qv_weapons_prevel
bool Weapon::shoot(float) { return false; }

bool Weapon::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kWeaponRows>(data, *this, "WeaponFixed", this, type);
}

bool Weapon::restore(SaveGameData* data) { return data->readChunksOf(*this, "WeaponFixed", this, kWeaponRows); }
