// The engine's host hooks of the Lua library: Lua's memory comes from the engine memory pool
// "Lua", and an error outside any protected call is reported as a fatal diagnostic.
//
// Each block carries an 8-byte header before the part given to Lua: the magic 0x4C414D43 ("CMAL"
// in memory) and the size Lua asked for, both 32-bit. Blocks never shrink.
#include <cstdint>
#include <cstring>

#include "src/Foreign/Lua/lhooks.h"
#include "src/Foreign/Lua/Mem/LuaMemPool.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

namespace {

constexpr uint32_t kMagic = 0x4C414D43;
constexpr size_t kHeader = 8;

uint8_t* HeaderOf(void* block) { return static_cast<uint8_t*>(block) - kHeader; }

uint32_t SizeOf(void* block)
{
    uint32_t size;
    std::memcpy(&size, HeaderOf(block) + 4, sizeof size);
    return size;
}

void* Allocate(size_t size)
{
    // The pool counts in 32 bits: a larger request is out of memory, never a short block.
    if (size > UINT32_MAX - kHeader)
        return nullptr;
    auto* raw = static_cast<uint8_t*>(MemPoolAlloc(LuaMemPool(), static_cast<uint32_t>(size + kHeader)));
    if (raw == nullptr)
        return nullptr;
    const uint32_t size32 = static_cast<uint32_t>(size);
    std::memcpy(raw, &kMagic, sizeof kMagic);
    std::memcpy(raw + 4, &size32, sizeof size32);
    return raw + kHeader;
}

}  // namespace

extern "C" {

void* luaOverload_realloc(void* block, size_t size)
{
    if (block == nullptr)
        return Allocate(size);
    const uint32_t old = SizeOf(block);
    if (old >= size)
        return block;
    void* grown = Allocate(size);
    if (grown == nullptr)
        return nullptr;
    std::memcpy(grown, block, old);
    MemPoolFree(LuaMemPool(), HeaderOf(block));
    return grown;
}

void luaOverload_free(void* block)
{
    if (block != nullptr)
        MemPoolFree(LuaMemPool(), HeaderOf(block));
}

void lua_exit(void) { dbFatalfAux("Lua -- Critical error"); }

}  // extern "C"
