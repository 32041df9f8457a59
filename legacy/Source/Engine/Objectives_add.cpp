// A game may number some objectives by the script's ids and others sequentially: a sequential
// objective takes the list's counter whatever ids came before it.
#include "Source/Engine/Objectives.h"

Objective* ObjectiveList::AddObjective(uint32_t id, const wchar_t* title, uint32_t type)
{
    m_bAddedWithPresetIDs = true;
    return Append(id, title, type);
}

Objective* ObjectiveList::AddObjective(const wchar_t* title, uint32_t type)
{
    m_bAddedWithSequentialIDs = true;
    return Append(m_idCnt++, title, type);
}
