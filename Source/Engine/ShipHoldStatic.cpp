#include "Source/Engine/ShipHoldStatic.h"

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// What a record needs at least (empty strings, versions 0, no point): a count above what the
// rest of the chunk could hold is refused before anything is made for it.
constexpr uint32_t kMinPathBytes = 4 + 4 + 4 + 4 + 4;
constexpr uint32_t kMinPointBytes = 24;

// The joint hierarchy of the model the type is loading (or has loaded), or null.
const HierarchyStatic* LoadingHierarchy(const ShipStatic* ship)
{
    if (ship == nullptr)
        return nullptr;
    const EntStatic::LoadingEnv* env = ship->loadingEnv;
    if (env != nullptr && env->context.model != nullptr)
        return env->context.model->hierarchy;
    return ship->model != nullptr ? ship->model->hierarchy : nullptr;
}

vector3 RowOrForward(const vector3& row)
{
    const float length = row.length();
    return length > 0.0f ? row / length : vector3(0.0f, 0.0f, 1.0f);
}

// One path record into `out` (null on failure, with `what` telling why).
DockPathStatic* ReadPath(IFFChunk* chunk, const HierarchyJoint* root, std::string& fullName,
                         std::vector<std::string>& links, const char*& what)
{
    std::string ignored;
    int32_t pathVersion = 0;
    int32_t pointVersion = 0;
    if (!PMX::ReadString(chunk, fullName) || !PMX::ReadString(chunk, ignored) || !PMX::ReadI32(chunk, pathVersion) ||
        !PMX::ReadI32(chunk, pointVersion)) {
        what = "a path's name or versions are cut off";
        return nullptr;
    }
    int32_t pathType = 0;
    int32_t latch = 0;
    std::string families;
    uint16_t flags = 0;
    uint16_t animationIndex = 0;
    std::string linkText;
    what = "a path's fields are cut off";
    if (pathVersion >= 1 && !PMX::ReadI32(chunk, pathType))
        return nullptr;
    if (pathVersion >= 2 && !PMX::ReadI32(chunk, latch))
        return nullptr;
    if (pathVersion >= 3 && !PMX::Skip(chunk, 4))
        return nullptr;
    if (pathVersion >= 4 && !PMX::ReadString(chunk, families))
        return nullptr;
    if (pathVersion >= 5 && (!PMX::ReadU16(chunk, flags) || !PMX::ReadU16(chunk, animationIndex)))
        return nullptr;
    if (pathVersion >= 6 && !PMX::ReadString(chunk, linkText))
        return nullptr;
    int32_t pointCount = 0;
    if (!PMX::ReadI32(chunk, pointCount))
        return nullptr;
    if (pointCount < 0 || uint64_t(pointCount) * kMinPointBytes > PMX::BytesLeft(chunk)) {
        what = "a path's point count is negative or beyond the chunk";
        return nullptr;
    }
    const bool keepOpen = (flags & 0x0002) != 0;
    DockPathStatic* path =
        DockPathStatic::create(static_cast<PathType>(pathType), latch > 0, families.c_str(), (flags & 0x0001) != 0,
                               keepOpen && pathType == PathType_Dock, keepOpen && pathType == PathType_Launch,
                               animationIndex, root);
    path->setName(fullName);
    path->m_controlIndex = pointCount;
    bool queueOriginRead = false;
    bool markerRead = false;
    what = "a point is cut off";
    for (int32_t i = 0; i < pointCount; ++i) {
        vector3 position;
        vector3 angles;
        int32_t useRotation = 0;
        float tolerance = 100.0f;
        float maxSpeed = 0.0f;
        int32_t checkRotation = 0;
        int32_t forceBehaviour = 0;
        int32_t controlPoint = 0;
        int32_t queueOrigin = 0;
        int32_t marker = 0;
        int32_t releasePoint = 0;
        bool ok = PMX::ReadVector3(chunk, position) && PMX::ReadVector3(chunk, angles);
        ok = ok && (pointVersion < 1 || PMX::ReadI32(chunk, useRotation));
        ok = ok && (pointVersion < 2 || PMX::ReadF32(chunk, tolerance));
        ok = ok && (pointVersion < 3 || PMX::Skip(chunk, 4));
        ok = ok && (pointVersion < 4 || PMX::ReadF32(chunk, maxSpeed));
        ok = ok && (pointVersion < 5 || PMX::ReadI32(chunk, checkRotation));
        ok = ok && (pointVersion < 6 || PMX::ReadI32(chunk, forceBehaviour));
        ok = ok && (pointVersion < 7 || PMX::ReadI32(chunk, controlPoint));
        ok = ok && (pointVersion < 8 || PMX::ReadI32(chunk, queueOrigin));
        ok = ok && (pointVersion < 9 || PMX::ReadI32(chunk, marker));
        ok = ok && (pointVersion < 10 || PMX::ReadI32(chunk, releasePoint));
        if (!ok) {
            delete path;
            return nullptr;
        }
        matrix3 orientation;
        orientation.MakeRotateXYZ(-angles.x, -angles.y, -angles.z);
        if (controlPoint != 0 && i < path->m_controlIndex)
            path->m_controlIndex = i;
        if (queueOrigin != 0) {
            path->m_queueOrigin = position;
            path->m_queueDirection = RowOrForward(orientation.GetRow(2));
            path->m_queueUp = RowOrForward(orientation.GetRow(1));
            queueOriginRead = true;
            continue;
        }
        const int32_t index = static_cast<int32_t>(path->getPointCount());
        if (marker != 0) {
            path->m_markerIndex = index;
            markerRead = true;
        }
        if (releasePoint != 0)
            path->m_releaseIndex = index;
        path->addPoint(DockPathPointStatic::create(position, orientation, useRotation > 0, tolerance, maxSpeed,
                                                   checkRotation > 0, forceBehaviour > 0));
    }
    if (!markerRead)
        path->m_markerIndex = static_cast<int32_t>(path->getPointCount());
    if (queueOriginRead && path->getPointCount() > 0)
        path->m_queueOrigin = path->m_queueOrigin - path->getPoint(0)->m_position;
    links = DockPathStatic::SplitNameList(linkText);
    return path;
}

}  // namespace

ShipHoldStatic::~ShipHoldStatic() { deleteDockPaths(); }

void ShipHoldStatic::deleteDockPaths()
{
    for (DockPathStatic* path : m_staticDockPaths)
        delete path;
    m_staticDockPaths.clear();
}

int ShipHoldStatic::handle_DockingChunk(IFF*, IFFChunk* chunk, void* userData, void*)
{
    const auto* context = static_cast<const ShipHoldLoadContext*>(userData);
    ShipHoldStatic* hold = context != nullptr ? context->hold : nullptr;
    if (hold == nullptr)
        return 0;
    const HierarchyJoint* root = nullptr;
    if (const HierarchyStatic* hierarchy = LoadingHierarchy(context->ship))
        root = hierarchy->getJoint("DockingAnimationRootForShips");
    hold->deleteDockPaths();
    int32_t pathCount = 0;
    const char* what = "the path count is cut off";
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> links;
    bool ok = PMX::ReadI32(chunk, pathCount);
    if (ok && pathCount > 0 && uint64_t(pathCount) * kMinPathBytes > PMX::BytesLeft(chunk)) {
        what = "the path count is beyond the chunk";
        ok = false;
    }
    for (int32_t i = 0; ok && i < pathCount; ++i) {
        std::string name;
        std::vector<std::string> pathLinks;
        DockPathStatic* path = ReadPath(chunk, root, name, pathLinks, what);
        if (path == nullptr) {
            ok = false;
            break;
        }
        hold->m_staticDockPaths.push_back(path);
        names.push_back(name);
        links.push_back(pathLinks);
    }
    if (!ok) {
        dbWarningfAux(0, "Mesh file '%s': bad 'DOCK' chunk: %s; the type has no dock paths.", PMX::StreamName(chunk),
                      what);
        hold->deleteDockPaths();
        return 0;
    }
    // Links by exact full name, the first path of that name.
    for (size_t i = 0; i < links.size(); ++i) {
        for (const std::string& link : links[i]) {
            for (size_t j = 0; j < names.size(); ++j) {
                if (names[j] == link) {
                    hold->m_staticDockPaths[i]->m_links.push_back(static_cast<int32_t>(j));
                    break;
                }
            }
        }
    }
    // A launch path linked with a dock path that keeps its door open keeps it open too.
    for (DockPathStatic* path : hold->m_staticDockPaths) {
        if (path->m_type != PathType_Launch)
            continue;
        for (int32_t link : path->m_links) {
            const DockPathStatic* other = hold->m_staticDockPaths[link];
            if (other->m_type == PathType_Dock && other->m_dockKeepOpen)
                path->m_dockKeepOpen = true;
        }
    }
    return 0;
}

void ShipHoldStatic::copyDockingChunk(const ShipHoldStatic* source)
{
    if (source == nullptr || source == this)
        return;
    for (const DockPathStatic* path : source->m_staticDockPaths)
        m_staticDockPaths.push_back(path->clone());
}
