// The scar kinds a legacy definition file may name: the point scars.
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarPoint.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

// A "TRAIL" definition is reported as an unknown kind until the legacy trail scars come.
// stand-in: qv_rendermodels_prevel
BattleScarManager::Type* BattleScarLoad::create(const char* kind, const char* name)
{
    if (_stricmp(kind, "POINT") == 0)
        return BattleScarPoint::Type::creator(name);
    return nullptr;
}
