#include "Source/Engine/DotManager.h"

#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/StandIn.h"

bool SensorsManager::s_enabled = false;
vector4 SensorsManager::DotInfo::miscPixelColour(1.0f, 1.0f, 1.0f, 1.0f);
vector4 SensorsManager::DotInfo::friendlyPixelColour(0.0f, 1.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::alliedPixelColour(1.0f, 1.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::enemyPixelColour(1.0f, 0.0f, 0.0f, 1.0f);
float SensorsManager::DotInfo::friendlyPixelSize = 1.0f;
float SensorsManager::DotInfo::alliedPixelSize = 1.0f;
float SensorsManager::DotInfo::enemyPixelSize = 1.0f;
float SensorsManager::s_highlightMaxAlpha = 0.3f;
float SensorsManager::s_minCameraDistance = 0.0f;
float SensorsManager::s_maxCameraDistance = 0.0f;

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
