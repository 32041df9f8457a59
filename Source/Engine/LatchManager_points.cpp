// The latch points a model offers: its numbered joints or a named list of joints, each with the
// joints it heads to and has on its left.
#include <cstdio>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

namespace {

// Bounds the search for numbered joints: with the base name "RepairPoint" the names tried run from
// RepairPoint0 to RepairPoint19.
constexpr int32_t kMaxLatchPoints = 20;

// Gives null when the type, its model or the hierarchy is absent, which both searches below answer
// with false before touching the caller's points.
const HierarchyStatic* HierarchyOf(const EntWithMeshStatic* type)
{
    return type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr;
}

// Needs all three joints: for "RepairPoint3" also "RepairPoint3Heading" and "RepairPoint3Left".
// `out` is written only once all were found, so a failed search leaves it as it was.
bool PointFromJoints(const HierarchyStatic* hierarchy, const std::string& name, LatchManager::LatchPoint& out)
{
    vector3 position, heading, left;
    if (!hierarchy->getJointPosition(name.c_str(), position) ||
        !hierarchy->getJointPosition((name + "Heading").c_str(), heading) ||
        !hierarchy->getJointPosition((name + "Left").c_str(), left))
        return false;
    out = LatchManager::MakeLatchPoint(position, heading, left);
    return true;
}

}  // namespace

bool LatchManager::initialiseLatchPoints(const char* baseName, std::vector<LatchPoint>& points,
                                         const EntWithMeshStatic* type)
{
    const HierarchyStatic* hierarchy = HierarchyOf(type);
    if (hierarchy == nullptr || baseName == nullptr)
        return false;
    // New points are appended to what the caller passed in, so success is judged by growth rather
    // than by the vector being non-empty.
    const size_t before = points.size();
    for (int32_t i = 0; i < kMaxLatchPoints; ++i) {
        char name[128];
        // A name too long for the buffer is cut to 127 characters and then simply matches no such
        // joint.
        std::snprintf(name, sizeof name, "%s%d", baseName, i);
        LatchPoint point;
        if (PointFromJoints(hierarchy, name, point))
            points.push_back(point);
    }
    return points.size() > before;
}

bool LatchManager::initializeLatchPointsFromList(const char* listName, std::vector<LatchPoint>& points,
                                                 const EntWithMeshStatic* type)
{
    const HierarchyStatic* hierarchy = HierarchyOf(type);
    if (hierarchy == nullptr || listName == nullptr)
        return false;
    const auto it = type->latchPointLists.find(listName);
    if (it == type->latchPointLists.end())
        return false;
    // The order of the list becomes the order of the points, and so the slot indices of a
    // LatchPointManager that is given them.
    for (const std::string& joint : it->second) {
        LatchPoint point;
        if (PointFromJoints(hierarchy, joint, point))
            points.push_back(point);
    }
    return !points.empty();
}
