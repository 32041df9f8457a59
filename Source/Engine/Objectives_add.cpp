// A game numbers its objectives either by the script's ids or sequentially, never both.
#include "Source/Engine/Objectives.h"

#include "src/Shared/Cross/Debug/Debug.h"

Objective* ObjectiveList::AddObjective(uint32_t id, const wchar_t* title, uint32_t type)
{
    if (m_bAddedWithSequentialIDs) {
        dbFatalfAux("ObjectiveList::AddObjective: mixing sequential and non-sequential objectiveIDs");
        return nullptr;
    }
    // Set only past the check above, so a refused call leaves the flags unchanged. Both flags are
    // saved, so the rule also holds after a load.
    m_bAddedWithPresetIDs = true;
    return Append(id, title, type);
}

Objective* ObjectiveList::AddObjective(const wchar_t* title, uint32_t type)
{
    if (m_bAddedWithPresetIDs) {
        dbFatalfAux("ObjectiveList::AddObjective: mixing sequential and non-sequential objectiveIDs");
        return nullptr;
    }
    m_bAddedWithSequentialIDs = true;
    // The first call passes id 1 and leaves m_idCnt at 2.
    return Append(m_idCnt++, title, type);
}
