// This edition's subsystem save record from the rows both editions keep (SubSystemSaveAccess, in
// SubSystem_save.cpp): the hardpoint's, its state and inactive time, its weapons saved whole with
// their live state, its modifier targets, its type's id, whether it is to explode and to run its
// death effects.
// No include guard: read once, in SubSystem_save.cpp.
#include "Source/Engine/Weapon.h"

namespace {

bool SaveWeaponList(void* member, SaveGameData* data, SaveType type) { return Weapon::saveList(member, data, type); }

}  // namespace

constexpr SaveData SubSystemSaveAccess::rows[] = {
    hardPoint,
    state,
    inactiveTime,
    SaveRow::Custom("m_weaponInfo.m_weapons", QV_SAVE_OFFSET(SubSystem, m_weapons), &SaveWeaponList, &Weapon::loadList,
                    SDF_Determ),
    modifierTargets,
    staticInfoId,
    SaveRow::Plain("m_shouldExplode", QV_SAVE_OFFSET(SubSystem, m_shouldExplode), 1, 1, SDF_Determ),
    SaveRow::Plain("m_runDeathEffects", QV_SAVE_OFFSET(SubSystem, m_runDeathEffects), 1, 1, SDF_Determ),
};
