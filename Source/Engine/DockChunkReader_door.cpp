// This edition's doors in a DOCK chunk: a path may keep its door open while ships dock or launch,
// and a launch path linked with a dock path that keeps its door open keeps it open too.
#include "Source/Engine/DockChunkReader.h"

namespace DockChunkReader {

DockPathStatic* MakePath(PathType type, bool latch, const std::string& families, uint16_t flags,
                         uint16_t animationIndex, const HierarchyJoint* root)
{
    const bool keepOpen = (flags & 0x0002) != 0;
    return DockPathStatic::create(type, latch, families.c_str(), (flags & 0x0001) != 0,
                                  keepOpen && type == PathType_Dock, keepOpen && type == PathType_Launch,
                                  animationIndex, root);
}

void ShareDoors(std::vector<DockPathStatic*>& paths)
{
    for (DockPathStatic* path : paths) {
        if (path->m_type != PathType_Launch)
            continue;
        for (int32_t link : path->m_links) {
            const DockPathStatic* other = paths[link];
            if (other->m_type == PathType_Dock && other->m_dockKeepOpen)
                path->m_dockKeepOpen = true;
        }
    }
}

}  // namespace DockChunkReader
