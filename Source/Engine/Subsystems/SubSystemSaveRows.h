// This edition's subsystem save record after the hardpoint's row (SaveHardPoint and LoadHardPoint,
// defined before): its state and inactive time, its weapons saved whole with their live state, its
// modifier targets, its type's id, whether it is to explode and to run its death effects.
// No include guard: read once, in SubSystem_save.cpp.
#include "Source/Engine/Weapon.h"

namespace {

bool SaveWeaponList(void* member, SaveGameData* data, SaveType type) { return Weapon::saveList(member, data, type); }

}  // namespace

struct SubSystemSaveAccess {
    static const SaveData rows[8];
};

constexpr SaveData SubSystemSaveAccess::rows[8] = {
    SaveRow::Custom("m_hardPoint", QV_SAVE_OFFSET(SubSystem, m_hardPoint), &SaveHardPoint, &LoadHardPoint, SDF_Determ),
    SaveRow::Plain("m_state", QV_SAVE_OFFSET(SubSystem, m_state), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentInactiveTime", QV_SAVE_OFFSET(SubSystem, m_currentInactiveTime), 4, 1, SDF_Determ),
    SaveRow::Custom("m_weaponInfo.m_weapons", QV_SAVE_OFFSET(SubSystem, m_weapons), &SaveWeaponList, &Weapon::loadList,
                    SDF_Determ),
    SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", QV_SAVE_OFFSET(SubSystem, m_modifierTargets), 1,
                                           SDF_Determ),
    SaveRow::Plain("m_staticInfoId", QV_SAVE_OFFSET(SubSystem, m_staticInfoId), 4, 1, SDF_Determ),
    SaveRow::Plain("m_shouldExplode", QV_SAVE_OFFSET(SubSystem, m_shouldExplode), 1, 1, SDF_Determ),
    SaveRow::Plain("m_runDeathEffects", QV_SAVE_OFFSET(SubSystem, m_runDeathEffects), 1, 1, SDF_Determ),
};
