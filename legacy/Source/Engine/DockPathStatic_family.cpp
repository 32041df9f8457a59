// A path's dock family names, looked up in this edition's dock family list (an unknown name is
// reported there and gives -1).
#include "Source/Engine/DockPathStatic.h"

#include "Source/Engine/FamilyListMgr.h"

int32_t DockPathStatic::dockFamilyIndexOf(const std::string& name)
{
    return FamilyListMgr::instance()->dockFamily.GetFamilyIndex(name);
}
