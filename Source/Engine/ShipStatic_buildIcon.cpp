// The build icon of a ship type, looked up after its definition has loaded, as both editions do.
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipStatic_load.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/FileIO/FilePath.h"

void shipStaticFindBuildIcon(ShipStatic& record)
{
    record.buildIcon = nullptr;
    char path[kPathMax + 1];
    record.buildIconPath = staticGetBuildIconFilename(record.type, record.name, path) ? path : "";
    if (!record.buildIconPath.empty())
        record.buildIcon = SimHooks::drawing().findTexture(record.buildIconPath, 1, 1, 0, "def");
}
