/*
 * Searches a type's model for latch points in a fixed order, from the definition's own list
 * through a list named after the base name to that name's numbered joints, and stops at the first
 * that yields any.
 */
#include "Source/Engine/LatchPointManagerStatic.h"

bool LatchPointManagerStatic::collectLatchPoints(const EntWithMeshStatic* type, std::vector<LatchPoint>& points) const
{
    points.clear();
    if (type == nullptr)
        return false;
    if (!m_latchPointListName.empty() &&
        LatchManager::initializeLatchPointsFromList(m_latchPointListName.c_str(), points, type))
        return true;
    points.clear();
    const char* base = getPointBaseName();
    if (base == nullptr || *base == '\0')
        return false;
    if (!LatchManager::initializeLatchPointsFromList(base, points, type)) {
        points.clear();
        LatchManager::initialiseLatchPoints(base, points, type);
    }
    return !points.empty();
}

bool LatchPointManagerStatic::loadLatchPoints(const EntWithMeshStatic* type)
{
    std::vector<LatchPoint> points;
    const bool found = collectLatchPoints(type, points);
    // Stored even when nothing was found, so a failed load leaves no points of an earlier one
    // behind.
    m_latchPoints = std::move(points);
    return found;
}
