// The legacy subsystem's save record from the rows both editions keep (SubSystemSaveAccess, in
// SubSystem_save.cpp): the hardpoint's, its state and inactive time, its weapons as saved
// objects, its modifier targets and its type's id.
// No include guard: read once, in SubSystem_save.cpp.
#include "Source/Engine/Weapon.h"

constexpr SaveData SubSystemSaveAccess::rows[] = {
    hardPoint,
    state,
    inactiveTime,
    SaveRow::Pointers<std::vector<Weapon*>>("m_weaponInfo.m_weapons", QV_SAVE_OFFSET(SubSystem, m_weapons),
                                            SDT_VectorPtrs, SDF_Determ),
    modifierTargets,
    staticInfoId,
};
