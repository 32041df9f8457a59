/*
 * Reads the three data pools of a mesh file and hands their bytes out to the chunk readers.
 * HandlePOOL empties everything with PM_Reset, then HELP_ReadPool places each pool in turn.
 * Readers drain a pool through HELP_Unspool or HELP_UnspoolView, which turn to the reader's own
 * chunk once the pool is empty. The pool records and the workspace bounds are shared state, so the
 * POOL chunk has to be parsed before the chunks whose data it carries.
 */
#include "Source/Render/Objects/MeshLoader.h"

#include <cstring>
#include <memory>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/Crunch.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

PM_Pool gPoolWS[3];

namespace {

std::unique_ptr<uint8_t[]> gWorkspace;
// Free space lies between the two pointers. PM_PoolHead stays at the start as the landing place
// for packed bytes, while PM_PoolTail moves down by each pool's unpacked size.
uint8_t* PM_PoolHead = nullptr;
uint8_t* PM_PoolTail = nullptr;

void EmptyPool(PM_Pool& pool) { pool = PM_Pool{}; }

int HandlePOOL(IFF*, IFFChunk* chunk, void*, void*)
{
    uint32_t unused = 0;
    if (!PMX::ReadU32(chunk, unused))
        return PMX::Malformed(chunk, "no header");
    PM_Reset();
    for (PM_Pool& pool : gPoolWS) {
        if (!HELP_ReadPool(pool, chunk))
            return PMX::kMalformed;
    }
    return 0;
}

}  // namespace

void PM_Reset()
{
    if (gWorkspace == nullptr)
        gWorkspace.reset(new uint8_t[PM_PoolLen]);
    PM_PoolHead = gWorkspace.get();
    PM_PoolTail = gWorkspace.get() + PM_PoolLen;
    for (PM_Pool& pool : gPoolWS)
        EmptyPool(pool);
}

bool HELP_ReadPool(PM_Pool& pool, IFFChunk* chunk)
{
    EmptyPool(pool);
    uint32_t stored = 0;
    uint32_t unpacked = 0;
    if (!PMX::ReadU32(chunk, stored) || !PMX::ReadU32(chunk, unpacked)) {
        PMX::Malformed(chunk, "a pool's sizes are cut off");
        return false;
    }
    // Checked up front because the in-memory paths below take a bare pointer to the stored bytes.
    if (stored > PMX::BytesLeft(chunk)) {
        PMX::Malformed(chunk, "a pool runs past the chunk");
        return false;
    }
    auto* memory = dynamic_cast<RamStream*>(chunk->owner != nullptr ? chunk->owner->stream() : nullptr);
    const bool inMemory = memory != nullptr && memory->GetBuffer() != nullptr;
    // The pool goes below the free space; a packed pool's stored bytes are read at its start, and
    // must not reach the pool they unpack into.
    const uint32_t room = static_cast<uint32_t>(PM_PoolTail - PM_PoolHead);
    const bool packed = stored != unpacked;
    // The order matters: unpacked is known to fit before room - unpacked is formed, so the
    // unsigned subtraction cannot wrap. With 100 bytes free, a pool packed from 80 bytes to 30
    // fails, since only 20 bytes stay below it. The 0x7FFFFFFF limit keeps the size within the
    // signed remaining.
    if (unpacked > room || unpacked > 0x7FFFFFFFu || (packed && stored > room - unpacked)) {
        dbTracefAux("PMX file is too large!");
        dbFatalfAux("PMX file is too large!");
        return false;
    }
    if (unpacked == 0 && !packed)
        return true;
    PM_PoolTail -= unpacked;
    uint8_t* base = PM_PoolTail;
    if (packed) {
        // A file held in memory is unpacked from where it lies; others are read in first.
        const uint8_t* source = nullptr;
        if (inMemory) {
            source = memory->GetBuffer() + memory->GetPos();
            PMX::Skip(chunk, stored);
        } else if (PMX::ReadBytes(chunk, PM_PoolHead, stored)) {
            source = PM_PoolHead;
        }
        if (source == nullptr) {
            PMX::Malformed(chunk, "a pool runs past the chunk");
            return false;
        }
        if (!Crunch_Bite::chew(source, stored, base, unpacked)) {
            PMX::Malformed(chunk, "a packed pool does not unpack to its size");
            return false;
        }
    } else if (inMemory) {
        // A file held in memory keeps its raw pools where they are: the readers take them from
        // there (the workspace's room is still accounted, so the same files fit).
        base = memory->GetBuffer() + memory->GetPos();
        PMX::Skip(chunk, stored);
    } else if (!PMX::ReadBytes(chunk, base, stored)) {
        PMX::Malformed(chunk, "a pool runs past the chunk");
        return false;
    }
    // A packed pool of unpacked size zero still had its stored bytes consumed above, so the next
    // pool's sizes are read from the right place.
    if (unpacked == 0)
        return true;
    pool.base = base;
    pool.cursor = base;
    pool.remaining = static_cast<int32_t>(unpacked);
    return true;
}

uint32_t HELP_UnspoolAvailable(int pool, const IFFChunk* chunk)
{
    if (pool >= 0 && pool < 3 && gPoolWS[pool].remaining != 0)
        return static_cast<uint32_t>(gPoolWS[pool].remaining);
    return PMX::BytesLeft(chunk);
}

bool HELP_Unspool(int pool, IFFChunk* chunk, char* out, int bytes)
{
    if (bytes < 0 || pool < 0 || pool > 2)
        return false;
    PM_Pool& record = gPoolWS[pool];
    if (record.remaining == 0)
        return out != nullptr ? PMX::ReadBytes(chunk, out, static_cast<uint32_t>(bytes))
                              : PMX::Skip(chunk, static_cast<uint32_t>(bytes));
    // A request is not split between pool and chunk: with 10 bytes left in the pool, asking for 12
    // fails and leaves the cursor where it was.
    if (bytes > record.remaining)
        return false;
    if (out != nullptr && bytes != 0)
        std::memcpy(out, record.cursor, static_cast<size_t>(bytes));
    record.cursor += bytes;
    record.remaining -= bytes;
    // The drained record goes back to its empty state, which sends the next request to the chunk.
    if (record.remaining == 0)
        EmptyPool(record);
    return true;
}

const uint8_t* HELP_UnspoolView(int pool, IFFChunk* chunk, uint32_t bytes, std::vector<uint8_t>& scratch)
{
    if (pool < 0 || pool > 2 || bytes > 0x7FFFFFFFu || bytes > HELP_UnspoolAvailable(pool, chunk))
        return nullptr;
    PM_Pool& record = gPoolWS[pool];
    if (record.remaining != 0) {
        // Taken before HELP_Unspool, which clears the cursor when this request drains the pool.
        const uint8_t* at = record.cursor;
        HELP_Unspool(pool, chunk, nullptr, static_cast<int>(bytes));
        return at;
    }
    return PMX::View(chunk, bytes, scratch);
}

void MeshLoader::addIFFParseHandlers(IFF* iff, Mesh** mesh, std::string* errorText)
{
    iff->addHandler(IFF_ID("QVMD"), IFF_FORM, ParentMesh::handle_qvmd, errorText, mesh, 0);
    iff->addHandler(IFF_ID("POOL"), IFF_CHUNK, HandlePOOL, nullptr, nullptr, 0);
}

void MeshLoader::clearIFFParseHandlers()
{
    for (PM_Pool& pool : gPoolWS)
        EmptyPool(pool);
}
