// The reader of a model's DOCK chunk: its dock and launch paths in file order, as both editions'
// hold data keep them (their position is the path id used everywhere).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/DockPathStatic.h"

class HierarchyJoint;
class IFFChunk;

namespace DockChunkReader {

// Appends every path of the chunk to `paths` (owned by the caller), their links by exact full name
// and a launch path linked with a dock path that keeps its door open keeping it open too; `root` is
// the door animation's root joint (null: none). A chunk that is cut off or holds impossible counts
// is reported naming the mesh file and leaves `paths` empty; false then.
bool Read(IFFChunk* chunk, const HierarchyJoint* root, std::vector<DockPathStatic*>& paths);

// Each edition's doors (DockChunkReader_door.cpp): a path of the record's type, latch flag,
// families, flags (bit 0 animated, bit 1 its door kept open) and door index; and what the paths of
// one chunk share of their doors once linked.
DockPathStatic* MakePath(PathType type, bool latch, const std::string& families, uint16_t flags,
                         uint16_t animationIndex, const HierarchyJoint* root);
void ShareDoors(std::vector<DockPathStatic*>& paths);

}  // namespace DockChunkReader
