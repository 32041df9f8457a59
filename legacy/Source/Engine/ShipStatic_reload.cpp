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

// The legacy ship definitions are not read yet: the record keeps its defaults and gets its model,
// as the registry gave it before.
// stand-in: qv_gamedata_prevel
bool solLoadShip(ShipStatic* record, const std::string&)
{
    record->LoadModel("");
    return true;
}
