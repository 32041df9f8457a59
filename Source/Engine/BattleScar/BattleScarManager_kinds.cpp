// The scar kinds a definition file may name.
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarPoint.h"
#include "Source/Engine/BattleScar/BattleScarTrail.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

BattleScarManager::Type* BattleScarLoad::create(const char* kind, const char* name)
{
    struct Creator {
        const char* name;
        BattleScarManager::Type* (*create)(const char*);
    };
    // A new kind needs one row here.
    static const Creator kCreators[] = {
        {"POINT", &BattleScarPoint::Type::creator},
        {"TRAIL", &BattleScarTrail::Type::creator},
    };
    for (const Creator& creator : kCreators) {
        // The comparison ignores case, so "point" finds the POINT row. What creator returns has
        // only its name set; its definition is still to be read through load.
        if (_stricmp(kind, creator.name) == 0)
            return creator.create(name);
    }
    return nullptr;
}
