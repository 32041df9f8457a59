#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipStatic_load.h"
#include "Source/Engine/StaticObjLoader.h"

void shipStaticClearForReload(ShipStatic& record)
{
    record.hardPoints.clear();
    record.upLOD.clear();
    record.downLOD.clear();
}

// The build menus that show a type's icon come with the legacy interface: no icon is looked up.
// stand-in: qv_commandui_prevel
void shipStaticFindBuildIcon(ShipStatic&) {}
