// A ship type's load as both editions run it: a new record, or the given one emptied for a reload,
// filled by its definition file; a record whose definition fails is deleted when it was new; then
// the build icon and the steps after loading.
#include <string>

#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipStatic_load.h"
#include "Source/Engine/StaticObjLoader.h"

ShipStatic* ShipStatic::Create(const std::string& name, ShipStatic* existing)
{
    ShipStatic* record = existing != nullptr ? existing : new ShipStatic(name);
    shipStaticClearForReload(*record);
    if (!solLoadShip(record, name)) {
        if (record != existing)
            delete record;
        return nullptr;
    }
    shipStaticFindBuildIcon(*record);
    record->postStaticLoad();
    return record;
}
