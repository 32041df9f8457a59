#include "Source/Engine/DotManager.h"

#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/StandIn.h"

DotManager* DotManager::i()
{
    static DotManager manager;
    return &manager;
}

void DotManager::batchPoint(const vector4& position, const vector4& colour, float size)
{
    StandIn::record("DotManager::batchPoint");
    ++m_count;
    m_lastPosition = position;
    m_lastColour = colour;
    m_lastSize = size;
}

void DotManager::flushPointBatch()
{
    ++m_flushes;
    m_count = 0;
}
