#include "Source/Engine/ShipStatic.h"

#include <cctype>

#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/FileIO/FilePath.h"

ShipStatic::ShipStatic(const std::string& name_, EntType type_) : EntWithMeshStatic(type_, name_)
{
    registerIdentifier();
    raceHash = GenerateRaceHash(name_);
    if (StrikeGroupFormationManager* formations = StrikeGroupFormationManager::getInstance())
        batchFormation = formations->getSGFormationByCRC(GFX_identGenStr("Batch_delta", true));
}

int32_t ShipStatic::GenerateRaceHash(const std::string& name)
{
    if (name.size() < 4)
        return 0;
    uint32_t hash = 0;
    for (int i = 0; i < 4; ++i)
        hash = (hash << 8) | static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(name[i])));
    return static_cast<int32_t>(hash);
}

bool ShipStatic::CanDockWith(const ShipStatic* other) const
{
    return other != nullptr && (raceHash == other->raceHash || ignoreRaceWhenDocking || other->ignoreRaceWhenDocking);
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
