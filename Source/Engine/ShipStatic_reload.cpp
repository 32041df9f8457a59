/*
 * Clears six containers of a record in place and leaves its other fields as they were.
 */
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipStatic_load.h"

void shipStaticClearForReload(ShipStatic& record)
{
    record.weaponInfo.clear();
    record.hardPoints.clear();
    record.modifierUIInfo.clear();
    record.modifierApplier.clear();
    record.upLOD.clear();
    record.downLOD.clear();
}
