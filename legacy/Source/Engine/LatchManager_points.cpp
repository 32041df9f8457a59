// The latch points a model offers: its joints "<base><i>" for i from 0 to 19, each oriented by the
// joints "<base><i>Heading" and "<base><i>Left" when the model has them. The models keep no named
// lists of points, so a list is never found.
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

bool LatchManager::initialiseLatchPoints(const char* baseName, std::vector<LatchPoint>& points,
                                         const EntWithMeshStatic* type)
{
    const HierarchyStatic* tree = type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr;
    if (tree == nullptr || baseName == nullptr || *baseName == '\0')
        return false;
    const size_t before = points.size();
    for (int32_t i = 0; i < 20; ++i) {
        const std::string name = baseName + std::to_string(i);
        LatchPoint point;
        if (!tree->getJointPosition(name.c_str(), point.position))
            continue;
        type->loadOrientation(name.c_str(), point.orientation, point.position);
        points.push_back(point);
    }
    return points.size() > before;
}

bool LatchManager::initializeLatchPointsFromList(const char*, std::vector<LatchPoint>&, const EntWithMeshStatic*)
{
    return false;
}
