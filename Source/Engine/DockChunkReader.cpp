/*
 * Parses a mesh chunk into dock paths, all or nothing: a bad record deletes the paths already made
 * and logs one warning with the reason. Read takes the count and calls ReadPath per record, which
 * makes the path and adds its points. Versions decide which fields are present, so the reads must
 * keep the stored order or all that follows shifts. Links stay names until all paths exist and are
 * then turned into indices. On success the caller's vector holds the paths.
 */
#include "Source/Engine/DockChunkReader.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/DockPathStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// What a record needs at least (empty strings, versions 0, no point): a count above what the
// rest of the chunk could hold is refused before anything is made for it.
constexpr uint32_t kMinPathBytes = 4 + 4 + 4 + 4 + 4;
// Position and angles, six floats of 4 bytes, are all that a version 0 point stores. With 240
// bytes left, a count of 11 needs 264 and is refused.
constexpr uint32_t kMinPointBytes = 24;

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
    // Each version adds its field after the earlier ones: version 2 stores the type and the latch,
    // then the point count directly. Fields not stored keep the defaults set above.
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
    // The product is taken in 64 bits so that a huge count cannot wrap round and pass.
    if (pointCount < 0 || uint64_t(pointCount) * kMinPointBytes > PMX::BytesLeft(chunk)) {
        what = "a path's point count is negative or beyond the chunk";
        return nullptr;
    }
    DockPathStatic* path = DockChunkReader::MakePath(static_cast<PathType>(pathType), latch > 0, families,
                                                     flags, animationIndex, root);
    path->setName(fullName);
    // Starts beyond the last record, so the first control point found lowers it and later ones do
    // not.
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
        // Each step reads only while ok holds, so a cut-off read stops the rest and one test below
        // suffices.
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
            // The path is not yet in the caller's vector, so it must be freed here.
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
        // Counts points added, not records read: a queue origin adds none, so after one the fourth
        // record becomes point 2.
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
    // Without a marker the index is one past the last point.
    if (!markerRead)
        path->m_markerIndex = static_cast<int32_t>(path->getPointCount());
    // Made relative to the first point, and only now because the origin may be stored before it: z
    // 50 with a first point at z 20 gives 30. With no points it stays as read.
    if (queueOriginRead && path->getPointCount() > 0)
        path->m_queueOrigin = path->m_queueOrigin - path->getPoint(0)->m_position;
    links = DockPathStatic::SplitNameList(linkText);
    return path;
}

void DeleteAll(std::vector<DockPathStatic*>& paths)
{
    for (DockPathStatic* path : paths)
        delete path;
    paths.clear();
}

}  // namespace

namespace DockChunkReader {

// The vector must be empty on entry: link indices count from its start, and a failure deletes all
// it holds. A count of zero is valid and returns true.
bool Read(IFFChunk* chunk, const HierarchyJoint* root, std::vector<DockPathStatic*>& paths)
{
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
        paths.push_back(path);
        names.push_back(name);
        links.push_back(pathLinks);
    }
    if (!ok) {
        dbWarningfAux(0, "Mesh file '%s': bad 'DOCK' chunk: %s; the type has no dock paths.", PMX::StreamName(chunk),
                      what);
        DeleteAll(paths);
        return false;
    }
    // Links by exact full name, the first path of that name.
    for (size_t i = 0; i < links.size(); ++i) {
        // All names are known by now, so a path may link to a later one; a link to the third
        // path's name stores 2. Names that match nothing are dropped.
        for (const std::string& link : links[i]) {
            for (size_t j = 0; j < names.size(); ++j) {
                if (names[j] == link) {
                    paths[i]->m_links.push_back(static_cast<int32_t>(j));
                    break;
                }
            }
        }
    }
    DockChunkReader::ShareDoors(paths);
    return true;
}

}  // namespace DockChunkReader
