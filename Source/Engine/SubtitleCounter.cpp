#include "Source/Engine/SubtitleCounter.h"

#include "Source/Engine/SaveGameData.h"

bool SubtitleCounter::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "SubtitleCounter", this, type);
}

bool SubtitleCounter::restore(SaveGameData* data) { return data->readChunksOf(*this, "SubtitleCounter", this); }
