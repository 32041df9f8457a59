#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipStatic_load.h"
#include "Source/Engine/StaticObjLoader.h"

void shipStaticClearForReload(ShipStatic& record)
{
    record.hardPoints.clear();
    // The definition adds the type's modifier effects again: a reload must not double them.
    record.modifierUIInfo.clear();
    record.modifierApplier.clear();
    record.upLOD.clear();
    record.downLOD.clear();
}
