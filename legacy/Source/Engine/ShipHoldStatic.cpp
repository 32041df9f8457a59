// The legacy hold data's paths (ShipAbilityStatics.h), which it owns.
#include "Source/Engine/ShipHoldStatic.h"

#include "Source/Engine/DockPathStatic.h"

ShipHoldStatic::~ShipHoldStatic() { deleteDockPaths(); }

void ShipHoldStatic::deleteDockPaths()
{
    for (DockPathStatic* path : m_staticDockPaths)
        delete path;
    m_staticDockPaths.clear();
}
