#include "Source/Engine/SimVis/EntVis.h"

#include "Source/Engine/SaveGameData.h"

void EntVis::onHealthChange(float delta)
{
    ++m_healthChanges;
    m_lastHealthChange = delta;
}

bool EntVis::save(SaveGameData* data, SaveType type) { return data->saveChunks("EntVis", this, nullptr, 0, type); }

bool EntVis::restore(SaveGameData* data) { return data->readChunks("EntVis", this, nullptr, 0); }
