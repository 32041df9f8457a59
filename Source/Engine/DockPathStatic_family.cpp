// A path's dock family names, looked up in the dock family list.
#include "Source/Engine/DockPathStatic.h"

#include "Source/Engine/FamilyListMgr.h"

int32_t DockPathStatic::dockFamilyIndexOf(const std::string& name)
{
    return FamilyListMgr::instance()->dockFamily.GetFamilyIndex(name, false, false);
}
