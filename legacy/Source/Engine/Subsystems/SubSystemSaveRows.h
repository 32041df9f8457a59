// The legacy subsystem's save record after the hardpoint's row (SaveHardPoint and LoadHardPoint,
// defined before): its state and inactive time, its weapons as saved objects, its modifier targets
// and its type's id.
// No include guard: read once, in SubSystem_save.cpp.
#include "Source/Engine/Weapon.h"

struct SubSystemSaveAccess {
    static const SaveData rows[6];
};

constexpr SaveData SubSystemSaveAccess::rows[6] = {
    SaveRow::Custom("m_hardPoint", QV_SAVE_OFFSET(SubSystem, m_hardPoint), &SaveHardPoint, &LoadHardPoint, SDF_Determ),
    SaveRow::Plain("m_state", QV_SAVE_OFFSET(SubSystem, m_state), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentInactiveTime", QV_SAVE_OFFSET(SubSystem, m_currentInactiveTime), 4, 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Weapon*>>("m_weaponInfo.m_weapons", QV_SAVE_OFFSET(SubSystem, m_weapons),
                                            SDT_VectorPtrs, SDF_Determ),
    SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", QV_SAVE_OFFSET(SubSystem, m_modifierTargets), 1,
                                           SDF_Determ),
    SaveRow::Plain("m_staticInfoId", QV_SAVE_OFFSET(SubSystem, m_staticInfoId), 4, 1, SDF_Determ),
};
