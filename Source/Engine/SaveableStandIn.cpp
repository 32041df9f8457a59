#include "Source/Engine/SaveableStandIn.h"

#include "Source/Engine/SaveGameData.h"

bool SaveableStandIn::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic && !m_deterministic)
        return true;
    return data->saveChunks(m_token, this, nullptr, 0, type);
}

bool SaveableStandIn::restore(SaveGameData* data)
{
    if (data->isDeterministic() && !m_deterministic)
        return true;
    return data->readChunks(m_token, this, nullptr, 0);
}
