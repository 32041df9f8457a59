/*
 * Reserves room for 256 bucket pointers when the batcher is made.
 */
#include "Source/Render/Objects/MeshBatcher.h"

MeshBatcher::MeshBatcher() { m_buckets.reserve(256); }

MeshBatcher::~MeshBatcher() = default;
