/*
 * Builds one registry point through LatchManager::MakeLatchPoint for each of a type's static latch
 * points, in the same order, and an empty list for null data.
 */
#include "Source/Engine/LatchPointRows.h"

#include "Source/Engine/ShipAbilityStatics.h"

namespace LatchPointRows {

std::vector<LatchManager::LatchPoint> PointsOf(const LatchPointStatic* data)
{
    std::vector<LatchManager::LatchPoint> points;
    if (data == nullptr)
        return points;
    for (const LatchPointStatic::LatchPoint& point : data->m_latchPoints)
        points.push_back(LatchManager::MakeLatchPoint(point.position, point.heading, point.left));
    return points;
}

}  // namespace LatchPointRows
