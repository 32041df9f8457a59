#include "Source/Engine/SaveableStandIn.h"

#include "Source/Engine/SaveGameData.h"

bool SaveableStandIn::save(SaveGameData* data, SaveType type) { return data->saveChunksOf(*this, m_token, this, type); }

bool SaveableStandIn::restore(SaveGameData* data) { return data->readChunksOf(*this, m_token, this); }
