#include "Source/Engine/Subsystems/HardPointManager.h"

#include "Source/Engine/SaveGameData.h"

bool HardPointManager::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("HardPointManager", this, nullptr, 0, type);
}

bool HardPointManager::restore(SaveGameData* data) { return data->readChunks("HardPointManager", this, nullptr, 0); }
