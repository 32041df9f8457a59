// The readers of a mesh file's drawable mesh (form QVMD) and of its data pools (chunk POOL).
//
// The bulk data of a mesh file (vertex arrays, index arrays, texture pixels) may sit in three
// pools that the POOL chunk carries ahead of the chunks that own the data; readers take their
// bytes from a pool while it holds any and from their own chunk otherwise (HELP_Unspool), so a
// file without pools keeps the same bytes in the same order inside its chunks.
//
// Pools are read into one process-wide workspace of PM_PoolLen bytes, allocated on first use and
// kept. The pools and the workspace are single process-wide objects: one mesh file is parsed at a
// time, on the game thread.
//
// A pool whose stored size differs from its unpacked size is packed (Crunch_Bite::chew) and
// unpacked into the workspace as the POOL chunk is read; one whose sizes are equal is raw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IFF;
class IFFChunk;
class Mesh;

struct PM_Pool {
    uint8_t* base = nullptr;
    uint8_t* cursor = nullptr;
    int32_t remaining = 0;
};

// Pool 0: texture pixels; pool 1: vertex data; pool 2: index data.
extern PM_Pool gPoolWS[3];
constexpr uint32_t PM_PoolLen = 209715200;

// Allocates the workspace on first use; frees all of it for new pools.
void PM_Reset();
// Reads one pool's sizes and bytes from the POOL chunk; false (reported) when the pool cannot
// be read.
bool HELP_ReadPool(PM_Pool& pool, IFFChunk* chunk);
// The next `bytes` bytes of a reader's data: from pool `pool` while it holds any, else from the
// chunk. A null `out` passes them over. False (nothing handed out) when the pool or the chunk
// holds fewer.
bool HELP_Unspool(int pool, IFFChunk* chunk, char* out, int bytes);
// How many bytes HELP_Unspool could hand out now: the pool's while it holds any, else the chunk's.
uint32_t HELP_UnspoolAvailable(int pool, const IFFChunk* chunk);
// HELP_Unspool without a copy where it can: the next `bytes` bytes in place in the pool, or the
// chunk's (PMX::View: in place when the file is in memory, else read into `scratch`). Null
// (nothing handed out) when the pool or the chunk holds fewer. The bytes stay valid until the
// next POOL chunk, the file's memory is reused or the scratch's next use.
const uint8_t* HELP_UnspoolView(int pool, IFFChunk* chunk, uint32_t bytes, std::vector<uint8_t>& scratch);

class MeshLoader {
public:
    // Registers, on the reader's current level, the form QVMD (the parent mesh, put into *mesh;
    // problems that do not stop the read are added to *errorText) and the chunk POOL.
    static void addIFFParseHandlers(IFF* iff, Mesh** mesh, std::string* errorText);
    // Empties the pools, so that bytes left by one file never reach the next.
    static void clearIFFParseHandlers();
};
