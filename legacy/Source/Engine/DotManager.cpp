/*
 * Hands out one manager, constructed on the first call, and queues points on it without drawing
 * them.
 */
#include "Source/Engine/DotManager.h"

DotManager& DotManager::instance()
{
    static DotManager manager;
    return manager;
}

void DotManager::batchPoint(const vector3& position, const vector4& colour, float size, uint32_t blendSource,
                            uint32_t blendDestination)
{
    m_points.push_back({position, colour, size, blendSource, blendDestination});
}
