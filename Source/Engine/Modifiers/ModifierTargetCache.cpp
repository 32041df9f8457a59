#include "Source/Engine/Modifiers/ModifierTargetCache.h"

#include "Source/Engine/SaveGameData.h"

bool ModifierTargetCache::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("ModifierTargetCache", this, type);
}

bool ModifierTargetCache::restore(SaveGameData* data)
{
    return data->readChunks("ModifierTargetCache", this);
}
