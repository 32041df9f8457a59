/*
 * Serves zlib's allocation callbacks from one engine memory pool, created by whichever callback
 * runs first.
 */
#include "src/Shared/Cross/ZLib/CompressionMem.h"

#include <cstdint>

#include "src/Shared/Cross/Memory/MemoryLib.h"

namespace {

_HMEMPOOL* ZLibPool()
{
    // Lives until the process ends.
    static _HMEMPOOL* pool = MemPoolCreate("ZLib", 0x10000);
    return pool;
}

}  // namespace

void* ZLibMemAlloc(void*, unsigned int items, unsigned int size)
{
    // Widened before multiplying: 65536 items of 65536 bytes would wrap to 0 in 32 bits.
    const uint64_t bytes = static_cast<uint64_t>(items) * size;
    if (bytes > 0xFFFFFFFFu)
        return nullptr;
    return MemPoolAlloc(ZLibPool(), static_cast<uint32_t>(bytes));
}

void ZLibMemFree(void*, void* block) { MemPoolFree(ZLibPool(), block); }
