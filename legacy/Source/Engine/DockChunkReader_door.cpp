// This edition's doors in a DOCK chunk: the carrier has one door for all its animated paths and
// never leaves it open, so the chunk's keep-open flags and door index are read and dropped.
#include "Source/Engine/DockChunkReader.h"

namespace DockChunkReader {

DockPathStatic* MakePath(PathType type, bool latch, const std::string& families, uint16_t flags,
                         uint16_t, const HierarchyJoint* root)
{
    return DockPathStatic::create(type, latch, families.c_str(), (flags & 0x0001) != 0, root);
}

void ShareDoors(std::vector<DockPathStatic*>&) {}

}  // namespace DockChunkReader
