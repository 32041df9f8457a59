// A queue family named by the dock queue script, looked up in this edition's dock family list.
#include "Source/Engine/DockQueue.h"

#include "Source/Engine/FamilyListMgr.h"
#include "src/Shared/Cross/Debug/Debug.h"

void DockQueue::addQueueFamily(const char* familyName, float rowDepth, float spacing)
{
    const int32_t family = FamilyListMgr::instance()->dockFamily.GetFamilyIndex(familyName, false, false);
    if (family == -1)
        dbFatalfAux("DockQueue.lua: You are adding a family to the dock queue that doesnt exist as a docktype!");
    m_queueFamilies.push_back(QueueFamilies{family, rowDepth, spacing});
}
