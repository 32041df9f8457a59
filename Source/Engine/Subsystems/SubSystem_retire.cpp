// Retiring a subsystem: the owner is refunded part of its cost and the subsystem recycles (or goes at
// once). Both editions' subsystems retire alike.
#include "Source/Engine/Subsystems/SubSystem.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

void SubSystem::Retire(bool instantly)
{
    if (m_state == SS_Recycling || m_state == SS_Dead)
        return;
    const SubSystemStatic* type = getSubSystemStatic();
    if (m_playerOwner != nullptr && type != nullptr) {
        // Both in fixed point; the ratio is first truncated to 1/1024.
        const QV2_Fixed<10> ratio = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(ControllerTuning::retireRefundRatio() * 1024.0f));
        const QV2_Fixed<10> cost(type->costToBuild);
        m_playerOwner->increaseResourceUnits(ratio * cost, 0);
    }
    if (instantly) {
        SetState(SS_Dead);
        if (m_hardPoint != nullptr)
            m_hardPoint->destroySubSystem(false);
    } else {
        SetState(SS_Recycling);
    }
}
