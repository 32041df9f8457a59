#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipStatic_load.h"
#include "Source/Engine/StaticObjLoader.h"

void shipStaticClearForReload(ShipStatic& record)
{
    record.hardPoints.clear();
    record.upLOD.clear();
    record.downLOD.clear();
}
