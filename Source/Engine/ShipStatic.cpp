#include "Source/Engine/ShipStatic.h"

#include "Source/Engine/StaticObjLoader.h"
#include "Source/FileIO/FilePath.h"

ShipStatic::ShipStatic(const std::string& name_, EntType type_) : EntWithMeshStatic(type_, name_)
{
    registerIdentifier();
}

ShipStatic::~ShipStatic() { releaseIdentifier(); }

ShipStatic* ShipStatic::Create(const std::string& name, ShipStatic* existing)
{
    ShipStatic* record = existing != nullptr ? existing : new ShipStatic(name);
    record->upLOD.clear();
    record->downLOD.clear();
    if (!solLoadShip(record, name)) {
        if (record != existing)
            delete record;
        return nullptr;
    }
    char path[kPathMax + 1];
    record->buildIconPath = staticGetBuildIconFilename(record->type, record->name, path) ? path : "";
    record->postStaticLoad();
    return record;
}
