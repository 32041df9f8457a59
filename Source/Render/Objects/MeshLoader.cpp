#include "Source/Render/Objects/MeshLoader.h"

#include <cstring>
#include <memory>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

PM_Pool gPoolWS[3];

namespace {

std::unique_ptr<uint8_t[]> gWorkspace;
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
    if (stored != unpacked) {
        dbFatalfAux("Mesh file '%s': its pools are packed, which this build cannot read yet.", PMX::StreamName(chunk));
        return false;
    }
    if (stored > PMX::BytesLeft(chunk)) {
        PMX::Malformed(chunk, "a pool runs past the chunk");
        return false;
    }
    if (stored > static_cast<uint32_t>(PM_PoolTail - PM_PoolHead) || stored > 0x7FFFFFFFu) {
        dbTracefAux("PMX file is too large!");
        dbFatalfAux("PMX file is too large!");
        return false;
    }
    if (stored == 0)
        return true;
    PM_PoolTail -= stored;
    uint8_t* base = PM_PoolTail;
    // A file held in memory keeps its raw pools where they are: the readers take them from there
    // (the workspace's room is still accounted, so the same files fit). Others are copied.
    auto* memory = dynamic_cast<RamStream*>(chunk->owner != nullptr ? chunk->owner->stream() : nullptr);
    if (memory != nullptr && memory->GetBuffer() != nullptr) {
        base = memory->GetBuffer() + memory->GetPos();
        PMX::Skip(chunk, stored);
    } else if (!PMX::ReadBytes(chunk, base, stored)) {
        PMX::Malformed(chunk, "a pool runs past the chunk");
        return false;
    }
    pool.base = base;
    pool.cursor = base;
    pool.remaining = static_cast<int32_t>(stored);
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
    if (bytes > record.remaining)
        return false;
    if (out != nullptr && bytes != 0)
        std::memcpy(out, record.cursor, static_cast<size_t>(bytes));
    record.cursor += bytes;
    record.remaining -= bytes;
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
